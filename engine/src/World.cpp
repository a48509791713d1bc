#include "engine/World.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <limits>

#include "CloneContext.h"
#include "engine/Log.h"

namespace engine {

namespace {
World* currentWorld = nullptr;
// Delays are floats added to a double clock: a call due "after 0.1 s" must run after five
// frames of 0.02 s, not a frame later because of rounding.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

std::filesystem::path DataFolder() {
  std::filesystem::path dir;
  if (const char* d = std::getenv("LANERUSH_DATA_DIR"); d && *d) {
    dir = d;
  } else if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
    dir = std::filesystem::path(x) / "lanerush";
  } else if (const char* h = std::getenv("HOME"); h && *h) {
    dir = std::filesystem::path(h) / ".local" / "share" / "lanerush";
  } else {
    dir = std::filesystem::temp_directory_path() / "lanerush";
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

static std::filesystem::path ChosenFolder(const WorldOptions& o) {
  if (o.dataFolder.empty()) return DataFolder();
  std::error_code ec;
  std::filesystem::create_directories(o.dataFolder, ec);
  return o.dataFolder;
}

World::World(WorldOptions options)
    : dataFolder_(ChosenFolder(options)),
      random_(options.seed),
      device_(dataFolder_),
      prefs_(dataFolder_ / "preferences") {
  // Entries the profile scrambled with an identifier that is gone read as defaults from now on;
  // the profile as it stood is kept beside it, so that nothing is lost without a word.
  device_.SetNewIdentifierHandler([this] {
    if (!prefs_.readFromFile()) return;  // a first launch: no profile yet
    const std::filesystem::path copy = prefs_.KeepCopy("device-id-lost");
    Log::Error(
        "profile: " + prefs_.file().string() +
        " was saved under a device identifier that is lost; its scrambled entries read "
        "as defaults" +
        (copy.empty() ? std::string() : "; the profile as it stood is kept as " + copy.string()));
  });
  invokes_.reserve(64);
  invokeScratch_.reserve(64);
  routines_.reserve(32);
  MakeCurrent();
}

World::~World() {
  MakeCurrent();
  // Routines first: their frames may hold Refs and requests of the objects below.
  for (RoutineSlot& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  while (!roots_.empty()) DestroyImmediate(roots_.back().get());
  templates_.clear();
  modules_.clear();
  if (currentWorld == this) currentWorld = nullptr;
}

World* World::Current() {
  return currentWorld;
}
void World::MakeCurrent() {
  currentWorld = this;
}

// ---------------------------------------------------------------- objects

GameObject* World::CreateObject(std::string name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = obj.get();
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(obj));
  } else {
    raw->inScene_ = true;
    roots_.push_back(std::move(obj));
  }
  OnActiveChanged(*raw);
  return raw;
}

GameObject* World::CreateTemplate(std::string name) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  obj->templateRoot_ = true;
  templates_.push_back(std::move(obj));
  return templates_.back().get();
}

GameObject* World::FindTemplate(std::string_view name) const {
  for (const auto& t : templates_)
    if (t->name() == name) return t.get();
  return nullptr;
}

GameObject* World::Find(std::string_view path) const {
  std::string_view first = path.substr(0, path.find('/'));
  for (const auto& r : roots_) {
    if (r->name() != first) continue;
    if (first.size() == path.size()) return r.get();
    if (GameObject* found = r->Find(path.substr(first.size() + 1))) return found;
  }
  return nullptr;
}

std::unique_ptr<GameObject> World::CopyTree(const GameObject& src, void* context) {
  auto& ctx = *static_cast<detail::CloneContext*>(context);
  auto copy = std::make_unique<GameObject>(*this, src.name_);
  ctx.Map(src.handle(), copy->handle());
  copy->tag_ = src.tag_;
  copy->layer_ = src.layer_;
  copy->activeSelf_ = src.activeSelf_;
  copy->transform_.localPosition_ = src.transform_.localPosition_;
  copy->transform_.localRotation_ = src.transform_.localRotation_;
  copy->transform_.localScale_ = src.transform_.localScale_;
  copy->components_.reserve(src.components_.size());
  copy->children_.reserve(src.children_.size());
  for (const auto& c : src.components_) {
    if (c->destroying_) continue;
    std::unique_ptr<Component> cc = c->Clone();
    ctx.Map(c->handle(), cc->handle());
    cc->owner_ = copy.get();
    cc->sequence_ = nextSequence_++;
    copy->components_.push_back(std::move(cc));
  }
  for (const auto& child : src.children_) {
    if (child->destroying_) continue;
    std::unique_ptr<GameObject> cc = CopyTree(*child, context);
    cc->parent_ = copy.get();
    copy->children_.push_back(std::move(cc));
  }
  return copy;
}

GameObject* World::Instantiate(const GameObject& original, GameObject* parent) {
  Vector3 pos = original.transform().position();
  Quaternion rot = original.transform().rotation();
  BuildBatch batch(*this);
  std::unique_ptr<GameObject> copy;
  {
    detail::CloneContext ctx;
    copy = CopyTree(original, &ctx);
    ctx.Remap();
  }
  GameObject* raw = copy.get();
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(copy));
  } else {
    raw->inScene_ = true;
    roots_.push_back(std::move(copy));
    raw->transform_.SetPosition(pos);
    raw->transform_.SetRotation(rot);
  }
  raw->transform_.MarkDirty();
  // Creation callbacks of the whole copy run when the batch ends.
  OnActiveChanged(*raw);
  return raw;
}

