#include "platform/sim/regedit_emulation.h"

#include "platform/sim/name_fold.h"
#include "platform/sim/reg_file_io.h"

namespace corvane::platform::sim {
namespace {

bool IsRegedit(std::string_view program) {
  std::string name = ExtractFileName(program);
  return FoldEquals(name, "regedit") || FoldEquals(name, "regedit.exe");
}

// "HKEY_LOCAL_MACHINE\path" or "HKLM\path".
bool ParseKey(std::string_view text, RootKey& root, std::string& path) {
  size_t slash = text.find('\\');
  std::string root_name = FoldUpper(text.substr(0, slash));
  static const std::pair<const char*, RootKey> kShort[] = {{"HKLM", RootKey::LocalMachine},
                                                           {"HKCU", RootKey::CurrentUser},
                                                           {"HKCR", RootKey::ClassesRoot},
                                                           {"HKU", RootKey::Users},
                                                           {"HKCC", RootKey::CurrentConfig}};
  std::optional<RootKey> r = RootKeyFromName(root_name);
  for (const auto& [name, key] : kShort)
    if (!r && root_name == name) r = key;
  if (!r) return false;
  root = *r;
  path = slash == std::string_view::npos ? std::string()
                                         : std::string(TrimKeyPath(text.substr(slash)));
  return true;
}

ProcessResult Done(uint32_t exit_code) {
  return {Status::Ok(), exit_code};
}

}  // namespace

SimProcesses::Handler MakeRegeditHandler(SimRegistry& registry, SimFileSystem& files) {
  return [&registry, &files](const StartCall& call) -> std::optional<ProcessResult> {
    std::vector<std::string> args = SplitCommandLine(call.command_line);
    if (args.empty() || !IsRegedit(args[0])) return std::nullopt;
    if (args.size() >= 3 && FoldEquals(args[1], "/s")) {
      auto bytes = files.ReadFile(args[2], kReadLimitRegFile);
      formats::RegFile file;
      formats::RegParseError parse_error;
      if (!bytes || !formats::ParseRegFile(*bytes, file, parse_error)) return Done(1);
      std::string error;
      return Done(ApplyRegFile(registry, file, error) ? 0 : 1);
    }
    if (args.size() >= 3 && FoldEquals(args[1], "/e")) {
      std::vector<uint8_t> out;
      formats::RegWriter writer(
          formats::RegFileVersion::Regedit5,
          [&out](const uint8_t* data, size_t size) { out.insert(out.end(), data, data + size); });
      bool ok = true;
      if (args.size() >= 4) {
        RootKey root;
        std::string path;
        ok = ParseKey(args[3], root, path) && ExportTree(registry, writer, root, path);
      } else {
        registry.ExportPhysical(writer);
      }
      if (!ok || !writer.ok()) return Done(1);  // regedit writes no file for a key it cannot export
      writer.Finish();
      return Done(files.WriteFile(args[2], out).ok() ? 0 : 1);
    }
    return Done(0);
  };
}

}  // namespace corvane::platform::sim
