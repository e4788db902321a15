// Registry backups restored on the real registry, and System Restore as this
// machine has it (Wine has none).
#include <gtest/gtest.h>

#include "backup/backup_actions.h"
#include "backup/backup_files.h"
#include "backup/restore_point_model.h"
#include "formats/reg_file.h"
#include "wine/wine_test_env.h"

namespace corvane::backup {
namespace {

using core::RawValue;
using core::RootKey;
using wine_tests::Live;
using wine_tests::RunningOnWine;
using wine_tests::ScratchDir;
using wine_tests::ScratchKey;

struct NamedValue {
  std::string name;
  RawValue value;
};

const std::vector<NamedValue>& Values() {
  static const std::vector<NamedValue> values = {
      {"", RawValue::String("the default")},
      {"path", RawValue::String("C:\\Program Files\\App\\app.exe")},
      {"unicode \xC3\x9C", RawValue::String("\xE4\xB8\xAD\xE6\x96\x87 \xE2\x82\xAC")},
      {"expand", RawValue::ExpandString("%SystemRoot%\\system32\\x.dll")},
      {"multi", RawValue::MultiString({"one", "two"})},
      {"dword", RawValue::Dword(0xDEADBEEF)},
      {"qword", RawValue::Qword(0x0102030405060708ull)},
      {"binary", RawValue::Binary({0x00, 0xFF, 0x10, 0x80})},
  };
  return values;
}

void Plant(const std::string& path) {
  for (const char* sub : {"", "\\sub", "\\sub\\deeper"}) {
    auto key = Live().registry().OpenWrite(RootKey::CurrentUser, path + sub, true);
    ASSERT_TRUE(key);
    for (const auto& v : Values()) ASSERT_TRUE(key->Write(v.name, v.value).ok());
  }
}

void ExpectPlanted(const std::string& path) {
  for (const char* sub : {"", "\\sub", "\\sub\\deeper"}) {
    auto key = Live().registry().OpenRead(RootKey::CurrentUser, path + sub);
    ASSERT_TRUE(key) << sub;
    for (const auto& v : Values()) EXPECT_EQ(key->Read(v.name), v.value) << sub << " " << v.name;
  }
}

// The restore log beside the program is the test's to remove when it made it.
class RestoreLogGuard {
 public:
  RestoreLogGuard()
      : path_(Live().system().ProgramDirectory() + "\\" + std::string(kRestoreLogFile)),
        existed_(Live().files().Exists(path_)) {}
  ~RestoreLogGuard() {
    if (!existed_) Live().files().DeleteFile(path_);
  }

 private:
  std::string path_;
  bool existed_;
};

TEST(WineBackupRestore, ARegeditExportOfAPlantedTreeIsRestoredExactly) {
  ScratchKey scratch;
  ScratchDir dir;
  RestoreLogGuard log;
  Plant(scratch.path());
  const std::string file = dir / "_20240301_080000.reg";
  const auto exported = Live().processes().Start(
      "regedit.exe /e \"" + file + "\" \"HKEY_CURRENT_USER\\" + scratch.path() + "\"",
      platform::ShowWindow::Hidden, true);
  ASSERT_TRUE(exported.status.ok());
  ASSERT_TRUE(Live().files().FileExists(file));

  ASSERT_TRUE(Live().registry().DeleteKeyTree(RootKey::CurrentUser, scratch.path()).ok());
  core::NullProgress progress;
  const auto outcome = RestoreBackup(Live().machine(), file, progress);
  EXPECT_TRUE(outcome.ok) << outcome.message;
  EXPECT_EQ(outcome.import.keys, 3u);
  ExpectPlanted(scratch.path());
}

TEST(WineBackupRestore, OurOwnBackupTextIsRestoredExactlyAndARefusedKeyIsCounted) {
  ScratchKey scratch;
  ScratchDir dir;
  RestoreLogGuard log;
  Plant(scratch.path());
  // What the repair backup and the full backup write: our writer's text.
  std::vector<uint8_t> text;
  formats::RegWriter writer(
      formats::RegFileVersion::Regedit5,
      [&text](const uint8_t* data, size_t size) { text.insert(text.end(), data, data + size); });
  for (const char* sub : {"", "\\sub", "\\sub\\deeper"}) {
    writer.Key(RootKey::CurrentUser, scratch.path() + sub);
    for (const auto& v : Values()) writer.Value(v.name, v.value);
  }
  // A key below a root that refuses new keys: HKEY_USERS takes none.
  writer.Key(RootKey::Users, "CorvaneNoSuchUser");
  writer.Value("v", RawValue::String("x"));
  writer.Finish();
  const std::string file = dir / "_20240301_080001.reg";
  ASSERT_TRUE(Live().files().WriteFile(file, text).ok());

  ASSERT_TRUE(Live().registry().DeleteKeyTree(RootKey::CurrentUser, scratch.path()).ok());
  core::NullProgress progress;
  const auto outcome = RestoreBackup(Live().machine(), file, progress);
  ExpectPlanted(scratch.path());
  if (Live().registry().KeyExists(RootKey::Users, "CorvaneNoSuchUser")) {
    // Wine lets a key be made there: then it is all in place.
    Live().registry().DeleteKeyTree(RootKey::Users, "CorvaneNoSuchUser");
    EXPECT_TRUE(outcome.ok) << outcome.message;
    return;
  }
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.import.missing_keys, 1u);
  EXPECT_EQ(outcome.import.missing_values, 1u);
  EXPECT_NE(outcome.message.find("1 of 4 keys and 1 of 25 values"), std::string::npos)
      << outcome.message;
}

TEST(WineSystemRestore, WithoutTheClassEveryCallSaysNotSupported) {
  if (!RunningOnWine()) GTEST_SKIP() << "Windows has System Restore";
  auto& points = Live().restore_points();
  std::vector<platform::RestorePoint> list;
  EXPECT_EQ(points.List(list).error, platform::kErrorNotSupported);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(points.Create("Corvane test").status.error, platform::kErrorNotSupported);
  EXPECT_EQ(points.Restore(1).status.error, platform::kErrorNotSupported);
  EXPECT_EQ(points.Remove(1).status.error, platform::kErrorNotSupported);
  // The window's and the command line's words for it.
  std::vector<RestorePointRow> rows;
  EXPECT_EQ(LoadRestorePointRows(points, Live().clock(), rows).error, platform::kErrorNotSupported);
  EXPECT_EQ(CreateRestorePoint(points, "x").message, kNotAvailableText);
  EXPECT_EQ(RemoveRestorePoint(points, Live().system().Version(), "1").message, kNotAvailableText);
}

}  // namespace
}  // namespace corvane::backup
