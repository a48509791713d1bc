/*
 * Loads one avatar picture for a request: the name is checked as plain text first, and the disk is
 * touched only once it has passed.
 */
#include "server/AvatarFolder.h"

#include <fstream>

#include "server/FieldChecks.h"

namespace scored {

bool AvatarFolder::IsPictureName(std::string_view name) {
  size_t dot = name.rfind('.');
  // The part before the last dot must be 1 to 64 characters long. It may hold no further dot, so
  // "a.b.png" is refused below.
  if (dot == std::string_view::npos || dot == 0 || dot > 64) return false;
  std::string_view stem = name.substr(0, dot);
  std::string_view extension = name.substr(dot + 1);
  return OnlyOf(stem, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-") &&
         (extension == "png" || extension == "jpg" || extension == "jpeg");
}

bool AvatarFolder::Read(std::string_view name, std::string& bytes, std::string& contentType) const {
  if (folder_.empty() || !IsPictureName(name)) return false;
  std::filesystem::path file = folder_ / std::string(name);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  auto size = std::filesystem::file_size(file, ec);
  if (ec || size > maxPictureBytes) return false;
  std::ifstream in(file, std::ios::binary);
  bytes.resize(static_cast<size_t>(size));
  // `bytes` has already been resized here, so its content counts only when the result is true.
  if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) return false;
  contentType = name.ends_with(".png") ? "image/png" : "image/jpeg";
  return true;
}

}  // namespace scored
