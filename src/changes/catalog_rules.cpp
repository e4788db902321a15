#include "changes/catalog_rules.h"

#include <map>

namespace corvane::changes {
namespace {

bool IsRegistryKind(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::DeleteValue:
    case ChangeKind::DeleteKeyTree:
    case ChangeKind::SetValue:
    case ChangeKind::RestoreValue:
    case ChangeKind::CreateKey:
      return true;
    default:
      return false;
  }
}

bool IsFileKind(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::DeleteFile:
    case ChangeKind::RecycleFile:
    case ChangeKind::WipeFile:
    case ChangeKind::DeleteFolder:
    case ChangeKind::RemoveFolder:
      return true;
    default:
      return false;
  }
}

bool IsServiceKind(ChangeKind kind) {
  return kind == ChangeKind::ServiceSetStart || kind == ChangeKind::ServiceStart ||
         kind == ChangeKind::ServiceStop;
}

std::string_view TrimBackslashes(std::string_view path) {
  while (!path.empty() && path.front() == '\\') path.remove_prefix(1);
  while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  return path;
}

// A full path below a drive root ("C:\x") or a share ("\\server\share\x").
bool IsFullPathBelowRoot(std::string_view path) {
  path = path.substr(0, path.find_last_not_of('\\') + 1);
  if (path.size() > 3 && path[1] == ':' && path[2] == '\\') {
    const char d = static_cast<char>(path[0] | 0x20);
    return d >= 'a' && d <= 'z';
  }
  if (path.size() > 2 && path[0] == '\\' && path[1] == '\\') {
    const std::string_view rest = path.substr(2);
    const size_t server = rest.find('\\');
    if (server == std::string_view::npos) return false;
    return rest.find('\\', server + 1) != std::string_view::npos;  // below the share
  }
  return false;
}

}  // namespace

std::string UnsafeStepReason(const ChangeStep& step) {
  if (step.kind == ChangeKind::DeleteKeyTree) {
    const std::string_view path = TrimBackslashes(step.path);
    if (path.empty()) return "a root key is never deleted";
    if ((step.root == core::RootKey::LocalMachine || step.root == core::RootKey::Users) &&
        path.find('\\') == std::string_view::npos)
      return "a hive of the registry is never deleted";
  }
  if (step.kind == ChangeKind::SetValue && !step.value) return "there is no value to write";
  if (IsFileKind(step.kind) && !IsFullPathBelowRoot(step.file))
    return step.file.empty() ? "there is no file to change"
                             : "only a full path below a drive's root folder is changed";
  if (IsServiceKind(step.kind) &&
      (step.service.empty() || step.service.find('\\') != std::string::npos))
    return "the service name is not valid";
  if (step.kind == ChangeKind::RunCommand && step.command.empty()) return "there is no command";
  if (step.kind == ChangeKind::RemoveCacheEntry && step.url.empty())
    return "there is no cache entry to remove";
  return {};
}

std::string KeyPathProblem(std::string_view path) {
  if (path.empty()) return {};
  if (path.front() == '\\') return "the key path starts with a backslash";
  if (path.back() == '\\') return "the key path ends with a backslash";
  if (path.find("\\\\") != std::string_view::npos) return "the key path has a doubled backslash";
  if (path.find('/') != std::string_view::npos) return "the key path has a forward slash";
  return {};
}

std::vector<std::string> StepProblems(const ChangeStep& step) {
  std::vector<std::string> problems;
  if (std::string reason = UnsafeStepReason(step); !reason.empty())
    problems.push_back(std::move(reason));
  if (IsRegistryKind(step.kind)) {
    if (std::string problem = KeyPathProblem(step.path); !problem.empty())
      problems.push_back(std::move(problem));
    if (step.kind == ChangeKind::RestoreValue)
      if (std::string problem = KeyPathProblem(step.created_below); !problem.empty())
        problems.push_back("created_below: " + problem);
  }
  return problems;
}

std::vector<std::string> DuplicateIds(const std::vector<std::string>& ids) {
  std::map<std::string, int> seen;
  std::vector<std::string> out;
  for (const auto& id : ids) {
    const int n = ++seen[id];
    if (id.empty() ? n == 1 : n == 2) out.push_back(id);
  }
  return out;
}

}  // namespace corvane::changes