GameObject* World::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                               GameObject* parent) {
  GameObject* copy;
  {
    BuildBatch batch(*this);
    copy = Instantiate(original, parent);
    copy->transform_.SetPosition(position);
    copy->transform_.SetRotation(rotation);
  }
  return copy;
}

Component* World::CopiedComponent(const Component& original, GameObject* copyRoot) {
  if (!copyRoot) return nullptr;
  const GameObject& src = original.gameObject();
  for (size_t i = 0, n = 0; i < src.components_.size(); ++i) {
    if (src.components_[i]->destroying_) continue;
    if (src.components_[i].get() == &original) return copyRoot->components_[n].get();
    ++n;
  }
  return nullptr;
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  while (object->parent_) object = object->parent_;
  object->persistent_ = true;
}

bool World::SendMessage(GameObject& object, std::string_view method, const MessageArg& arg) {
  if (!object.activeInHierarchy()) return false;
  bool received = false;
  Handle target = object.handle();
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component* c = object.components_[i].get();
    if (c->destroying_) continue;
    if (const MethodEntry* e = c->Methods().Find(method)) {
      received = true;
      if (!e->call(*c, arg))
        Log::Error(c->TypeName() + "." + std::string(method) + ": the argument does not fit");
      if (!Object::Resolve(target)) break;  // the receiver destroyed its object
    }
  }
  if (!received)
    Log::Error("SendMessage '" + std::string(method) + "' to '" + object.name() +
               "' has no receiver");
  return received;
}

// ---------------------------------------------------------------- activation and callbacks

World::BuildBatch::BuildBatch(World& w) : world_(w) {
  ++world_.batchDepth_;
}
World::BuildBatch::~BuildBatch() {
  if (--world_.batchDepth_ == 0) world_.EndBatch();
}

void World::EndBatch() {
  auto pendingLease = handleScratch_.Take();
  std::vector<Handle>& pending = *pendingLease;
  pending.swap(batchActivations_);
  auto objectsLease = objectScratch_.Take();
  std::vector<GameObject*>& objects = *objectsLease;
  for (Handle h : pending)
    if (auto* o = static_cast<GameObject*>(Object::Resolve(h)); o && !o->batchListed_) {
      o->batchListed_ = true;
      objects.push_back(o);
    }
  for (GameObject* o : objects) o->batchListed_ = false;
  RunActivation(objects);
}

