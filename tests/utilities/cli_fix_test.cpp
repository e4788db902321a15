// corvane-cli browser-repair and error-fix on a machine folder.
#include <gtest/gtest.h>

#include <fstream>

#include "headless/machine_folder_fixture.h"

namespace corvane::headless {
namespace {

using core::RawValue;
using core::RootKey;

constexpr const char* kTyped = "Software\\Microsoft\\Internet Explorer\\TypedUrls";
constexpr const char* kSystem = "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";

// Each test works on its own machine folder, which every CLI run loads and saves. Load() re-reads
// the folder to see what a run left behind.
class CliFix : public test::MachineFolderTest {
 protected:
  CliFix() : MachineFolderTest("cli-fix") {}
  void SetUp() override {
    MachineFolderTest::SetUp();
    // Plants a typed URL and DisableTaskMgr = 1 and saves them, because the CLI reads the saved
    // registry, not this in-memory copy.
    auto m = Load();
    m->Key(RootKey::CurrentUser, kTyped).String("url1", "http://a");
    m->Key(RootKey::CurrentUser, kSystem).Dword("DisableTaskMgr", 1);
    std::string error;
    ASSERT_TRUE(m->SaveRegistry(error)) << error;
    std::filesystem::create_directories(dir_ / "program");
    // The list holds three lines. The first deletes DisableTaskMgr (op 2). The second has integer
    // data "many" that cannot be parsed. The third is not in the fix form and is reported as a
    // malformed line.
    std::ofstream(dir_ / "program" / "errorlist.txt")
        << "Task Manager is disabled)HKEY_CURRENT_USER\\" << kSystem
        << "||DisableTaskMgr#$2@0##Lets Task Manager start again.\n"
        << "Bad number)HKEY_CURRENT_USER\\" << kSystem << "||X#many$1@0##d\n"
        << "not a fix line\n";
  }
};

TEST_F(CliFix, BrowserRepairListsAndRunsWithABackup) {
  // The JSON list gives each row's number and name.
  auto [code, out] = Run({"browser-repair", "list", "--json"});
  EXPECT_EQ(code, 0);
  EXPECT_NE(out.find("{\"row\":12,\"name\":\"Delete IE Typed URL History\"}"), std::string::npos)
      << out;
  // Exit code 2 marks a refused run: either --yes is missing or the row number is past the 13 rows
  // of the table.
  EXPECT_EQ(Run({"browser-repair", "run", "12"}).first, 2);  // no --yes
  EXPECT_EQ(Run({"browser-repair", "run", "14", "--yes"}).first, 2);

  std::tie(code, out) = Run({"browser-repair", "run", "12", "--yes"});
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find("Backup written: "), std::string::npos) << out;
  EXPECT_NE(out.find("12 Delete IE Typed URL History: Completed"), std::string::npos) << out;
  // Reloads the folder so the check sees the registry the CLI saved.
  auto m = Load();
  EXPECT_TRUE(m->registry().OpenRead(RootKey::CurrentUser, kTyped)->ValueNames().empty());
  // The backup list names the tool that wrote each backup.
  std::tie(code, out) = Run({"backups", "list"});
  EXPECT_NE(out.find("Browser Repair"), std::string::npos) << out;
}

TEST_F(CliFix, TheBackupsRestoreUndoesARun) {
  auto [code, out] = Run({"error-fix", "run", "1", "--yes"});
  ASSERT_EQ(code, 0) << out;
  const std::string marker = "backed up first to:\n";
  // The backup path follows the marker on a line of its own. The substring length is the distance
  // from the end of the marker to the next newline.
  const size_t at = out.find(marker);
  ASSERT_NE(at, std::string::npos) << out;
  const std::string file =
      out.substr(at + marker.size(), out.find('\n', at + marker.size()) - at - marker.size());
  EXPECT_FALSE(
      Load()->registry().OpenRead(RootKey::CurrentUser, kSystem)->ValueExists("DisableTaskMgr"));

  // Restoring imports that file, which brings DisableTaskMgr back as DWORD 1.
  std::tie(code, out) = Run({"backups", "restore", file, "--yes"});
  EXPECT_EQ(code, 0) << out;
  EXPECT_EQ(Load()->registry().OpenRead(RootKey::CurrentUser, kSystem)->Read("DisableTaskMgr"),
            RawValue::Dword(1));
}

TEST_F(CliFix, ErrorFixListsAndRunsByTitleOrNumber) {
  auto [code, out] = Run({"error-fix", "list"});
  EXPECT_EQ(code, 0);
  // Rows from errorlist.txt come first, then the built-in rows. With two good lines in the file,
  // the last built-in row lands at number 6, listed as info only.
  EXPECT_NE(out.find("1 | fix | Task Manager is disabled\n"), std::string::npos) << out;
  EXPECT_NE(out.find("6 | info | Unable to update Windows online\n"), std::string::npos) << out;
  EXPECT_NE(out.find("1 line(s) of errorlist.txt"), std::string::npos) << out;

  // One run names one error by its title, case-insensitively, and another by its row number.
  std::tie(code, out) = Run({"error-fix", "run", "task manager is disabled", "2", "--yes"});
  // Exit code 1 means some error failed. The value "X" from the bad line must not be written at
  // all.
  EXPECT_EQ(code, 1) << out;  // the bad number fails its own error
  EXPECT_NE(out.find("Repaired:\n- Task Manager is disabled"), std::string::npos) << out;
  EXPECT_NE(out.find("Bad number: the value \"X\""), std::string::npos) << out;
  auto m = Load();
  auto key = m->registry().OpenRead(RootKey::CurrentUser, kSystem);
  EXPECT_FALSE(key->ValueExists("DisableTaskMgr"));
  EXPECT_FALSE(key->ValueExists("X"));
  // An unknown title is refused with exit code 2.
  EXPECT_EQ(Run({"error-fix", "run", "No such error", "--yes"}).first, 2);
}

}  // namespace
}  // namespace corvane::headless
