// The error of a data file that cannot be used: missing, not JSON, nested too deeply, or a field
// that is missing or of the wrong type. Its text names the file and the field's path, e.g.
// "content/data/track.json: controller.numEditSpeed is missing". The game refuses to start on
// one (app/main.cpp prints it and exits non-zero); nothing falls back to a silent default.
#pragma once

#include <stdexcept>

namespace content {

class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace content