void World::RecheckActive(GameObject& o, bool root, std::vector<GameObject*>& activated,
                          std::vector<GameObject*>& deactivated) {
  const bool now = o.activeSelf_ && o.ParentActive() && !o.destroying_;
  if (now == o.activeInHierarchy_ && !root) return;
  // Also an object just put under a watched parent (the walk starts at every new child).
  o.NoteLayoutChange();
  if (now != o.activeInHierarchy_) {
    o.activeInHierarchy_ = now;
    for (const auto& c : o.components_) RefreshLive(*c);
    (now ? activated : deactivated).push_back(&o);
  }
  // Nothing in the walk adds or removes objects: the children can be walked in place.
  for (const auto& child : o.children_) RecheckActive(*child, false, activated, deactivated);
}

void World::OnActiveChanged(GameObject& root) {
  // Recompute activeInHierarchy of the subtree, parents before children; a subtree whose root
  // keeps its state keeps it throughout.
  auto activatedLease = objectScratch_.Take(), deactivatedLease = objectScratch_.Take();
  std::vector<GameObject*>& activated = *activatedLease;
  std::vector<GameObject*>& deactivated = *deactivatedLease;
  RecheckActive(root, true, activated, deactivated);
  for (GameObject* o : deactivated) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      StopRoutines(*c);
      if (c->enabledCalled_) DisableComponent(*c);
    }
  }
  if (activated.empty()) return;
  if (batchDepth_ > 0) {
    for (GameObject* o : activated) batchActivations_.push_back(o->handle());
    return;
  }
  RunActivation(activated);
}

void World::RunActivation(std::span<GameObject* const> objects) {
  // Handles, because any callback may destroy or deactivate what comes after it.
  auto compsLease = handleScratch_.Take();
  std::vector<Handle>& comps = *compsLease;
  for (GameObject* o : objects)
    for (const auto& c : o->components_) comps.push_back(c->handle());
  for (Handle h : comps) {
    auto* c = static_cast<Component*>(Object::Resolve(h));
    if (!c || c->awoken_ || c->destroying_ || !c->owner_->activeInHierarchy_) continue;
    c->awoken_ = true;
    AddToLists(*c);
    c->Awake();
  }
  for (Handle h : comps) {
    auto* c = static_cast<Component*>(Object::Resolve(h));
    if (!c || !c->awoken_ || c->enabledCalled_ || !c->isActiveAndEnabled()) continue;
    c->enabledCalled_ = true;
    c->OnEnable();
    QueueStart(*c);
  }
}

void World::ComponentAttached(Component& c) {
  GameObject& o = *c.owner_;
  if (!o.activeInHierarchy_) return;
  if (batchDepth_ > 0) {
    batchActivations_.push_back(o.handle());
    return;
  }
  Handle h = c.handle();
  c.awoken_ = true;
  AddToLists(c);
  c.Awake();
  auto* still = static_cast<Component*>(Object::Resolve(h));
  if (still && !still->enabledCalled_ && still->isActiveAndEnabled()) {
    still->enabledCalled_ = true;
    still->OnEnable();
    QueueStart(*still);
  }
}

void World::RefreshLive(Component& c) {
  const bool live = c.started_ && c.enabled_ && !c.destroying_ && c.owner_->activeInHierarchy_;
  if (live == c.live_) return;
  c.live_ = live;
  for (int l = 0; l < 3; ++l)
    if (c.listed_ & (1u << l)) lists_[l].SetLive(c.listIndex_[l], live);
}

void World::ComponentEnabledChanged(Component& c) {
  RefreshLive(c);
  if (!c.awoken_ || c.destroying_) return;
  if (c.enabled_) {
    if (!c.enabledCalled_ && c.isActiveAndEnabled()) {
      c.enabledCalled_ = true;
      c.OnEnable();
      QueueStart(c);
    }
  } else if (c.enabledCalled_) {
    DisableComponent(c);
  }
}

void World::DisableComponent(Component& c) {
  c.enabledCalled_ = false;
  c.OnDisable();
}

void World::QueueStart(Component& c) {
  if (c.started_ || c.startQueued_) return;
  c.startQueued_ = true;
  startQueue_.push_back(c.handle());
}

