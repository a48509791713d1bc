// The content's data files, compiled into the program.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace content {

// Every file of content/data by its path there ("texts.json"). Read them through DataDocument
// (DataReader.h), which parses and checks them.
const std::map<std::string, std::string_view>& EmbeddedFiles();

}  // namespace content
