/*
 * Looks up an embedded file by name; an unknown name logs an error and yields an empty view.
 */
#include "Data.h"

#include "engine/Log.h"

namespace content {

std::string_view DataFile(const std::string& name) {
  const auto& files = EmbeddedFiles();
  auto it = files.find(name);
  if (it == files.end()) {
    engine::Log::Error("content: no data file '" + name + "'");
    return {};
  }
  return it->second;
}

}  // namespace content