void World::FlushStarts() {
  // New components join the per-frame lists here, between lists, never during one.
  if (!listAdds_.empty()) {
    // Sequences are unique, so an in-place sort gives the order a stable one would, without the
    // stable sort's buffer from the heap.
    std::sort(listAdds_.begin(), listAdds_.end(),
              [](const Component* a, const Component* b) { return a->sequence_ < b->sequence_; });
    uint32_t touched = 0;
    for (Component* c : listAdds_) {
      uint32_t mask = c->CallbackMask();
      auto insert = [c](std::vector<Component*>& list) {
        if (list.empty() || (list.back() && list.back()->sequence_ < c->sequence_)) {
          list.push_back(c);
          return;
        }
        auto at = std::upper_bound(list.begin(), list.end(), c,
                                   [](const Component* a, const Component* b) {
                                     return b && a->sequence_ < b->sequence_;
                                   });
        list.insert(at, c);
      };
      for (int l = 0; l < 3; ++l)
        if (mask & (1u << l)) {
          insert(lists_[l].entries);
          c->listed_ |= static_cast<uint8_t>(1u << l);
          touched |= 1u << l;
        }
    }
    listAdds_.clear();
    for (int l = 0; l < 3; ++l)
      if (touched & (1u << l)) lists_[l].Reindex(l);
  }
  // Start calls may create components that need Start too; bounded so a runaway chain ends.
  for (int round = 0; round < 64 && !startQueue_.empty(); ++round) {
    startScratch_.swap(startQueue_);
    startQueue_.clear();
    std::sort(startScratch_.begin(), startScratch_.end(), [](Handle a, Handle b) {
      auto* ca = static_cast<Component*>(Object::Resolve(a));
      auto* cb = static_cast<Component*>(Object::Resolve(b));
      return (ca ? ca->sequence_ : 0) < (cb ? cb->sequence_ : 0);
    });
    for (Handle h : startScratch_) {
      auto* c = static_cast<Component*>(Object::Resolve(h));
      if (!c) continue;
      c->startQueued_ = false;
      if (c->started_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      RefreshLive(*c);
      c->Start();
    }
    startScratch_.clear();
  }
}

void World::AddToLists(Component& c) {
  if (c.CallbackMask() != 0) listAdds_.push_back(&c);
}

void World::RemoveFromLists(Component& c) {
  // A listed component knows its place in each list (kept by Reindex).
  for (int l = 0; l < 3; ++l) {
    if (!(c.listed_ & (1u << l))) continue;
    CallList& list = lists_[l];
    const size_t i = c.listIndex_[l];
    if (i < list.entries.size() && list.entries[i] == &c) {
      list.entries[i] = nullptr;
      list.SetLive(i, false);
      listsHaveHoles_ = true;
    }
  }
  c.listed_ = 0;
  std::erase(listAdds_, &c);
}

void World::CallList::Reindex(int which) {
  // Room for 4096 places from the start: the lists grow while the pools' components wake during
  // the first runs, and the bits should not take a block of their own at every step.
  constexpr size_t kWordsAtStart = 64;
  if (live.capacity() < kWordsAtStart) live.reserve(kWordsAtStart);
  live.assign((entries.size() + 63) / 64, 0);
  for (size_t i = 0; i < entries.size(); ++i)
    if (Component* c = entries[i]) {
      c->listIndex_[which] = static_cast<uint32_t>(i);
      if (c->live_) SetLive(i, true);
    }
}

void World::RunList(CallList& list, void (Component::*callback)()) {
  // Nothing is inserted during a list, but entries may be cleared and components may stop or
  // start being live: the bits are read afresh for every place, as the components' flags were.
  const size_t words = list.live.size();
  size_t i = 0;
  while (true) {
    size_t w = i >> 6;
    if (w >= words) return;
    uint64_t bits = list.live[w] & (~uint64_t{0} << (i & 63));
    while (!bits) {
      if (++w >= words) return;
      bits = list.live[w];
    }
    i = (w << 6) | static_cast<size_t>(std::countr_zero(bits));
    Component* c = list.entries[i];
    (c->*callback)();
    ++i;
  }
}

// ---------------------------------------------------------------- delayed calls

void World::ScheduleInvoke(Component& c, std::string_view method, double delay, double repeat) {
  const MethodEntry* e = c.Methods().Find(method);
  if (!e) {
    Log::Error("Invoke: " + c.TypeName() + " has no method '" + std::string(method) + "'");
    return;
  }
  invokes_.push_back(
      {c.handle(), e, time_.time_ + std::max(0.0, delay), repeat, invokeOrder_++, false});
  invokesDueFrom_ = std::min(invokesDueFrom_, invokes_.back().due);
}

void World::CancelInvokes(const Component& c, std::string_view method) {
  for (DelayedCall& d : invokes_)
    if (!d.dead && d.target == c.handle() && (method.empty() || d.method->name == method)) {
      d.dead = true;
      invokesCancelled_ = true;
    }
}

bool World::HasInvoke(const Component& c, std::string_view method) const {
  for (const DelayedCall& d : invokes_)
    if (!d.dead && d.target == c.handle() && (method.empty() || d.method->name == method))
      return true;
  return false;
}

size_t World::pendingInvokeCount() const {
  return static_cast<size_t>(std::count_if(invokes_.begin(), invokes_.end(),
                                           [](const DelayedCall& d) { return !d.dead; }));
}

void World::FindFirstInvokeDue() {
  invokesDueFrom_ = std::numeric_limits<double>::infinity();
  for (const DelayedCall& d : invokes_) invokesDueFrom_ = std::min(invokesDueFrom_, d.due);
}

void World::RunInvokes() {
  const double now = time_.time_;
  // A pass that would call nothing and sweep nothing away is not made.
  if (!invokesCancelled_ && !(invokesDueFrom_ <= now + kTimeEpsilon)) return;
  invokeScratch_.clear();
  for (size_t i = 0; i < invokes_.size(); ++i)
    if (!invokes_[i].dead && invokes_[i].due <= now + kTimeEpsilon) invokeScratch_.push_back(i);
  std::sort(invokeScratch_.begin(), invokeScratch_.end(), [this](size_t a, size_t b) {
    const DelayedCall &x = invokes_[a], &y = invokes_[b];
    return x.due != y.due ? x.due < y.due : x.order < y.order;
  });
  // Calls scheduled by these calls are appended and wait for a later frame.
  for (size_t index : invokeScratch_) {
    for (int guard = 0; guard < 1000; ++guard) {
      DelayedCall& d = invokes_[index];
      if (d.dead || d.due > now + kTimeEpsilon) break;
      auto* c = static_cast<Component*>(Object::Resolve(d.target));
      if (!c || c->destroying_) {
        d.dead = true;
        break;
      }
      const MethodEntry* method = d.method;
      if (d.repeat < 0)
        d.dead = true;
      else
        d.due += d.repeat > 0 ? d.repeat : (now - d.due) + 1e-9;  // rate 0: once a frame
      method->call(*c, {});
    }
  }
  std::erase_if(invokes_, [](const DelayedCall& d) { return d.dead; });
  invokesCancelled_ = false;
  FindFirstInvokeDue();
}

// ---------------------------------------------------------------- routines

RoutineId World::StartRoutine(Component& owner, Routine routine) {
  Routine::CoHandle h = routine.Release();
  if (!h) return 0;
  if (!owner.owner_->activeInHierarchy_ || owner.destroying_) {
    Log::Error("StartRoutine: " + owner.TypeName() + " on '" + owner.name() +
               "' is not active; the routine does not run");
    h.destroy();
    return 0;
  }
  RoutineId id = nextRoutineId_++;
  routines_.push_back({h, owner.handle(), id, false});
  RoutineId outer = runningRoutine_;
  runningRoutine_ = id;
  bool done = Routine::Begin(h, &time_);
  runningRoutine_ = outer;
  for (RoutineSlot& r : routines_)
    if (r.id == id) {
      if (done || r.stopRequested) {
        r.handle.destroy();
        r.handle = {};
      }
      break;
    }
  return id;
}

void World::StopRoutine(const Component& owner, RoutineId id) {
  for (RoutineSlot& r : routines_) {
    if (r.id != id || !r.handle || r.owner != owner.handle()) continue;
    if (r.id == runningRoutine_) {
      r.stopRequested = true;  // it is on the stack: end it when it suspends
    } else {
      r.handle.destroy();
      r.handle = {};
    }
  }
}

void World::StopRoutines(const Component& owner) {
  for (RoutineSlot& r : routines_)
    if (r.handle && r.owner == owner.handle()) StopRoutine(owner, r.id);
}

size_t World::liveRoutineCount() const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                           [](const RoutineSlot& r) { return bool(r.handle); }));
}

