// The avatar pictures the server hands out, from one folder the operator fills. Only plain
// picture names are served ("ann.png", "player-7.jpg": letters, digits, "_" and "-", then
// .png, .jpg or .jpeg), so no request reaches a file outside the folder or one that is not a
// picture.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace scored {

class AvatarFolder {
 public:
  static constexpr size_t maxPictureBytes = 1u << 20;

  // An empty path serves nothing.
  explicit AvatarFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

  static bool IsPictureName(std::string_view name);
  // False when the name is not a picture name or no such picture (of at most maxPictureBytes)
  // is in the folder.
  bool Read(std::string_view name, std::string& bytes, std::string& contentType) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace scored
