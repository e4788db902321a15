#include "regclean/first_backup.h"

#include <gtest/gtest.h>

#include "app/settings.h"
#include "regclean/test_machine.h"

namespace corvane::regclean {
namespace {

using core::RootKey;

TEST(FullExport, WritesTheWholeRegistryAndImportsBack) {
  test::TestMachine tm;
  tm.Key(RootKey::CurrentUser, "Software\\Vendor").String("Name", "\xE4\xB8\xAD").Dword("n", 7);
  tm.Key(RootKey::LocalMachine, "SOFTWARE\\Classes\\.abc").String("", "abcfile");
  const auto before = tm.Snapshot();
  core::NullProgress progress;
  const std::string file = changes::NewFullBackupFile(tm.machine());
  EXPECT_NE(file.find("\\FullBackup\\Backup_"), std::string::npos);
  const auto result = changes::ExportFullRegistry(tm.machine(), file, progress);
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.size, tm.machine().files.FileSize(file).value_or(0));

  // Emptying the registry and importing the export restores every key.
  tm.machine().registry.DeleteKeyTree(RootKey::CurrentUser, "Software\\Vendor");
  tm.machine().registry.DeleteKeyTree(RootKey::LocalMachine, "SOFTWARE\\Classes\\.abc");
  tm.Import(*tm.machine().files.ReadFile(file));
  EXPECT_EQ(tm.Snapshot(), before);
}

TEST(FullExport, AFailedWriteIsReportedAndTheOfferStaysDue) {
  test::TestMachine tm;
  tm.files().SetDiskFull('C');
  FirstBackupDialogModel dialog;
  EXPECT_EQ(dialog.button_picture(), "BackupNow");
  core::NullProgress progress;
  EXPECT_FALSE(dialog.Press([&] {
    return changes::ExportFullRegistry(tm.machine(), changes::NewFullBackupFile(tm.machine()),
                                       progress);
  }));
  EXPECT_FALSE(dialog.result().ok());
  EXPECT_NE(dialog.message().find("could not be created"), std::string::npos);
  EXPECT_FALSE(dialog.MarkOfferDone());
  EXPECT_EQ(dialog.button_picture(), "OK");
  EXPECT_TRUE(dialog.Press({}));  // the second press closes
}

// The disk fills up after the first megabyte went out: the cut-off file
// would look like a backup that cannot bring the registry back.
TEST(FullExport, ADiskThatFillsUpLeavesNoCutOffFile) {
  test::TestMachine tm;
  const std::string filler(1000, 'x');
  for (int i = 0; i < 2000; ++i)
    tm.Key(RootKey::LocalMachine, "SOFTWARE\\Filler\\K" + std::to_string(i)).String("v", filler);
  struct FillsUp final : core::ProgressSink {
    platform::sim::SimFileSystem& files;
    int ticks = 0;
    explicit FillsUp(platform::sim::SimFileSystem& f) : files(f) {}
    void Tick() override {
      if (++ticks == 1500) files.SetDiskFull('C');
    }
  } progress(tm.files());
  const std::string file = changes::NewFullBackupFile(tm.machine());
  const auto result = changes::ExportFullRegistry(tm.machine(), file, progress);
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.error.find("could not be written"), std::string::npos) << result.error;
  EXPECT_FALSE(tm.machine().files.Exists(file));
}

TEST(FullExport, SuccessfulOfferIsMarkedInTheSettings) {
  test::TestMachine tm;
  auto settings = app::LoadSettings(tm.machine().registry, app::AppConfig{});
  EXPECT_TRUE(settings.first_backup_due);
  FirstBackupDialogModel dialog;
  core::NullProgress progress;
  dialog.Press([&] {
    return changes::ExportFullRegistry(tm.machine(), changes::NewFullBackupFile(tm.machine()),
                                       progress);
  });
  EXPECT_EQ(dialog.message(), "Registry backup was successfully created!");
  ASSERT_TRUE(dialog.MarkOfferDone());
  ASSERT_TRUE(MarkFirstBackupOffered(tm.machine().registry).ok());
  EXPECT_FALSE(app::LoadSettings(tm.machine().registry, app::AppConfig{}).first_backup_due);
  EXPECT_EQ(FirstBackupDialogModel::Title(), "Corvane 5.0 - Create Full Registry Backup");
}

}  // namespace
}  // namespace corvane::regclean