void World::RunRoutines() {
  const size_t count = routines_.size();  // routines started now ran already
  for (size_t i = 0; i < count; ++i) {
    RoutineSlot& slot = routines_[i];
    if (!slot.handle) continue;
    auto* owner = static_cast<Component*>(Object::Resolve(slot.owner));
    if (!owner || owner->destroying_ || !owner->owner_->activeInHierarchy_) {
      slot.handle.destroy();
      slot.handle = {};
      continue;
    }
    Routine::CoHandle h = slot.handle;
    RoutineId id = slot.id;
    runningRoutine_ = id;
    bool done = Routine::Advance(h);
    runningRoutine_ = 0;
    RoutineSlot& after = routines_[i];  // the vector may have grown
    if (after.handle && (done || after.stopRequested)) {
      after.handle.destroy();
      after.handle = {};
    }
  }
  std::erase_if(routines_, [](const RoutineSlot& r) { return !r.handle; });
}

// ---------------------------------------------------------------- destruction

void World::Destroy(GameObject* object, float delaySeconds) {
  if (!object) return;
  if (delaySeconds > 0)
    delayedDestroys_.push_back({object->handle(), time_.time_ + delaySeconds});
  else
    destroyQueue_.push_back(object->handle());
}

void World::Destroy(Component* component, float delaySeconds) {
  if (!component) return;
  if (delaySeconds > 0)
    delayedDestroys_.push_back({component->handle(), time_.time_ + delaySeconds});
  else
    destroyQueue_.push_back(component->handle());
}

