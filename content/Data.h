// The content's data files, compiled into the program.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace content {

// Every file of content/data by its path there ("texts.json").
const std::map<std::string, std::string_view>& EmbeddedFiles();
// One file's text; empty (with an error line) when there is none by that name.
std::string_view DataFile(const std::string& name);

}  // namespace content
