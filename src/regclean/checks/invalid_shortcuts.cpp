#include <algorithm>

#include "app/shared_functions.h"
#include "regclean/checks/section_checks.h"

namespace corvane::regclean {
namespace {

// The attribute words of the entries the walk counts: hidden, system,
// directory, read-only+hidden+system directory, hidden+system directory,
// archive, normal, temporary. Folders with any other word (read-only 17,
// archived 48, reparse points) are not entered.
constexpr uint32_t kCountedAttributes[] = {2, 4, 16, 19, 22, 32, 128, 256};

bool IsCounted(uint32_t attributes) {
  return std::find(std::begin(kCountedAttributes), std::end(kCountedAttributes), attributes) !=
         std::end(kCountedAttributes);
}

// Not on drive A:, not on a removable, network or CD-ROM drive.
bool OnTestableDrive(const CheckContext& ctx, const std::string& path) {
  return !app::ContainsText(path, "A:") && app::IsOnFixedDrive(ctx.paths.non_fixed_drives, path);
}

// The target as a path that can be tested. Links made by installers and by
// Windows itself store targets such as %windir%\system32\notepad.exe, and the
// link object hands them over unexpanded; tested as they stand, every such
// working shortcut would be reported and deleted. nullopt when a variable is
// unknown here, so the target cannot be judged.
std::optional<std::string> ExpandTarget(CheckContext& ctx, const std::string& target) {
  if (target.find('%') == std::string::npos) return target;
  const std::string known = ExpandPathVariables(ctx.paths, target);
  std::string out;
  size_t pos = 0;
  for (;;) {
    const size_t open = known.find('%', pos);
    const size_t close = open == std::string::npos ? open : known.find('%', open + 1);
    if (close == std::string::npos) break;
    auto value = ctx.machine.system.EnvironmentVariable(known.substr(open + 1, close - open - 1));
    if (!value) return std::nullopt;
    out += known.substr(pos, open - pos) + *value;
    pos = close + 1;
  }
  return out + known.substr(pos);
}

bool TargetIsMissing(CheckContext& ctx, const std::string& target) {
  if (target.find("//") != std::string::npos) return false;  // a web address
  auto path = ExpandTarget(ctx, target);
  if (!path || !OnTestableDrive(ctx, *path)) return false;
  if (!platform::ExtractFileExt(*path).empty()) return !ctx.files().FileExists(*path);
  return !ctx.files().DirectoryExists(*path);
}

void TestShortcut(CheckContext& ctx, const std::string& path, const std::string& name) {
  const std::string target = ctx.files().ShortcutTarget(path).value_or("");
  if (target.empty() || !OnTestableDrive(ctx, target)) return;
  if (!TargetIsMissing(ctx, target)) return;

  ProblemRecord* rec = ctx.Record(path, target);
  if (!rec) return;
  rec->KeyName = path;
  rec->Title = "The shortcut " + name + " in the folder " + path + " linked to a missing target.";
  rec->Description = "Invalid Shortcut";
}

void WalkFolder(CheckContext& ctx, const std::string& folder) {
  // "C:" alone would name the drive's current folder; the walk starts at its root.
  const std::string listed = folder.size() == 2 ? folder + "\\" : folder;
  // Names and attributes are all the walk needs, and most entries are plain
  // files, so an entry's path is only built when it is used.
  std::string path;
  ctx.files().ForEachEntryBrief(listed, [&](const platform::DirEntry& entry) {
    if (ctx.Stopped()) return false;
    // Recently-used lists hold links to whatever was opened once; they are
    // not the user's shortcuts. The folders above passed this test already,
    // so the entry's own name decides.
    if (app::ContainsText(entry.name, "RECENT")) return true;
    const bool is_link = entry.name.ends_with(".lnk");
    const bool counted = IsCounted(entry.attributes);
    const bool show = counted && ctx.progress.CountWalkedKey();
    if (show || is_link || (counted && entry.is_directory()))
      path.assign(folder).append("\\").append(entry.name);
    if (counted) {
      if (show) ctx.progress.Show(path);
      ctx.progress.Tick();
      if (entry.is_directory()) WalkFolder(ctx, path);
    }
    if (is_link) TestShortcut(ctx, path, entry.name);
    return !ctx.Stopped();
  });
}

}  // namespace

void ScanShortcuts(CheckContext& ctx) {
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    if (ctx.Stopped()) return;
    if (ctx.machine.system.GetDriveType(letter) == platform::DriveType::Fixed)
      WalkFolder(ctx, std::string(1, letter) + ":");
  }
}

ChangeStep RepairShortcuts(const ProblemRecord& record) {
  ChangeStep step;
  step.name = record.KeyPath;
  step.kind = ChangeKind::DeleteFile;
  step.file = record.KeyName;
  return step;
}

}  // namespace corvane::regclean
