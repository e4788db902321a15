// The startup and uninstall managers on the real registry and file system:
// planted entries are listed and acted on, and an uninstaller is started.
#include <gtest/gtest.h>

#include "managers/startup_manager.h"
#include "managers/uninstall_actions.h"
#include "managers/uninstall_list.h"
#include "wine/wine_test_env.h"

namespace corvane::managers {
namespace {

using core::RawValue;
using core::RootKey;
using wine_tests::Live;
using wine_tests::ScratchDir;
using wine_tests::UniqueName;

// Run and Uninstall are used under HKCU and HKLM below.
constexpr const char* kRun = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* kUninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// The Startup Manager's files beside the program are the test's to remove
// when it made them.
class StartupFilesGuard {
 public:
  // Records whether RepairBackup existed before the test, so cleanup never removes a folder it
  // found.
  StartupFilesGuard()
      : folder_(Live().system().ProgramDirectory() + "\\RepairBackup"),
        existed_(Live().files().Exists(folder_)) {}
  ~StartupFilesGuard() {
    if (!existed_) wine_tests::RemoveTree(Live().files(), folder_);
  }

 private:
  std::string folder_;
  bool existed_;
};

// Deletes a value when the test ends, whatever happened.
struct ValueGuard {
  RootKey root;
  std::string path, name;
  // Tests set Force32 for a value written through the 32-bit view, so the delete happens in that
  // same view.
  platform::RegView view = platform::RegView::Default;
  ~ValueGuard() {
    if (auto key = Live().registry().Open(root, path, platform::KeyAccess::ReadWrite, false, view))
      key->DeleteValue(name);
  }
};

// The pointer points into rows and is only good until that vector is replaced by another List().
const StartupRow* FindRow(const std::vector<StartupRow>& rows, const std::string& name) {
  for (const auto& row : rows)
    if (row.name == name) return &row;
  return nullptr;
}

TEST(WineStartupManager, PlantedRunEntriesAreListedDisabledAndEnabled) {
  StartupFilesGuard files;
  const std::string user_name = UniqueName("CorvaneStartup");
  const std::string wow_name = UniqueName("CorvaneStartup32");
  ValueGuard user{RootKey::CurrentUser, kRun, user_name};
  ValueGuard wow{RootKey::LocalMachine, kRun, wow_name, platform::RegView::Force32};
  // An expand string is kept unexpanded, which is why row->path below still shows %SystemRoot%.
  const RawValue data = RawValue::ExpandString("%SystemRoot%\\system32\\notepad.exe /a");
  ASSERT_TRUE(
      Live().registry().OpenWrite(RootKey::CurrentUser, kRun, true)->Write(user_name, data).ok());
  // The 32-bit registry view only differs on 64-bit Windows, so the WOW entry is planted and
  // checked only there.
  const bool wide = Live().system().Is64BitWindows();
  if (wide) {
    // Written through the 32-bit view, as a 32-bit program's installer does.
    auto key = Live().registry().Open(RootKey::LocalMachine, kRun, platform::KeyAccess::ReadWrite,
                                      true, platform::RegView::Force32);
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->WriteString(wow_name, "C:\\old\\old32.exe").ok());
  }

  StartupManager manager(Live().machine());
  ASSERT_TRUE(manager.Prepare().ok());
  const std::string cwd = Live().system().CurrentDirectory();
  auto rows = manager.List();
  // Listing must leave the process's current directory as it was.
  EXPECT_EQ(Live().system().CurrentDirectory(), cwd);
  const StartupRow* row = FindRow(rows, user_name);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->location, "HKEY_CURRENT_USER\\" + std::string(kRun));
  EXPECT_EQ(row->path, "%SystemRoot%\\system32\\notepad.exe /a");
  if (wide) {
    const StartupRow* old = FindRow(rows, wow_name);
    ASSERT_TRUE(old);
    // A value written through the 32-bit view is reported under WOW6432Node.
    EXPECT_EQ(old->location,
              "HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Run");
    // Disabled and enabled in its own view.
    ASSERT_TRUE(manager.Disable({*old})[0].done);
    auto key32 = Live().registry().Open(RootKey::LocalMachine, kRun, platform::KeyAccess::Read,
                                        false, platform::RegView::Force32);
    // key32 is opened read-only once and is read again after Enable to see the value come back.
    EXPECT_FALSE(key32->ValueExists(wow_name));
    rows = manager.List();
    const StartupRow* disabled = FindRow(rows, wow_name);
    ASSERT_TRUE(disabled);
    EXPECT_EQ(StatusText(*disabled), kStatusDisable);
    ASSERT_TRUE(manager.Enable({*disabled})[0].done);
    EXPECT_EQ(key32->ReadString(wow_name), "C:\\old\\old32.exe");
    rows = manager.List();
    // rows was just replaced, so row still points into the old vector and must be looked up again
    // before the Disable below.
    row = FindRow(rows, user_name);
  }

