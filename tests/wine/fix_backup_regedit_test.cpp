// The repair tools' backup on the real registry: the Registry Editor's own
// silent import of it puts back exactly what the steps changed.
#include <gtest/gtest.h>

#include <map>

#include "app/program_files.h"
#include "changes/backup_run.h"
#include "core/text.h"
#include "wine/wine_test_env.h"

namespace corvane::changes {
namespace {

using changes::ChangeKind;
using changes::ChangeStep;
using core::RawValue;
using core::RootKey;
using wine_tests::Live;
using wine_tests::ScratchKey;

using Snap = std::map<std::string, std::map<std::string, RawValue>>;

void SnapTree(const std::string& path, Snap& snap) {
  auto key = Live().registry().OpenRead(RootKey::CurrentUser, path);
  if (!key) return;
  auto& values = snap[core::LowerCase(path)];
  for (const auto& name : key->ValueNames())
    if (auto v = key->Read(name)) values[name] = *v;
  for (const auto& sub : key->SubkeyNames()) SnapTree(path + "\\" + sub, snap);
}

Snap Snapshot(const std::string& path) {
  Snap snap;
  SnapTree(path, snap);
  return snap;
}

TEST(WineFixBackup, RegeditImportOfTheBackupUndoesTheSteps) {
  ScratchKey scratch;
  const std::string p = scratch.path();
  {
    auto key = Live().registry().OpenWrite(RootKey::CurrentUser, p, true);
    ASSERT_TRUE(key->Write("NoRun", RawValue::Dword(1)).ok());
    ASSERT_TRUE(key->Write("Title", RawValue::String("Hijacked \xC3\x9C")).ok());
    ASSERT_TRUE(key->Write("Blob", RawValue::Binary({0, 1, 0xFF})).ok());
    auto tree = Live().registry().OpenWrite(RootKey::CurrentUser, p + "\\Ext\\{A}\\Deep", true);
    ASSERT_TRUE(tree->Write("Icon", RawValue::ExpandString("%SystemRoot%\\x.ico")).ok());
    ASSERT_TRUE(tree->Write("List", RawValue::MultiString({"a", "b"})).ok());
  }
  const Snap before = Snapshot(p);

  const std::vector<ChangeStep> steps = {
      {.kind = ChangeKind::SetValue,
       .name = "set",
       .root = RootKey::CurrentUser,
       .path = p,
       .value_name = "NoRun",
       .value = RawValue::Dword(0),
       .create_key = true},
      {.kind = ChangeKind::SetValue,
       .name = "add",
       .root = RootKey::CurrentUser,
       .path = p,
       .value_name = "Added",
       .value = RawValue::String("x"),
       .create_key = true},
      {.kind = ChangeKind::DeleteValue,
       .name = "delete",
       .root = RootKey::CurrentUser,
       .path = p,
       .value_name = "Title"},
      {.kind = ChangeKind::DeleteKeyTree,
       .name = "tree",
       .root = RootKey::CurrentUser,
       .path = p + "\\Ext\\{A}"},
      {.kind = ChangeKind::SetValue,
       .name = "create",
       .root = RootKey::CurrentUser,
       .path = p + "\\New\\Deeper",
       .value_name = "V",
       .value = RawValue::Dword(3),
       .create_key = true},
  };
  const std::string folder = app::BesideProgram(Live().system(), changes::kRepairBackupFolder);
  const bool had_folder = Live().files().Exists(folder);
  const changes::BackedUpRun run = changes::PerformWithBackup(
      Live().machine(), changes::RepairBackupOptions(changes::kErrorFixBackupPrefix), steps);
  const changes::StepsBackup& backup = run.backup;
  ASSERT_TRUE(backup.ok) << backup.error;
  for (size_t i = 0; i < steps.size(); ++i)
    ASSERT_TRUE(run.outcomes[i].succeeded()) << steps[i].name;
  ASSERT_NE(Snapshot(p), before);

  const auto imported = Live().processes().Start("regedit.exe /s \"" + backup.file + "\"",
                                                 platform::ShowWindow::Hidden, true);
  EXPECT_TRUE(imported.status.ok());
  EXPECT_EQ(Snapshot(p), before);

  Live().files().DeleteFile(backup.file);
  if (!had_folder) Live().files().DeleteTree(folder);
}

}  // namespace
}  // namespace corvane::changes