void World::DestroyImmediate(Component* c) {
  if (!c || c->destroying_) return;
  Handle h = c->handle();
  c->owner_->NoteLayoutChange();
  if (c->enabledCalled_) DisableComponent(*c);
  c->destroying_ = true;
  RefreshLive(*c);
  StopRoutines(*c);
  if (c->awoken_) c->OnDestroy();
  if (!Object::Resolve(h)) return;
  RemoveFromLists(*c);
  auto& comps = c->owner_->components_;
  auto it = std::find_if(comps.begin(), comps.end(), [c](const auto& p) { return p.get() == c; });
  if (it != comps.end()) comps.erase(it);
}

void World::DestroyImmediate(GameObject* object) {
  if (!object || object->destroying_) return;
  // Handles throughout: a callback below may destroy parts of the subtree itself.
  auto subtreeLease = handleScratch_.Take();
  std::vector<Handle>& subtree = *subtreeLease;
  subtree.push_back(object->handle());
  for (size_t i = 0; i < subtree.size(); ++i)
    for (const auto& child : static_cast<GameObject*>(Object::Resolve(subtree[i]))->children_)
      subtree.push_back(child->handle());
  auto each = [&subtree](auto&& fn) {
    for (Handle h : subtree)
      if (auto* o = static_cast<GameObject*>(Object::Resolve(h))) fn(*o);
  };
  // Deactivation callbacks first, as if the object were switched off.
  each([this](GameObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i)
      if (o.components_[i]->enabledCalled_) DisableComponent(*o.components_[i]);
  });
  each([](GameObject& o) {
    o.NoteLayoutChange();
    o.destroying_ = true;
    o.activeInHierarchy_ = false;
  });
  each([this](GameObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      if (c.destroying_) continue;
      c.destroying_ = true;
      RefreshLive(c);
      StopRoutines(c);
      RemoveFromLists(c);
      if (c.awoken_) c.OnDestroy();
    }
  });
  if (auto* root = static_cast<GameObject*>(Object::Resolve(subtree[0]))) root->Detach().reset();
}

