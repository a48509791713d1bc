/*
 * Wraps the data_file functions for callers that want a readable message instead of an errno. In
 * both functions `error` is written on failure only, so a caller must go by the return value and
 * not by whether the string is empty.
 */
#include "engine/Files.h"

#include <cstring>

#include "DataFile.h"

namespace engine {

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view data,
                         std::string& error) {
  int err = 0;
  if (data_file::WriteAtomically(file, data, err)) return true;
  error = "cannot write " + file.string() + ": " + std::strerror(err);
  return false;
}

std::optional<std::string> ReadSmallFile(const std::filesystem::path& file, size_t maxBytes,
                                         std::string& error) {
  std::string text;
  int err = 0;
  // Each failing case sets its message and breaks to the shared nullopt; an empty file counts as
  // read and returns an empty string.
  switch (data_file::ReadRegular(file, maxBytes, text, err)) {
    case data_file::ReadResult::Read:
      return text;
    case data_file::ReadResult::Missing:
      error = file.string() + " does not exist";
      break;
    case data_file::ReadResult::NotRegular:
      error = file.string() + " is not a regular file";
      break;
    case data_file::ReadResult::TooLarge:
      error = file.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
      break;
    case data_file::ReadResult::Failed:
      error = "cannot read " + file.string() + ": " + std::strerror(err);
      break;
  }
  return std::nullopt;
}

}  // namespace engine