  ASSERT_TRUE(manager.Disable({*row})[0].done);
  EXPECT_FALSE(Live().registry().OpenRead(RootKey::CurrentUser, kRun)->ValueExists(user_name));
  rows = manager.List();
  const StartupRow* disabled = FindRow(rows, user_name);
  ASSERT_TRUE(disabled);
  ASSERT_TRUE(manager.Enable({*disabled})[0].done);
  // Comparing the RawValue checks that the value's expand-string type came back along with its
  // text.
  EXPECT_EQ(Live().registry().OpenRead(RootKey::CurrentUser, kRun)->Read(user_name), data);
}

// A small console program of the system that ends at once, as the stand-in
// for an uninstaller.
std::string SystemProgram() {
  // Names are tried in order, and the first one found in the system directory is used.
  for (const char* name : {"hostname.exe", "whoami.exe", "find.exe"}) {
    const std::string path = Live().system().SystemDirectory() + "\\" + name;
    if (Live().files().FileExists(path)) return path;
  }
  return {};
}

TEST(WineUninstallManager, PlantedProgramListedStartedRemovedAndImportedBack) {
  StartupFilesGuard files;
  ScratchDir dir;
  const std::string program = SystemProgram();
  ASSERT_FALSE(program.empty());
  // The folder name has a space, which is why UninstallString below quotes the path.
  const std::string uninstaller = dir / "Acme Tools\\uninst.exe";
  ASSERT_TRUE(Live().files().CreateDirectory(dir / "Acme Tools").ok());
  ASSERT_TRUE(Live().files().CopyFile(program, uninstaller, true).ok());

  const std::string subkey = UniqueName("CorvaneApp");
  const std::string path = std::string(kUninstall) + "\\" + subkey;
  {
    auto key = Live().registry().OpenWrite(RootKey::CurrentUser, path, true);
    ASSERT_TRUE(key);
    key->WriteString("DisplayName", subkey);
    key->WriteString("UninstallString", "\"" + uninstaller + "\" /S");
    // A YYYYMMDD string, which InstallDateText below renders as an abbreviated month, a day and a
    // year.
    key->WriteString("InstallDate", "20080305");
    key->WriteDword("EstimatedSize", 42);
  }
  const auto list = ReadUninstallList(Live().machine(), false);
  const UninstallRecord* record = nullptr;
  for (const auto& r : list)
    if (r.DisplayName == subkey) record = &r;
  ASSERT_TRUE(record);
  EXPECT_EQ(record->source.root, RootKey::CurrentUser);
  // No DisplayIcon was written, yet IconPath comes out as the uninstaller path without its quotes
  // or /S.
  EXPECT_EQ(record->IconPath, uninstaller);
  EXPECT_EQ(InstallDateText(record->InstallDate), "Mar. 05, 2008");

  EXPECT_TRUE(StartUninstaller(Live().machine(), *record).succeeded());
  UninstallRecord missing = *record;
  missing.UninstallString = dir / "gone\\uninst.exe";
  // An uninstaller path that does not exist must report failure rather than success.
  EXPECT_FALSE(StartUninstaller(Live().machine(), missing).succeeded());

  // Removal writes a backup of the key, whose path is in removed.backup.
  const auto removed = RemoveProgramRegistration(Live().machine(), *record);
  ASSERT_TRUE(removed.removed) << removed.error;
  EXPECT_FALSE(Live().registry().KeyExists(RootKey::CurrentUser, path));
  // regedit /s imports the backup without prompting, which should recreate the removed key.
  const auto imported = Live().processes().Start("regedit.exe /s \"" + removed.backup + "\"",
                                                 platform::ShowWindow::Hidden, true);
  ASSERT_TRUE(imported.status.ok());
  auto back = Live().registry().OpenRead(RootKey::CurrentUser, path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ReadString("DisplayName"), subkey);
  EXPECT_EQ(back->ReadDword("EstimatedSize"), 42u);
  // The re-imported key is removed so nothing is left in the registry.
  Live().registry().DeleteKeyTree(RootKey::CurrentUser, path);
}

}  // namespace
}  // namespace corvane::managers
