// The Startup Manager on a simulated PC with an entry in every place Windows
// starts programs from: what it lists, and that every action can be undone.
#include <gtest/gtest.h>

#include <algorithm>

#include "managers/startup_manager.h"
#include "platform/ini_files.h"
#include "regclean/test_machine.h"

namespace corvane::managers {
namespace {

using core::RawValue;
using core::RootKey;

// SetUp writes both roots' Shell Folders values pointing at the two folders below. The listing
// test expects those folders' files as Startup Folder rows.
constexpr const char* kShellFolders =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr const char* kCommonStartup = "C:\\ProgramData\\Start Menu\\Startup";
constexpr const char* kUserStartup = "C:\\Users\\User\\Start Menu\\Startup";
constexpr const char* kRun = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* kRunOnce = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
constexpr const char* kRun32 = "SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* kRepairBackup = "C:\\Program Files\\Corvane\\RepairBackup";

class StartupManagerTest : public ::testing::Test {
 protected:
  // SetUp plants one entry in each place: both startup folders, HKLM Run, RunOnce (a DWORD), the
  // 32-bit Run key, and HKCU Run. HKCU Run holds an expandable string, a "Same" that repeats
  // HKLM's name, and a name with '#' and '|'. win.ini gets [Load] and [Run] sections. Prepare must
  // succeed before any test acts.
  void SetUp() override {
    m_.Key(RootKey::LocalMachine, kShellFolders).String("Common Startup", kCommonStartup);
    m_.Key(RootKey::CurrentUser, kShellFolders).String("Startup", kUserStartup);
    ASSERT_TRUE(m_.files().PlantFile(std::string(kCommonStartup) + "\\Shared.lnk", "common").ok());
    ASSERT_TRUE(m_.files().PlantFile(std::string(kUserStartup) + "\\Mine.lnk", "mine").ok());
    m_.PlantFile("C:\\Program Files\\Acme\\acme.exe");
    // Going by the detail rows checked in ListsEverySourceInOrder, these are publisher,
    // description, version and product name. The padded publisher is shown trimmed as "Acme Corp".
    m_.files().SetVersionInfo("C:\\Program Files\\Acme\\acme.exe",
                              {" Acme Corp ", "Acme agent", "1.2.3", "Acme"});
    m_.Key(RootKey::LocalMachine, kRun)
        .String("Acme", "\"C:\\Program Files\\Acme\\acme.exe\" /min")
        .String("Same", "C:\\machine.exe");
    m_.Key(RootKey::LocalMachine, kRunOnce).Dword("Counter", 5);
    m_.Key(RootKey::LocalMachine, kRun32).String("Old32", "C:\\old\\old32.exe");
    m_.Key(RootKey::CurrentUser, kRun)
        .ExpandString("Tool", "%ProgramFiles%\\Tool\\tool.exe")
        .String("Same", "C:\\user.exe")
        .String("a#b|c", "C:\\odd.exe");
    // The [windows] section's load= is empty, and the listing expects just two win.ini rows,
    // Loader and Runner.
    m_.WriteText(
        "C:\\Windows\\win.ini",
        "[windows]\r\nload=\r\n[Load]\r\nLoader=C:\\load.exe\r\n[Run]\r\nRunner=C:\\run.exe\r\n");
    ASSERT_TRUE(manager_.Prepare().ok());
  }

  // The registry, the startup folders' files with their contents, and win.ini.
  struct State {
    // Everything an action may touch, so one == tells whether an undo put the machine back
    // exactly.
    regclean::test::TestMachine::Snap registry;
    std::vector<std::pair<std::string, std::string>> files;
    std::string win_ini;
    bool operator==(const State&) const = default;
  };
  // Files are recorded in the order List returns them, name with contents, for the common folder
  // then the user's.
  State Capture() {
    State s{m_.Snapshot(), {}, {}};
    for (const char* folder : {kCommonStartup, kUserStartup})
      for (const auto& e : m_.files().List(folder)) {
        const auto bytes = m_.files().ReadFile(std::string(folder) + "\\" + e.name);
        s.files.push_back({e.name, std::string(bytes->begin(), bytes->end())});
      }
    s.win_ini = platform::LoadIniFile(m_.files(), "C:\\Windows\\win.ini").ToText();
    return s;
  }