void World::RunDestroys() {
  const double now = time_.time_;
  for (PendingDestroy& d : delayedDestroys_)
    if (d.due <= now + kTimeEpsilon) {
      destroyQueue_.push_back(d.target);
      d.target = {};
    }
  std::erase_if(delayedDestroys_, [](const PendingDestroy& d) { return !d.target; });
  // Destroying may queue more destroys (OnDestroy); they go in this same pass.
  for (size_t i = 0; i < destroyQueue_.size(); ++i) {
    Object* o = Object::Resolve(destroyQueue_[i]);
    if (auto* go = dynamic_cast<GameObject*>(o))
      DestroyImmediate(go);
    else if (auto* c = dynamic_cast<Component*>(o))
      DestroyImmediate(c);
  }
  destroyQueue_.clear();
  if (listsHaveHoles_) {
    for (int l = 0; l < 3; ++l) {
      std::erase(lists_[l].entries, nullptr);
      lists_[l].Reindex(l);
    }
    listsHaveHoles_ = false;
  }
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(std::string name, SceneBuilder builder) {
  scenes_[std::move(name)] = std::move(builder);
}

bool World::HasScene(std::string_view name) const {
  return scenes_.find(std::string(name)) != scenes_.end();
}

void World::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    Log::Error("LoadScene: no scene named '" + std::string(name) + "'");
    return;
  }
  if (inFrame_)
    pendingScene_ = std::string(name);
  else
    DoLoadScene(std::string(name));
}

void World::PrepareScene(std::string_view name) {
  if (!HasScene(name)) {
    Log::Error("PrepareScene: no scene named '" + std::string(name) + "'");
    return;
  }
  if (preparedScene_ == name) return;
  DropPreparedScene();
  std::vector<Handle> before;
  for (const auto& r : roots_) before.push_back(r->handle());
  const size_t firstActivation = batchActivations_.size();
  SceneBuilder builder = scenes_.at(std::string(name));  // a copy: the builder may register scenes
  // A batch that never ends: what the build would call back is kept for the load.
  ++batchDepth_;
  builder(*this);
  --batchDepth_;
  preparedActivations_.assign(batchActivations_.begin() + static_cast<ptrdiff_t>(firstActivation),
                              batchActivations_.end());
  batchActivations_.resize(firstActivation);
  for (const auto& r : roots_)
    if (std::find(before.begin(), before.end(), r->handle()) == before.end())
      preparedRoots_.push_back(r->handle());
  // Out of the scene: nothing in the new trees is active in the hierarchy until the load.
  for (Handle h : preparedRoots_)
    if (auto* root = static_cast<GameObject*>(Object::Resolve(h))) {
      root->inScene_ = false;
      OnActiveChanged(*root);
    }
  preparedScene_ = std::string(name);
}

void World::DropPreparedScene() {
  for (Handle h : preparedRoots_) DestroyImmediate(static_cast<GameObject*>(Object::Resolve(h)));
  preparedRoots_.clear();
  preparedActivations_.clear();
  preparedScene_.clear();
}

