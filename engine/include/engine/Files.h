// Small files of the data folder written so that a crash never leaves half of one, and read
// with a size bound (a profile's neighbours, a replay given on the command line).
//   std::string error;
//   if (!engine::WriteFileAtomically(folder / "best-run.replay", bytes, error)) Log(error);
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Writes "<file>.tmp", syncs it, renames it over the file and syncs the folder: an interrupted
// write leaves the previous complete file. False with `error` naming the file and the cause.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view data,
                         std::string& error);

// The whole file when it is a regular one of at most `maxBytes`; nothing, with `error` saying
// why (missing, not a regular file, too large, unreadable), otherwise.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& file, size_t maxBytes,
                                         std::string& error);

}  // namespace engine