  // Keeps rows of exactly this name whose location contains location_part. The default "" matches
  // every location, since find("") returns 0.
  std::vector<StartupRow> Rows(std::string_view name, std::string_view location_part = "") {
    std::vector<StartupRow> found;
    for (auto& row : manager_.List())
      if (row.name == name && row.location.find(location_part) != std::string::npos)
        found.push_back(row);
    return found;
  }
  // Expects exactly one match. On none it records the failure and returns a default row, so the
  // test goes on.
  StartupRow Row(std::string_view name, std::string_view location_part = "") {
    auto rows = Rows(name, location_part);
    EXPECT_EQ(rows.size(), 1u) << name;
    return rows.empty() ? StartupRow{} : rows.front();
  }
  std::vector<std::string> Lines(std::string_view file) {
    return ReadListFile(m_.files(), std::string(kRepairBackup) + "\\" + std::string(file));
  }
  RestoreRow RestoreRowOf(std::string_view name) {
    for (auto& row : manager_.RestoreList())
      if (row.name == name) return row;
    ADD_FAILURE() << name << " is not on the restore list";
    return {};
  }

  regclean::test::TestMachine m_;
  // Members are built in declaration order, so m_ exists before the manager takes its machine.
  StartupManager manager_{m_.machine()};
};

// Expected order: common folder, user folder, HKLM Run, RunOnce, 32-bit Run, HKCU Run, then
// win.ini's Load and Run. Folder and win.ini rows have an empty location, and the DWORD is shown
// as "5".
TEST_F(StartupManagerTest, ListsEverySourceInOrder) {
  std::vector<std::string> seen;
  for (const auto& row : manager_.List())
    seen.push_back(row.type + " | " + row.name + " | " + row.path + " | " +
                   std::string(StatusText(row)) + " | " + row.location);
  const std::string hklm = "HKEY_LOCAL_MACHINE\\";
  const std::string hkcu = "HKEY_CURRENT_USER\\";
  EXPECT_EQ(
      seen,
      (std::vector<std::string>{
          "Startup Folder | Shared.lnk | " + std::string(kCommonStartup) +
              "\\Shared.lnk | Enable | ",
          "Startup Folder | Mine.lnk | " + std::string(kUserStartup) + "\\Mine.lnk | Enable | ",
          "Registration | Acme | \"C:\\Program Files\\Acme\\acme.exe\" /min | Enable | " + hklm +
              kRun,
          "Registration | Same | C:\\machine.exe | Enable | " + hklm + kRun,
          "Registration | Counter | 5 | Enable | " + hklm + kRunOnce,
          "Registration | Old32 | C:\\old\\old32.exe | Enable | " + hklm + kRun32,
          "Registration | Tool | %ProgramFiles%\\Tool\\tool.exe | Enable | " + hkcu + kRun,
          "Registration | Same | C:\\user.exe | Enable | " + hkcu + kRun,
          "Registration | a#b|c | C:\\odd.exe | Enable | " + hkcu + kRun,
          "Win.ini | Loader | C:\\load.exe | Enable | ",
          "Win.ini | Runner | C:\\run.exe | Enable | ",
      }));

  const auto acme = Row("Acme");
  ASSERT_TRUE(acme.details);
  // "Postion" is the text the code produces. The file path is the quoted program from the Run
  // value, with "/min" dropped.
  EXPECT_EQ(DetailRows(*acme.details), (std::vector<std::pair<std::string, std::string>>{
                                           {"Type", "Registry"},
                                           {"Postion", hklm + kRun},
                                           {"Product Name", "Acme"},
                                           {"Publish Name", "Acme Corp"},
                                           {"Version", "1.2.3"},
                                           {"Description", "Acme agent"},
                                           {"File Path", "C:\\Program Files\\Acme\\acme.exe"}}));
  EXPECT_FALSE(Row("Old32").details);  // its program file is not there
}

TEST_F(StartupManagerTest, ThirtyTwoBitKeysOnlyOnSixtyFourBitWindows) {
  // With 64-bit Windows switched off, the WOW6432Node key is not read at all.
  m_.sim().system().config().is_64bit = false;
  EXPECT_TRUE(Rows("Old32").empty());
}

// Every kind of row, taken out and put back by each road, leaves the machine
// as it was and the memory files empty.
TEST_F(StartupManagerTest, EveryRowKindComesBackAsItWas) {
  // A file with '#' in its name makes the file memory line use %23 and its "escaped" tag.
  ASSERT_TRUE(m_.files().PlantFile(std::string(kUserStartup) + "\\C# tool.lnk", "sharp").ok());
  const State before = Capture();
  const struct {
    const char* name;
    const char* location;
  } rows[] = {
      {"Shared.lnk", ""}, {"Mine.lnk", ""}, {"Acme", ""},       {"Counter", ""},
      {"Old32", ""},      {"Tool", ""},     {"a#b|c", ""},      {"Same", "HKEY_CURRENT_USER"},
      {"Loader", ""},     {"Runner", ""},   {"C# tool.lnk", ""}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // Disable, then Enable.
    auto outcome = manager_.Disable({Row(r.name, r.location)});
    // One row given, one outcome back. Its text is printed when it failed.
    ASSERT_EQ(outcome.size(), 1u);
    EXPECT_TRUE(outcome[0].done) << outcome[0].text;
    EXPECT_NE(Capture(), before);
    // Only one row is ever disabled at a time here, so the scan finds the row this round disabled.
    StartupRow row;
    for (const auto& d : manager_.List())
      if (StatusText(d) == kStatusDisable) row = d;
    ASSERT_EQ(StatusText(row), kStatusDisable);
    EXPECT_TRUE(manager_.Enable({row})[0].done);
    // Enable must restore registry, folder files and win.ini byte for byte, not just relist the
    // entry.
    EXPECT_EQ(Capture(), before);

    // Remove, then Restore.
    EXPECT_TRUE(manager_.Remove({Row(r.name, r.location)})[0].done);
    EXPECT_NE(Capture(), before);
    // Exactly one restore row, since the previous round left every memory file empty.
    auto restore = manager_.RestoreList();
    ASSERT_EQ(restore.size(), 1u);
    EXPECT_TRUE(manager_.Restore(restore)[0].done);
    EXPECT_EQ(Capture(), before);

    // Disable, Remove the disabled row, Restore.
    manager_.Disable({Row(r.name, r.location)});
    // The row just disabled now shows as Disable; removing that row is the road under test.
    for (const auto& d : manager_.List())
      if (StatusText(d) == kStatusDisable) row = d;
    EXPECT_TRUE(manager_.Remove({row})[0].done);
    // A removed disabled entry leaves the main list, so every row left shows Enable, while the
    // restore list keeps it.
    for (const auto& d : manager_.List()) EXPECT_EQ(StatusText(d), kStatusEnable);
    restore = manager_.RestoreList();
    ASSERT_EQ(restore.size(), 1u);
    EXPECT_TRUE(manager_.Restore(restore)[0].done);
    EXPECT_EQ(Capture(), before);

    // All three memory files end each round empty, so every undo also cleared its own line.
    EXPECT_TRUE(Lines(kDisabledEntriesFile).empty());
    EXPECT_TRUE(Lines(kRemovedEntriesFile).empty());
    EXPECT_TRUE(Lines(kFileEntriesFile).empty());
  }
}

// Only the user's "Same" is deleted. The machine's value of that name is untouched, and the line
// records the HKEY_CURRENT_USER location, with no tag since it is a plain string.
TEST_F(StartupManagerTest, ActsOnTheRowsOwnKeyWhenNamesRepeat) {
  manager_.Disable({Row("Same", "HKEY_CURRENT_USER")});
  auto user = m_.registry().OpenRead(RootKey::CurrentUser, kRun);
  auto machine = m_.registry().OpenRead(RootKey::LocalMachine, kRun);
  EXPECT_FALSE(user->ValueExists("Same"));
  EXPECT_EQ(machine->ReadString("Same"), "C:\\machine.exe");
  EXPECT_EQ(
      Lines(kDisabledEntriesFile),
      (std::vector<std::string>{"HKEY_CURRENT_USER\\" + std::string(kRun) + "#Same|C:\\user.exe"}));
}

// The line carries REG_EXPAND_SZ, the disabled row shows the data unexpanded, and Enable writes
// the value back as an expandable string.
TEST_F(StartupManagerTest, AnExpandableValueStaysExpandable) {
  manager_.Disable({Row("Tool")});
  EXPECT_EQ(Lines(kDisabledEntriesFile),
            (std::vector<std::string>{"HKEY_CURRENT_USER\\" + std::string(kRun) +
                                      "#Tool|%ProgramFiles%\\Tool\\tool.exe\tREG_EXPAND_SZ"}));
  const auto row = Row("Tool");
  EXPECT_EQ(StatusText(row), kStatusDisable);
  EXPECT_EQ(row.path, "%ProgramFiles%\\Tool\\tool.exe");
  manager_.Enable({row});
  EXPECT_EQ(m_.registry().OpenRead(RootKey::CurrentUser, kRun)->Read("Tool"),
            RawValue::ExpandString("%ProgramFiles%\\Tool\\tool.exe"));
}

// The file is written directly with a CR LF line in the untyped form. The manager lists it as a
// registry row, and Enable writes it as a plain string and drops the line.
TEST_F(StartupManagerTest, AnEarlierLineWithoutTypeEnablesAsString) {
  m_.WriteText(std::string(kRepairBackup) + "\\startup.dat",
               "HKEY_CURRENT_USER\\" + std::string(kRun) + "#Old|C:\\old.exe\r\n");
  const auto row = Row("Old");
  EXPECT_EQ(row.type, kTypeRegistry);
  EXPECT_TRUE(manager_.Enable({row})[0].done);
  EXPECT_EQ(m_.registry().OpenRead(RootKey::CurrentUser, kRun)->Read("Old"),
            RawValue::String("C:\\old.exe"));
  EXPECT_TRUE(Lines(kDisabledEntriesFile).empty());
}

// A win.ini entry is recorded under the location WIN.INI\Load, and disabling deletes the key from
// the ini file.
TEST_F(StartupManagerTest, AWinIniEntryIsRememberedWhenDisabled) {
  manager_.Disable({Row("Loader")});
  EXPECT_EQ(Lines(kDisabledEntriesFile),
            (std::vector<std::string>{"WIN.INI\\Load#Loader|C:\\load.exe"}));
  const auto row = Row("Loader");
  EXPECT_EQ(row.type, kTypeWinIni);
  EXPECT_EQ(StatusText(row), kStatusDisable);
  EXPECT_FALSE(
      platform::LoadIniFile(m_.files(), "C:\\Windows\\win.ini").ValueExists("Load", "Loader"));
  manager_.Enable({row});
  EXPECT_EQ(platform::LoadIniFile(m_.files(), "C:\\Windows\\win.ini").ReadString("Load", "Loader"),
            "C:\\load.exe");
}

// The user's Shared.lnk has different contents than the common one, so Capture's equality shows
// each copy went back to its own folder.
TEST_F(StartupManagerTest, FilesOfTheSameNameKeepTheirOwnCopies) {
  ASSERT_TRUE(m_.files().PlantFile(std::string(kUserStartup) + "\\Shared.lnk", "user's").ok());
  const State before = Capture();
  std::vector<StartupRow> both;
  for (const auto& row : manager_.List())
    if (row.name == "Shared.lnk") both.push_back(row);
  ASSERT_EQ(both.size(), 2u);
  manager_.Disable(both);
  std::vector<StartupRow> disabled;
  for (const auto& row : manager_.List())
    if (row.kind == StartupKind::DisabledFile) disabled.push_back(row);
  ASSERT_EQ(disabled.size(), 2u);
  // Each disabled file got its own copy path, so neither copy overwrote the other.
  EXPECT_NE(disabled[0].path, disabled[1].path);
  manager_.Enable(disabled);
  EXPECT_EQ(Capture(), before);
}

TEST_F(StartupManagerTest, AnEntryThatCannotBeTakenOutIsNotRecorded) {
  // A locked value cannot be deleted, so Disable fails and writes no line.
  m_.registry().LockValue(RootKey::LocalMachine, kRun, "Acme");
  const auto outcome = manager_.Disable({Row("Acme")});
  EXPECT_FALSE(outcome[0].done);
  EXPECT_TRUE(Lines(kDisabledEntriesFile).empty());
  m_.registry().LockValue(RootKey::LocalMachine, kRun, "Acme", false);
  // Nothing is taken out that could not be remembered first.
  m_.files().SetDiskFull('C');
  // With drive C full the memory line cannot be written, so the Run value and the win.ini key are
  // left in place.
  EXPECT_FALSE(manager_.Disable({Row("Acme")})[0].done);
  EXPECT_TRUE(m_.registry().OpenRead(RootKey::LocalMachine, kRun)->ValueExists("Acme"));
  EXPECT_FALSE(manager_.Remove({Row("Loader")})[0].done);
  EXPECT_TRUE(
      platform::LoadIniFile(m_.files(), "C:\\Windows\\win.ini").ValueExists("Load", "Loader"));
  m_.files().SetDiskFull('C', false);
  m_.files().LockFile(std::string(kUserStartup) + "\\Mine.lnk");
  // A locked folder file cannot be moved, so Remove fails and leaves no file line behind.
  EXPECT_FALSE(manager_.Remove({Row("Mine.lnk")})[0].done);
  EXPECT_TRUE(Lines(kFileEntriesFile).empty());
  EXPECT_TRUE(m_.files().FileExists(std::string(kUserStartup) + "\\Mine.lnk"));
}

// Every disabled startup-folder file is listed right after the common
// folder's entries, the user's own disabled files too.
TEST_F(StartupManagerTest, DisabledFilesFollowTheCommonFolder) {
  // The disabled user file is named by its full original path. It still sorts after Shared.lnk and
  // before the user's enabled Second.lnk.
  ASSERT_TRUE(m_.files().PlantFile(std::string(kUserStartup) + "\\Second.lnk", "2").ok());
  manager_.Disable({Row("Mine.lnk")});
  std::vector<std::string> names;
  for (const auto& row : manager_.List())
    if (row.type == kTypeFolder) names.push_back(row.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Shared.lnk", std::string(kUserStartup) + "\\Mine.lnk",
                                             "Second.lnk"}));
}

