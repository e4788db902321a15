#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "app/program_files.h"
#include "changes/reg_backup.h"
#include "regclean/test_machine.h"

namespace corvane::regclean {
namespace {

// A backup that cannot be written whole leaves no file under a backup's name,
// never touches the backup already there, and says what stopped it.
TEST(BackupWrite, AFailedWriteLeavesNoFileAndNamesTheCause) {
  const struct Case {
    const char* name;
    // Sets the fault up; false when this host cannot.
    std::function<bool(test::TestMachine&, const std::string& folder)> fault;
    const char* says;
  } cases[] = {
      {"the disk fills up part-way",
       [](test::TestMachine& tm, const std::string&) {
         tm.files().SetFreeSpace('C', 300);
         return true;
       },
       "the disk is full"},
      {"the backup folder is refused",
       [](test::TestMachine& tm, const std::string& folder) {
         tm.files().DenyAccess(folder);
         return true;
       },
       "access denied"},
      // Root writes into any folder, so only another user sees a read-only one.
      {"the backup folder is read-only on the host",
       [](test::TestMachine& tm, const std::string& folder) {
         if (geteuid() == 0) return false;
         std::filesystem::permissions(*tm.files().ToHost(folder),
                                      std::filesystem::perms::owner_write,
                                      std::filesystem::perm_options::remove);
         return true;
       },
       "access denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestMachine tm;
    platform::FileSystem& files = tm.machine().files;
    const std::string folder =
        app::BesideProgram(tm.machine().system, changes::kRepairBackupFolder);
    ASSERT_TRUE(changes::EnsureFolder(files, folder).ok());
    // The backup this second already has: the new one would go beside it.
    const std::string old_file =
        platform::JoinPath(folder, "_" + tm.machine().clock.Now().ToFileStamp() + ".reg");
    ASSERT_TRUE(files.WriteText(old_file, "old backup").ok());
    if (!c.fault(tm, folder)) {
      std::cout << "note: case \"" << c.name << "\" skipped, this host cannot stage it\n";
      continue;
    }

    const auto result =
        changes::WriteBackupFile(tm.machine(), {.prefix = "_"}, std::vector<uint8_t>(1000, 'x'));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.file.empty());
    EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;

    tm.files().SetDiskFull('C', false);
    tm.files().DenyAccess(folder, false);
    std::filesystem::permissions(*tm.files().ToHost(folder), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    std::vector<std::string> names;
    for (const auto& e : files.List(folder)) names.push_back(e.name);
    EXPECT_EQ(names, std::vector<std::string>{platform::ExtractFileName(old_file)});
    auto kept = files.ReadFile(old_file);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(std::string(kept->begin(), kept->end()), "old backup");
  }
}

}  // namespace
}  // namespace corvane::regclean
