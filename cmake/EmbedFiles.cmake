# Writes a C++ source that holds the given data files, so the game needs no files beside its
# executable. Run as: cmake -DOUTPUT=out.cpp -DFILES="a.json|b.json" -DBASE=dir -P EmbedFiles.cmake
set(body "// Generated from the content's data files; do not edit.\n#include <map>\n#include <string>\n#include <string_view>\n\nnamespace content {\nconst std::map<std::string, std::string_view>& EmbeddedFiles() {\n  static const std::map<std::string, std::string_view> files = {\n")
string(REPLACE "|" ";" FILES "${FILES}")
foreach(file IN LISTS FILES)
  file(READ "${file}" text)
  file(RELATIVE_PATH name "${BASE}" "${file}")
  string(APPEND body "      {\"${name}\", R\"lanerush-data(${text})lanerush-data\"},\n")
endforeach()
string(APPEND body "  };\n  return files;\n}\n}  // namespace content\n")
file(WRITE "${OUTPUT}.tmp" "${body}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
