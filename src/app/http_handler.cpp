#include "app/http_handler.h"

#include "app/shared_functions.h"
#include "changes/backup_run.h"

namespace corvane::app {
namespace {

using core::RootKey;

// Case-insensitive replacement of every occurrence.
std::string ReplaceText(std::string_view s, std::string_view from, std::string_view to) {
  std::string upper = UpperCase(s), key = UpperCase(from);
  std::string out;
  size_t pos = 0;
  for (size_t hit; (hit = upper.find(key, pos)) != std::string::npos; pos = hit + key.size()) {
    out.append(s.substr(pos, hit - pos));
    out.append(to);
  }
  out.append(s.substr(pos));
  return out;
}

std::string Unquote(std::string_view s) {
  std::string t = Trim(s);
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
  return t;
}

}  // namespace

std::string EnsureHttpHandler(platform::Machine& machine) {
  platform::Registry& reg = machine.registry;
  if (auto command = reg.OpenRead(RootKey::ClassesRoot, kHttpCommandKey)) {
    std::string handler = command->ReadString("").value_or(std::string());
    if (!Trim(handler).empty()) return handler;
  }

  std::string clsid;
  if (auto app = reg.OpenRead(RootKey::ClassesRoot, "InternetExplorer.Application\\CLSID")) {
    clsid = Trim(app->ReadString("").value_or(std::string()));
  }
  if (clsid.empty()) return {};
  auto server = reg.OpenRead(RootKey::ClassesRoot, "CLSID\\" + clsid + "\\LocalServer32");
  if (!server) return {};
  std::string path = Unquote(server->ReadString("").value_or(std::string()));
  if (path.empty()) return {};
  path = ReplaceText(path, "%ProgramFiles%", GetDefaultProgramFilesDir(machine.system));
  const std::string handler = "\"" + path + "\" -nohome";
  // A change of the machine like any other: backed up, so it can be undone.
  // When it cannot be made, the handler is still the program to start.
  const changes::ChangeStep write{.kind = changes::ChangeKind::SetValue,
                                  .name = "Web link handler",
                                  .root = RootKey::ClassesRoot,
                                  .path = std::string(kHttpCommandKey),
                                  .value_name = "",
                                  .value = core::RawValue::String(handler),
                                  .create_key = true};
  changes::PerformWithBackup(machine, changes::RepairBackupOptions(changes::kWebLinkBackupPrefix),
                             std::span(&write, 1));
  return handler;
}

std::string HandlerProgram(std::string_view handler) {
  std::string upper = UpperCase(handler);
  size_t exe = upper.find(".EXE");
  if (exe == std::string::npos) return {};
  std::string program(handler.substr(0, exe + 4));
  program = Trim(program);
  if (!program.empty() && program.front() == '"') program.erase(0, 1);
  return program;
}

}  // namespace corvane::app
