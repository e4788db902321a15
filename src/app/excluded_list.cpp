#include "app/shared_functions.h"
#include "formats/text_encoding.h"

namespace corvane::app {

std::vector<std::string> LoadExcludedList(platform::FileSystem& fs, platform::SystemInfo& sys) {
  std::vector<std::string> list;
  auto bytes = fs.ReadFile(platform::JoinPath(sys.CurrentDirectory(), "ExcludedList.dat"));
  if (!bytes) return list;
  for (auto& line : formats::SplitLines(formats::DecodeText(*bytes))) {
    // An empty line would match every text; it excludes nothing.
    if (!line.empty()) list.push_back(std::move(line));
  }
  return list;
}

}  // namespace corvane::app
