#include "utilities/activex_blocker.h"

#include <cctype>

#include "app/program_files.h"
#include "changes/backup_run.h"
#include "core/text.h"
#include "formats/text_encoding.h"
#include "platform/staged_file.h"

namespace corvane::utilities {
namespace {

using core::RootKey;

std::string ControlKeyPath(std::string_view class_id) {
  return std::string(kCompatibilityPath) + "\\" + std::string(class_id);
}

std::string RowName(const ActiveXEntry& entry) {
  return entry.name.empty() ? entry.class_id : entry.name + " " + entry.class_id;
}

}  // namespace

bool IsClassId(std::string_view text) {
  constexpr std::string_view kShape = "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
  if (text.size() != kShape.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (kShape[i] == 'X') {
      if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    } else if (text[i] != kShape[i]) {
      return false;
    }
  }
  return true;
}

CodeList ParseCodeList(const std::vector<uint8_t>& bytes) {
  CodeList list;
  if (bytes.size() > kMaxCodeListSize) {
    list.error = "the list of ActiveX controls is larger than " +
                 std::to_string(kMaxCodeListSize >> 20) + " MB and was not read";
    return list;
  }
  list.read = true;
  for (const std::string& raw : formats::SplitLines(formats::DecodeText(bytes))) {
    const std::string line = core::Trim(raw);
    if (line.empty()) continue;
    const size_t brace = line.find('{');
    ActiveXEntry entry;
    if (brace != std::string::npos) {
      entry.name = core::Trim(line.substr(0, brace));
      entry.class_id = line.substr(brace);
    }
    if (!IsClassId(entry.class_id)) {
      ++list.skipped;
      continue;
    }
    list.entries.push_back(std::move(entry));
  }
  return list;
}

CodeList LoadCodeList(platform::Machine& machine) {
  const std::string path = app::BesideProgram(machine.system, kCodeListFile);
  platform::Status read;
  const auto bytes = machine.files.ReadFile(path, kMaxCodeListSize, &read);
  if (!bytes && read.error == platform::kErrorFileTooLarge) {
    CodeList list;
    list.error = "the list of ActiveX controls is larger than " +
                 std::to_string(kMaxCodeListSize >> 20) + " MB and was not read";
    return list;
  }
  if (!bytes) {
    CodeList list;
    list.error = "the list of ActiveX controls " + path + " could not be read" +
                 (read.error == platform::kErrorBadFileType ? ": it is not a regular file" : "");
    return list;
  }
  return ParseCodeList(*bytes);
}

CodeDownload EnsureCodeList(platform::Machine& machine, platform::Http* http,
                            const app::AppConfig& config) {
  CodeDownload result;
  const std::string path = app::BesideProgram(machine.system, kCodeListFile);
  if (const auto size = machine.files.FileSize(path); size && *size > 0) {
    result.ok = true;
    return result;
  }
  result.attempted = true;
  if (!http) {
    result.error = "there is no way to the vendor's web server";
    return result;
  }
  std::vector<uint8_t> body;
  const auto got = http->Get(config.Url(kCodeListUrlPath),
                             [&](std::span<const uint8_t> piece) {
                               if (body.size() + piece.size() > kMaxCodeListSize) return false;
                               body.insert(body.end(), piece.begin(), piece.end());
                               return true;
                             },
                             {});
  if (!got.ok()) {
    result.error = got.outcome == platform::HttpOutcome::SinkFailed
                       ? "the list sent is larger than any list of controls"
                       : platform::HttpFailureText(got);
    return result;
  }
  if (ParseCodeList(body).entries.empty()) {
    result.error = "what the server sent names no ActiveX control";
    return result;
  }
  if (!platform::WriteFileReplacing(machine.files, path, body).ok()) {
    result.error = "the list could not be saved as " + path;
    return result;
  }
  result.ok = true;
  return result;
}

std::optional<uint32_t> CompatibilityFlags(platform::Registry& registry,
                                           std::string_view class_id) {
  auto key = registry.OpenRead(RootKey::LocalMachine, ControlKeyPath(class_id));
  if (!key) return std::nullopt;
  const auto value = key->Read(kCompatibilityFlags);
  if (!value || value->type != core::kRegDword) return std::nullopt;
  return value->AsDword();
}

bool IsBlocked(platform::Registry& registry, std::string_view class_id) {
  const auto flags = CompatibilityFlags(registry, class_id);
  return flags && (*flags & kKillBit) != 0;
}

changes::ChangeStep LockStep(platform::Registry& registry, const ActiveXEntry& entry) {
  changes::ChangeStep step{.name = RowName(entry)};
  const auto flags = CompatibilityFlags(registry, entry.class_id);
  if (flags && (*flags & kKillBit)) return step;
  step.kind = changes::ChangeKind::SetValue;
  step.root = RootKey::LocalMachine;
  step.path = ControlKeyPath(entry.class_id);
  step.value_name = std::string(kCompatibilityFlags);
  step.value = core::RawValue::Dword(flags.value_or(0) | kKillBit);
  step.create_key = true;
  return step;
}

changes::ChangeStep UnlockStep(platform::Registry& registry, const ActiveXEntry& entry) {
  changes::ChangeStep step{.name = RowName(entry)};
  const auto flags = CompatibilityFlags(registry, entry.class_id);
  if (!flags || !(*flags & kKillBit)) return step;
  step.root = RootKey::LocalMachine;
  step.path = ControlKeyPath(entry.class_id);
  const uint32_t rest = *flags & ~kKillBit;
  if (rest != 0) {
    step.kind = changes::ChangeKind::SetValue;
    step.value_name = std::string(kCompatibilityFlags);
    step.value = core::RawValue::Dword(rest);
    return step;
  }
  auto key = registry.OpenRead(RootKey::LocalMachine, step.path);
  const auto info = key ? key->Info() : platform::KeyInfo{};
  if (key && info.subkey_count == 0 && info.value_count == 1) {
    step.kind = changes::ChangeKind::DeleteKeyTree;  // the flag was all it held
  } else {
    step.kind = changes::ChangeKind::DeleteValue;
    step.value_name = std::string(kCompatibilityFlags);
  }
  return step;
}

std::vector<ActiveXRow> ActiveXRows(platform::Registry& registry,
                                    const std::vector<ActiveXEntry>& entries) {
  std::vector<ActiveXRow> rows;
  rows.reserve(entries.size());
  for (const auto& entry : entries) {
    const bool blocked = IsBlocked(registry, entry.class_id);
    rows.push_back({entry, blocked, blocked});
  }
  return rows;
}

int UnblockedCount(const std::vector<ActiveXRow>& rows) {
  int count = 0;
  for (const auto& row : rows)
    if (!row.locked) ++count;
  return count;
}

std::string ActiveXWarning(const std::vector<ActiveXRow>& rows) {
  const int count = UnblockedCount(rows);
  if (count == 0) return {};
  return std::to_string(count) + " ActiveX items could cause potential threats to your PC!";
}

ActiveXApplyResult ApplyKillBits(platform::Machine& machine, std::vector<ActiveXRow>& rows,
                                 bool lock) {
  ActiveXApplyResult result;
  std::vector<changes::ChangeStep> steps;
  for (const auto& row : rows) {
    changes::ChangeStep step = lock && row.checked ? LockStep(machine.registry, row.entry)
                                                   : UnlockStep(machine.registry, row.entry);
    if (step.kind != changes::ChangeKind::None) steps.push_back(std::move(step));
  }
  const changes::BackedUpRun run = changes::PerformWithBackup(
      machine,
      changes::RepairBackupOptions(changes::kActiveXBackupPrefix, changes::UnsavedStep::RefuseStep),
      steps);
  if (!run.backup_ok()) {
    result.backup_ok = false;
    result.error = run.backup.error;
    return result;
  }
  result.backup_file = run.backup.file;
  for (size_t i = 0; i < steps.size(); ++i)
    if (!run.backup.problems[i].empty())
      result.failures.push_back(steps[i].name + ": its flags could not be saved first (" +
                                run.backup.problems[i] + ")");
  for (size_t i = 0; i < steps.size(); ++i)
    if (run.backup.problems[i].empty() && !run.outcomes[i].succeeded())
      result.failures.push_back(steps[i].name + ": " + run.outcomes[i].text);
  for (auto& row : rows) {
    row.checked = IsBlocked(machine.registry, row.entry.class_id);
    row.locked = row.checked;
  }
  return result;
}

std::string ActiveXApplyMessage(const ActiveXApplyResult& result, bool lock) {
  if (!result.backup_ok)
    return "Nothing was changed, since the backup could not be written:\r" + result.error;
  if (result.failures.empty()) return std::string(lock ? kLockDoneText : kUnlockDoneText);
  std::string text = "These ActiveX controls could not be changed:";
  for (const auto& failure : result.failures) text += "\r" + failure;
  return text;
}

}  // namespace corvane::utilities