// The disabled row's path is its copy under del. The restore row's info is that copy path plus
// "|E", the disabled flag of the file line.
TEST_F(StartupManagerTest, DisabledFilesShowOnBothLists) {
  manager_.Disable({Row("Mine.lnk")});
  const auto row = Row(std::string(kUserStartup) + "\\Mine.lnk");
  EXPECT_EQ(StatusText(row), kStatusDisable);
  EXPECT_EQ(row.path, std::string(kRepairBackup) + "\\del\\Mine.lnk");
  const auto restore = RestoreRowOf(std::string(kUserStartup) + "\\Mine.lnk");
  EXPECT_TRUE(restore.is_file);
  EXPECT_EQ(restore.info, std::string(kRepairBackup) + "\\del\\Mine.lnk|E");
  // Removing the disabled file leaves it on the restore list only.
  manager_.Remove({row});
  EXPECT_TRUE(Rows(std::string(kUserStartup) + "\\Mine.lnk").empty());
  // After Remove the "|E" flag is gone from the info, so the entry counts as removed, no longer
  // disabled.
  EXPECT_EQ(RestoreRowOf(std::string(kUserStartup) + "\\Mine.lnk").info,
            std::string(kRepairBackup) + "\\del\\Mine.lnk");
}

}  // namespace
}  // namespace corvane::managers
