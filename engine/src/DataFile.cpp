/*
 * Reads whole files up to a size limit and replaces files so that a reader finds either the old
 * content or the new. Results come back as a value plus an errno in `err`, without logging.
 * FreeAsideName only picks an unused name beside a file; it creates nothing.
 */
#include "DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace engine::data_file {
namespace {
bool WriteAll(int fd, std::string_view data) {
  size_t done = 0;
  while (done < data.size()) {
    // A write may take only part of the data, so the loop goes on from what was accepted.
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

// `text` is complete only with ReadResult::Read; a failure midway leaves the part read so far.
// `err` stays 0 for NotRegular and TooLarge.
ReadResult ReadRegular(const std::filesystem::path& file, size_t maxBytes, std::string& text,
                       int& err) {
  text.clear();
  err = 0;
  // O_NONBLOCK keeps the open of a pipe without a writer from waiting; the type is checked
  // afterwards on the open descriptor.
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    err = errno;
    return err == ENOENT || err == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
  }
  struct stat st {};
  ReadResult result = ReadResult::Read;
  if (::fstat(fd, &st) != 0) {
    err = errno;
    result = ReadResult::Failed;
  } else if (!S_ISREG(st.st_mode)) {
    result = ReadResult::NotRegular;
  } else if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    result = ReadResult::TooLarge;
  } else {
    char buffer[16384];
    for (;;) {
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        err = errno;
        result = ReadResult::Failed;
        break;
      }
      if (n == 0) break;
      text.append(buffer, static_cast<size_t>(n));
      if (text.size() > maxBytes) {  // it grew while being read
        result = ReadResult::TooLarge;
        break;
      }
    }
  }
  ::close(fd);
  return result;
}

bool WriteAtomically(const std::filesystem::path& file, std::string_view data, int& err) {
  err = 0;
  std::error_code ec;
  // The error is not looked at here: if the folder is still missing, the open below fails and
  // supplies `err`.
  std::filesystem::create_directories(file.parent_path(), ec);
  // Beside the target, hence on the same file system, which rename needs to swap the file in one
  // step.
  const std::string tmp = file.string() + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  // The data is flushed before the rename, so that after a crash the final name does not stand for
  // unwritten content.
  bool ok = fd >= 0 && WriteAll(fd, data) && ::fsync(fd) == 0;
  if (!ok) err = errno;
  // Closes in either case, but `ok` comes last so that an earlier error is not overwritten.
  if (fd >= 0 && ::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok) {
    std::filesystem::rename(tmp, file, ec);
    ok = !ec;
    if (ec) err = ec.value();
  }
  if (!ok) {
    std::filesystem::remove(tmp, ec);
    return false;
  }
  // Make the rename itself durable.
  int dir = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(),
                   O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new file is already in place, so trouble with the folder does not change the result.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

std::filesystem::path FreeAsideName(const std::filesystem::path& file, std::string_view tag) {
  std::error_code ec;
  for (int n = 1;; ++n) {
    std::filesystem::path aside = file.string() + "." + std::string(tag) + "-" + std::to_string(n);
    // symlink_status does not follow links, so a dangling link counts as taken. With "a.txt.bad-1"
    // present, the tag "bad" gives "a.txt.bad-2".
    if (!std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) return aside;
  }
}

}  // namespace engine::data_file
