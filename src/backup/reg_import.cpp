#include "backup/reg_import.h"

#include "formats/reg_file.h"

namespace corvane::backup {
namespace {

void Apply(platform::Registry& registry, const formats::RegFileKey& key) {
  if (key.deleted) {
    if (!platform::TrimKeyPath(key.path).empty()) registry.DeleteKeyTree(key.root, key.path);
    return;
  }
  auto open = registry.OpenWrite(key.root, key.path, true);
  if (!open) return;
  for (const auto& v : key.values) {
    if (v.deleted)
      open->DeleteValue(v.name);
    else
      open->Write(v.name, v.value);
  }
}

void Check(platform::Registry& registry, const formats::RegFileKey& key, RegImportResult& r) {
  ++r.keys;
  r.values += key.values.size();
  auto open = registry.OpenRead(key.root, key.path);
  if (key.deleted) {
    if (open) ++r.missing_keys;
    return;
  }
  if (!open) {
    ++r.missing_keys;
    r.missing_values += key.values.size();
    return;
  }
  for (const auto& v : key.values) {
    const auto now = open->Read(v.name);
    if (v.deleted ? open->ValueExists(v.name) : (!now || !(*now == v.value))) ++r.missing_values;
  }
}

// One pass over the file, each key handed to visit as it is read.
bool Walk(const std::vector<uint8_t>& bytes, core::ProgressSink& progress,
          const std::function<void(const formats::RegFileKey&)>& visit, std::string& error) {
  formats::RegParseError parse_error;
  uint64_t n = 0;
  const bool ok = formats::ParseRegFileStreaming(
      std::vector<uint8_t>(bytes),
      [&](formats::RegFileVersion, formats::RegFileKey&& key) {
        visit(key);
        if (++n % 200 == 0)
          progress.Current(std::string(core::RootKeyName(key.root)) + "\\" + key.path);
        progress.Tick();
        return true;
      },
      parse_error);
  if (!ok)
    error = (parse_error.line ? "line " + std::to_string(parse_error.line) + ": " : std::string()) +
            parse_error.message;
  return ok;
}

}  // namespace

RegImportResult ImportRegFile(platform::Registry& registry, const std::vector<uint8_t>& bytes,
                              core::ProgressSink& progress) {
  RegImportResult result;
  // A file that is bad halfway must not be half imported: it is parsed whole
  // first, keeping nothing, then imported.
  if (!Walk(
          bytes, progress, [](const formats::RegFileKey&) {}, result.error))
    return result;
  Walk(
      bytes, progress, [&](const formats::RegFileKey& key) { Apply(registry, key); }, result.error);
  Walk(
      bytes, progress, [&](const formats::RegFileKey& key) { Check(registry, key, result); },
      result.error);
  result.read = true;
  return result;
}

}  // namespace corvane::backup
