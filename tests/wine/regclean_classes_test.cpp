// The class-registration sections (ActiveX/COM, file extensions, file
// associations) end to end on Wine's real registry, where HKEY_CLASSES_ROOT
// shows the machine's and the user's classes together: faults planted on
// either side are found, repaired behind a backup, and regedit /s of that
// backup brings them back.
#include <gtest/gtest.h>

#include <set>

#include "app/program_files.h"
#include "core/scan_state.h"
#include "regclean/repair_pipeline.h"
#include "regclean/scan_driver.h"
#include "wine/wine_test_env.h"

namespace corvane::regclean {
namespace {

using core::RootKey;
using wine_tests::Live;

constexpr char kMachineClasses[] = "SOFTWARE\\Classes";
constexpr char kUserClasses[] = "Software\\Classes";
constexpr char kFileExts[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts";

struct Planted {
  RootKey root;
  std::string path;
};

class ClassesOnWine : public ::testing::Test {
 protected:
  void TearDown() override {
    auto& reg = Live().registry();
    // A key restored through HKEY_CLASSES_ROOT may land on the other side
    // of the merged view, so those are deleted until none shows.
    for (const auto& p : planted_)
      for (int i = 0; i < 3 && reg.KeyExists(p.root, p.path); ++i)
        reg.DeleteKeyTree(p.root, p.path);
    auto& fs = Live().files();
    const std::string dir = Live().system().ProgramDirectory();
    if (!backup_.empty()) fs.DeleteFile(backup_);
    fs.RemoveDirectory(platform::JoinPath(dir, changes::kRepairBackupFolder));
    fs.DeleteFile(platform::JoinPath(dir, app::kScanResultFile));
  }

  // Creates root\path (and, with a value, its default value); the top key
  // given is removed after the test.
  void Plant(RootKey root, const std::string& top, const std::string& below = "",
             const char* default_value = nullptr) {
    planted_.push_back({root, top});
    auto key = Live().registry().OpenWrite(root, below.empty() ? top : top + "\\" + below, true);
    ASSERT_TRUE(key) << top << "\\" << below;
    if (default_value) {
      ASSERT_TRUE(key->WriteString("", default_value).ok());
    }
  }

  bool Exists(RootKey root, const std::string& path) {
    return Live().registry().KeyExists(root, path);
  }

  std::vector<Planted> planted_;
  std::string backup_;
};

TEST_F(ClassesOnWine, MachineAndUserClassesAreScannedRepairedAndRestored) {
  const std::string tag = wine_tests::UniqueName("corvane");
  const std::string clsid = "{" + tag + "-0000-0000-0000-000000000001}";
  const std::string library = "{" + tag + "-0000-0000-0000-0000000000FF}";
  const std::string machine_ext = "." + tag + "m";
  const std::string user_ext = "." + tag + "u";
  const std::string user_class = tag + "shell";
  const std::string m = std::string(kMachineClasses) + "\\";
  const std::string u = std::string(kUserClasses) + "\\";

  planted_.push_back({RootKey::ClassesRoot, machine_ext});
  planted_.push_back({RootKey::ClassesRoot, user_ext});

  // Section 1: a class naming an unregistered type library.
  Plant(RootKey::LocalMachine, m + "CLSID\\" + clsid, "TypeLib", library.c_str());
  // Section 4 and 7: an extension of the machine with an empty default value.
  Plant(RootKey::LocalMachine, m + machine_ext, "", "");
  // Section 7: an empty extension key of the user's, and a verbless shell key.
  Plant(RootKey::CurrentUser, u + user_ext);
  Plant(RootKey::CurrentUser, u + user_class, "shell");
  // Section 4: an "Open With" entry naming an unknown program.
  Plant(RootKey::CurrentUser, std::string(kFileExts) + "\\" + user_ext, "OpenWithList");
  {
    auto list = Live().registry().OpenWrite(
        RootKey::CurrentUser, std::string(kFileExts) + "\\" + user_ext + "\\OpenWithList", false);
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->WriteString("a", tag + ".exe").ok());
  }

  // Windows shows the user's classes through HKEY_CLASSES_ROOT; Wine (8.0)
  // does not, and there the user's extension key is neither seen nor touched.
  const bool merged = Exists(RootKey::ClassesRoot, user_ext);
  if (!wine_tests::RunningOnWine()) {
    EXPECT_TRUE(merged);
  }

  core::ScanState state;
  ScanDriver driver(Live().machine(), state, {});
  driver.set_save_selection(false);
  driver.SetAllSelected(false);
  for (int section : {1, 4, 7}) driver.SetSelected(section, true);
  core::NullProgress progress;
  driver.ScanNow(progress);

  // Only our records are repaired; whatever else the prefix has stays.
  std::multiset<std::string> found;
  for (int section : {1, 4, 7}) {
    for (auto& item : driver.contents().Section(section)) {
      ProblemRecord& c = item.Content;
      const bool ours = c.KeyPath.find(tag) != std::string::npos;
      c.Selected = ours;
      if (ours)
        found.insert(std::to_string(section) + " " + c.KeyPath + " " +
                     std::string(app::RepairKindText(c.RepairAction)));
    }
  }
  std::multiset<std::string> expected = {
      "1 HKEY_CLASSES_ROOT\\CLSID\\" + clsid + "\\TypeLib ",
      "4 HKEY_CLASSES_ROOT\\" + machine_ext + " ",
      "4 HKEY_CURRENT_USER\\" + std::string(kFileExts) + "\\" + user_ext + "\\OpenWithList ",
      "7 HKEY_CLASSES_ROOT\\" + machine_ext + " delkey",
      "7 HKEY_CURRENT_USER\\Software\\Classes\\" + user_class + "\\shell deluser",
  };
  if (merged) expected.insert("7 HKEY_CLASSES_ROOT\\" + user_ext + " delkey");
  EXPECT_EQ(found, expected);

  RepairPipeline pipeline(Live().machine(), state, driver.contents(), driver.outcomes());
  const auto& backup = pipeline.Backup(true);
  ASSERT_TRUE(backup.ok) << backup.error;
  ASSERT_FALSE(backup.file.empty());
  backup_ = backup.file;
  pipeline.Repair(progress);
  ASSERT_EQ(driver.outcomes().Count(), static_cast<int>(expected.size()));
  for (const auto& row : driver.outcomes())
    EXPECT_EQ(row.Content.Status, "Repaired Successfully") << row.Content.Name;

  EXPECT_FALSE(Exists(RootKey::ClassesRoot, "CLSID\\" + clsid + "\\TypeLib"));
  EXPECT_TRUE(Exists(RootKey::ClassesRoot, "CLSID\\" + clsid));
  EXPECT_FALSE(Exists(RootKey::ClassesRoot, machine_ext));
  EXPECT_FALSE(Exists(RootKey::LocalMachine, m + machine_ext));
  // The user's key is gone from both the merged view and its own place.
  EXPECT_FALSE(Exists(RootKey::ClassesRoot, user_ext));
  EXPECT_EQ(Exists(RootKey::CurrentUser, u + user_ext), !merged);
  EXPECT_FALSE(Exists(RootKey::CurrentUser, u + user_class + "\\shell"));
  EXPECT_TRUE(Exists(RootKey::CurrentUser, u + user_class));
  auto list = Live().registry().OpenRead(
      RootKey::CurrentUser, std::string(kFileExts) + "\\" + user_ext + "\\OpenWithList");
  ASSERT_TRUE(list);
  EXPECT_FALSE(list->ValueExists("a"));

  const auto result = Live().processes().Start("regedit.exe /s \"" + backup.file + "\"",
                                               platform::ShowWindow::Hidden, true);
  ASSERT_TRUE(result.status.ok());
  auto typelib = Live().registry().OpenRead(RootKey::ClassesRoot, "CLSID\\" + clsid + "\\TypeLib");
  ASSERT_TRUE(typelib);
  EXPECT_EQ(typelib->ReadString(""), library);
  EXPECT_TRUE(Exists(RootKey::ClassesRoot, machine_ext));
  EXPECT_EQ(Exists(RootKey::ClassesRoot, user_ext), merged);
  EXPECT_TRUE(Exists(RootKey::CurrentUser, u + user_class + "\\shell"));
  list = Live().registry().OpenRead(RootKey::CurrentUser,
                                    std::string(kFileExts) + "\\" + user_ext + "\\OpenWithList");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->ReadString("a"), tag + ".exe");
}

}  // namespace
}  // namespace corvane::regclean
