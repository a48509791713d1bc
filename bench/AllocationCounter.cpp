#include "AllocationCounter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
std::atomic<uint64_t> allocations{0};

// The call-stack record behind LANERUSH_ALLOCATION_SITES. Everything lives in fixed static
// arrays: the record must not allocate from inside operator new.
class Sites {
 public:
  static constexpr int kDepth = 28;
  // Note, Count and Allocate: none is inlined into the next, and each calls on before its last
  // statement, so none is left out as a tail call. operator new itself may be a tail call.
  static constexpr int kSkip = 3;
  static constexpr size_t kPending = 2048;  // per frame
  static constexpr size_t kKept = 4096;     // a power of two

  // Whether the environment asks for the record; read once.
  static bool Wanted() {
    static const bool wanted = [] {
      const char* v = std::getenv("LANERUSH_ALLOCATION_SITES");
      return v && *v && std::strcmp(v, "0") != 0;
    }();
    return wanted;
  }

  void Watch(bool on) {
    if (!on) {
      watching_.store(false, std::memory_order_release);
      return;
    }
    if (!started_) {
      started_ = true;
      // The first backtrace loads the unwinder, which allocates; that must not happen inside
      // operator new.
      void* warm[4];
      backtrace(warm, 4);
      std::atexit([] { Instance().Print(); });
    }
    watching_.store(true, std::memory_order_release);
  }

  void End(bool keep) {
    watching_.store(false, std::memory_order_release);
    Lock();
    if (keep) {
      for (size_t i = 0; i < std::min(pendingCount_, kPending); ++i) Keep(pending_[i]);
      dropped_ += pendingCount_ > kPending ? pendingCount_ - kPending : 0;
    }
    pendingCount_ = 0;
    Unlock();
  }

  __attribute__((noinline)) void Note() {
    if (!watching_.load(std::memory_order_acquire) || inside_) return;
    inside_ = true;
    Stack s;
    s.depth = backtrace(s.pc, kDepth);
    Lock();
    if (pendingCount_ < kPending) pending_[pendingCount_] = s;
    ++pendingCount_;
    Unlock();
    inside_ = false;
  }

  static Sites& Instance() {
    static Sites sites;
    return sites;
  }

 private:
  struct Stack {
    int depth = 0;
    void* pc[kDepth];
  };
  struct Kept {
    Stack stack;
    uint64_t count = 0;
  };

  static uint64_t Hash(const Stack& s) {
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < s.depth; ++i)
      h = (h ^ reinterpret_cast<uintptr_t>(s.pc[i])) * 1099511628211ull;
    return h;
  }
  static bool Same(const Stack& a, const Stack& b) {
    return a.depth == b.depth && std::memcmp(a.pc, b.pc, sizeof(void*) * a.depth) == 0;
  }

  void Keep(const Stack& s) {
    ++total_;
    for (size_t i = Hash(s) & (kKept - 1), n = 0; n < kKept; i = (i + 1) & (kKept - 1), ++n) {
      Kept& k = kept_[i];
      if (k.count == 0) {
        k.stack = s;
        k.count = 1;
        ++distinct_;
        return;
      }
      if (Same(k.stack, s)) {
        ++k.count;
        return;
      }
    }
    ++dropped_;
  }

  void Print() {
    Lock();
    Kept* order[kKept];
    size_t n = 0;
    for (Kept& k : kept_)
      if (k.count) order[n++] = &k;
    std::sort(order, order + n, [](const Kept* a, const Kept* b) { return a->count > b->count; });
    std::fprintf(stderr, "allocation sites: %llu allocations in watched frames, %zu stacks",
                 static_cast<unsigned long long>(total_), distinct_);
    if (dropped_) std::fprintf(stderr, " (%zu not kept)", dropped_);
    std::fprintf(stderr, "\n");
    for (size_t i = 0; i < n; ++i) {
      std::fprintf(stderr, "stack %zu: %llu allocations\n", i + 1,
                   static_cast<unsigned long long>(order[i]->count));
      const Stack& s = order[i]->stack;
      for (int f = kSkip; f < s.depth; ++f) {
        Dl_info info{};
        // A return address points after its call; one byte back names the call's line.
        const uintptr_t pc = reinterpret_cast<uintptr_t>(s.pc[f]) - 1;
        if (dladdr(s.pc[f], &info) && info.dli_fname) {
          std::fprintf(stderr, "  %s +0x%lx %s\n", info.dli_fname,
                       static_cast<unsigned long>(pc - reinterpret_cast<uintptr_t>(info.dli_fbase)),
                       info.dli_sname ? info.dli_sname : "?");
        } else {
          std::fprintf(stderr, "  ? +0x%lx ?\n", static_cast<unsigned long>(pc));
        }
      }
    }
    Unlock();
  }

  void Lock() {
    while (lock_.test_and_set(std::memory_order_acquire)) {
    }
  }
  void Unlock() { lock_.clear(std::memory_order_release); }

  std::atomic<bool> watching_{false};
  std::atomic_flag lock_ = ATOMIC_FLAG_INIT;
  static thread_local bool inside_;
  bool started_ = false;
  size_t pendingCount_ = 0;
  size_t total_ = 0, distinct_ = 0, dropped_ = 0;
  Stack pending_[kPending];
  Kept kept_[kKept];
};

thread_local bool Sites::inside_ = false;

__attribute__((noinline)) void Count() {
  if (Sites::Wanted()) Sites::Instance().Note();
  allocations.fetch_add(1, std::memory_order_relaxed);
}

__attribute__((noinline)) void* Allocate(std::size_t size) {
  Count();
  return std::malloc(size ? size : 1);
}
}  // namespace

namespace bench {
uint64_t AllocationCount() {
  return allocations.load(std::memory_order_relaxed);
}

void Watch(bool on) {
  if (Sites::Wanted()) Sites::Instance().Watch(on);
}

void EndWatchedFrame(bool keep) {
  if (Sites::Wanted()) Sites::Instance().End(keep);
}
}  // namespace bench

// Each form calls Allocate itself, so that a stack always has the same frames above its caller.
void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
