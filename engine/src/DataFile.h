// Reading and writing the small files of the data folder (the preference store, the device
// identifier) so that neither a crash nor an odd file in their place does harm.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine::data_file {

enum class ReadResult { Missing, Read, NotRegular, TooLarge, Failed };

// Reads the whole file when it is a regular one of at most `maxBytes`. Opening never waits (a
// FIFO in its place would block open() until a writer came). `err` is the errno of a failure.
ReadResult ReadRegular(const std::filesystem::path& file, size_t maxBytes, std::string& text,
                       int& err);

// Writes "<file>.tmp", syncs it to disk and renames it over the file, then syncs the folder, so
// that an interrupted write leaves the previous complete file in place. False with `err` set
// when any step failed (the temporary file is removed then).
bool WriteAtomically(const std::filesystem::path& file, std::string_view data, int& err);

// "<file>.<tag>-<n>" for the first n not taken yet: where a damaged file is kept for inspection.
std::filesystem::path FreeAsideName(const std::filesystem::path& file, std::string_view tag);

}  // namespace engine::data_file