void World::DoLoadScene(const std::string& name) {
  if (preparedScene_ != name) DropPreparedScene();
  const bool prepared = !preparedScene_.empty();
  std::vector<Handle> doomed;
  for (const auto& r : roots_)
    if (!r->persistent_ && std::find(preparedRoots_.begin(), preparedRoots_.end(), r->handle()) ==
                               preparedRoots_.end())
      doomed.push_back(r->handle());
  for (Handle h : doomed) DestroyImmediate(static_cast<GameObject*>(Object::Resolve(h)));
  sceneName_ = name;
  BuildBatch batch(*this);
  if (prepared) {
    // The build's own order of callbacks first; the walk of the trees adds nothing new to it.
    batchActivations_.insert(batchActivations_.end(), preparedActivations_.begin(),
                             preparedActivations_.end());
    for (Handle h : preparedRoots_)
      if (auto* root = static_cast<GameObject*>(Object::Resolve(h))) {
        root->inScene_ = true;
        OnActiveChanged(*root);
      }
    preparedRoots_.clear();
    preparedActivations_.clear();
    preparedScene_.clear();
    return;
  }
  SceneBuilder builder = scenes_.at(name);  // a copy: the builder may register scenes
  builder(*this);
}

// ---------------------------------------------------------------- frame

int Time::MaxFixedStepsPerFrame() const {
  return std::max(1, static_cast<int>(maximumDeltaTime_ / fixedDeltaTime_ + 1e-4));
}

void World::SetClock(double time, double fixedTime, double unscaledTime) {
  const double scaled = time - time_.time_;
  const double unscaled = unscaledTime - time_.unscaledTime_;
  time_.time_ = time;
  time_.fixedTime_ = fixedTime;
  time_.unscaledTime_ = unscaledTime;
  for (DelayedCall& d : invokes_) d.due += scaled;
  FindFirstInvokeDue();
  for (PendingDestroy& d : delayedDestroys_) d.due += scaled;
  for (RoutineSlot& r : routines_)
    for (Routine::CoHandle h = r.handle; h; h = h.promise().child) {
      Routine::promise_type& p = h.promise();
      if (p.wait == Routine::WaitKind::Seconds) p.until += scaled;
      if (p.wait == Routine::WaitKind::Realtime) p.until += unscaled;
    }
}

void World::Step(double frameSeconds) {
  MakeCurrent();
  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->BeginFrame(*this, frameSeconds);
  inFrame_ = true;
  Time& t = time_;
  double clamped = std::clamp(frameSeconds, 0.0, static_cast<double>(t.maximumDeltaTime_));
  ++t.frameCount_;
  t.unscaledDeltaTime_ = static_cast<float>(clamped);
  t.unscaledTime_ += clamped;
  double scaled = clamped * t.timeScale_;
  t.deltaTime_ = static_cast<float>(scaled);
  t.time_ += scaled;
  t.smoothDeltaTime_ = t.frameCount_ == 1
                           ? t.deltaTime_
                           : t.smoothDeltaTime_ + (t.deltaTime_ - t.smoothDeltaTime_) * 0.2f;

  input_.BeginFrame();

  // 2. physics steps
  const double fixed = t.fixedDeltaTime_;
  const int maxSteps = t.MaxFixedStepsPerFrame();
  t.fixedAccumulator_ += scaled;
  int steps = 0;
  while (t.fixedAccumulator_ + 1e-7 >= fixed && steps < maxSteps) {
    t.fixedAccumulator_ -= fixed;
    t.fixedTime_ += fixed;
    FlushStarts();
    t.inFixedStep_ = true;
    RunList(lists_[2], &Component::FixedUpdate);
    // By index: a callback inside a module may add a module (found lazily) to this list.
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->FixedStep(*this);
    t.inFixedStep_ = false;
    ++steps;
  }
  if (steps == maxSteps) t.fixedAccumulator_ = std::min(t.fixedAccumulator_, fixed * 0.5);
  if (t.fixedAccumulator_ < 0) t.fixedAccumulator_ = 0;
  fixedStepsLastFrame_ = steps;

  // 3..6
  FlushStarts();
  RunList(lists_[0], &Component::Update);
  RunInvokes();
  RunRoutines();
  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->Animate(*this);
  RunList(lists_[1], &Component::LateUpdate);

  // 7. destroy point
  RunDestroys();
  if (pendingScene_) {
    std::string name = std::move(*pendingScene_);
    pendingScene_.reset();
    DoLoadScene(name);
  }
  for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->EndFrame(*this);
  inFrame_ = false;
}

}  // namespace engine
