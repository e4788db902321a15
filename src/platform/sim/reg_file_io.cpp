#include "platform/sim/reg_file_io.h"

namespace corvane::platform::sim {
namespace {

std::string KeyText(const formats::RegFileKey& key) {
  std::string text(RootKeyName(key.root));
  if (!key.path.empty()) text += "\\" + key.path;
  return text;
}

}  // namespace

bool ApplyRegKey(Registry& registry, const formats::RegFileKey& key, std::string& error) {
  bool all = true;
  auto fail = [&](const std::string& what, Status status) {
    if (all)
      error = "line " + std::to_string(key.line) + ": cannot " + what + " (error " +
              std::to_string(status.error) + ")";
    all = false;
  };
  if (key.deleted) {
    Status s = registry.DeleteKeyTree(key.root, key.path);
    if (!s.ok() && !s.not_found()) fail("delete " + KeyText(key), s);
    return all;
  }
  Status s;
  auto open = registry.Open(key.root, key.path, KeyAccess::ReadWrite, true, RegView::Default, &s);
  if (!open) {
    fail("create " + KeyText(key), s);
    return all;
  }
  for (const auto& value : key.values) {
    if (value.deleted) {
      s = open->DeleteValue(value.name);
      if (!s.ok() && !s.not_found())
        fail("delete value \"" + value.name + "\" of " + KeyText(key), s);
    } else {
      s = open->Write(value.name, value.value);
      if (!s.ok()) fail("write value \"" + value.name + "\" of " + KeyText(key), s);
    }
  }
  return all;
}

bool ApplyRegFile(Registry& registry, const formats::RegFile& file, std::string& error) {
  bool all = true;
  for (const auto& key : file.keys) {
    std::string key_error;
    if (!ApplyRegKey(registry, key, key_error) && all) {
      error = key_error;
      all = false;
    }
  }
  return all;
}

bool ExportTree(Registry& registry, formats::RegWriter& writer, RootKey root,
                std::string_view path) {
  auto key = registry.OpenRead(root, path);
  if (!key) return false;
  writer.Key(root, path);
  for (const std::string& name : key->ValueNames())
    if (auto value = key->Read(name)) writer.Value(name, *value);
  bool all = true;
  for (const std::string& child : key->SubkeyNames())
    all = ExportTree(registry, writer, root, JoinKeyPath(path, child)) && all;
  return all;
}

}  // namespace corvane::platform::sim
