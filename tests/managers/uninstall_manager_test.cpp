// The uninstall manager's list, sort, commands and Remove on a simulated PC.
#include <gtest/gtest.h>

#include "backup/backup_files.h"
#include "core/text.h"
#include "managers/uninstall_actions.h"
#include "managers/uninstall_list.h"
#include "regclean/test_machine.h"

namespace corvane::managers {
namespace {

using core::RawValue;
using core::RootKey;

constexpr const char* kUninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
// The 32-bit view's counterpart of kUninstall, read only on 64-bit Windows, as
// BothViewsAndTheUsersKey shows.
constexpr const char* kUninstall32 =
    "SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

class UninstallTest : public ::testing::Test {
 protected:
  // Writes DisplayName and UninstallString, the two values an entry needs to be listed. The
  // planter is returned so a test can chain more values or subkeys.
  platform::sim::KeyPlanter Program(const std::string& subkey, const std::string& name,
                                    const std::string& uninstall,
                                    RootKey root = RootKey::LocalMachine,
                                    const char* path = kUninstall) {
    auto key = m_.Key(root, std::string(path) + "\\" + subkey);
    key.String("DisplayName", name).String("UninstallString", uninstall);
    return key;
  }
  std::vector<UninstallRecord> List(bool updates = false) {
    return ReadUninstallList(m_.machine(), updates);
  }
  // The pointer points into the given vector, so it is valid only while that vector lives
  // unchanged. A miss records a failure and gives nullptr.
  const UninstallRecord* Find(const std::vector<UninstallRecord>& list, std::string_view name) {
    for (const auto& r : list)
      if (r.DisplayName == name) return &r;
    ADD_FAILURE() << name << " is not listed";
    return nullptr;
  }

  regclean::test::TestMachine m_;
};

TEST_F(UninstallTest, RecordFields) {
  m_.PlantFile("C:\\Program Files\\Acme\\acme.exe");
  Program("Acme", "Acme Suite", "\"C:\\Program Files\\Acme\\uninst.exe\" /S")
      .String("DisplayIcon", "C:\\Program Files\\Acme\\acme.exe,0")
      .String("DisplayVersion", "2.1")
      .String("HelpLink", "http://acme/help")
      .String("InstallDate", "20080305")
      .String("InstallLocation", "C:\\Program Files\\Acme")
      .String("Publisher", "Acme Corp")
      .String("URLInfoAbout", "http://acme")
      .String("URLUpdateInfo", "http://acme/update")
      .String("ModifyPath", "C:\\Program Files\\Acme\\setup.exe");
  Program("Bare", "Bare Tool", "C:\\Bare\\remove.exe /quiet")
      .Dword("Publisher", 3)
      .String("VersionMajor", "5")
      .String("VersionMinor", "1");
  Program("Typed", "Typed", "C:\\T\\u.exe").Dword("DisplayVersion", 1).Dword("DisplayIcon", 0);
  Program("NoVersion", "No Version", "C:\\N\\u.exe").Dword("VersionMajor", 2);

  const auto list = List();
  ASSERT_EQ(list.size(), 4u);
  // Acme's DisplayIcon loses its ",0" icon index. KeyPath is the subkey path without the root.
  const auto& a = *Find(list, "Acme Suite");
  EXPECT_EQ(
      (std::vector<std::string>{a.IconPath, a.DisplayName, a.Version, a.HelpLink, a.InstallDate,
                                a.InstallLocation, a.Publisher, a.URLInfoAbout, a.URLUpdateInfo,
                                a.ModifyPath, a.SubkeyName, a.UninstallString, a.KeyPath}),
      (std::vector<std::string>{
          "C:\\Program Files\\Acme\\acme.exe", "Acme Suite", "2.1", "http://acme/help", "20080305",
          "C:\\Program Files\\Acme", "Acme Corp", "http://acme", "http://acme/update",
          "C:\\Program Files\\Acme\\setup.exe", "Acme",
          "\"C:\\Program Files\\Acme\\uninst.exe\" /S", std::string(kUninstall) + "\\Acme"}));

  const auto& b = *Find(list, "Bare Tool");
  // With no DisplayIcon, the icon path is the program path taken from the uninstall string,
  // without "/quiet".
  EXPECT_EQ(b.IconPath, "C:\\Bare\\remove.exe");  // from the uninstall string
  // With no DisplayVersion, the VersionMajor and VersionMinor strings are joined: "5" and "1" give
  // "51".
  EXPECT_EQ(b.Version, "51");
  EXPECT_EQ(b.Publisher, "");  // not a string
  // A missing string value reads "NOT AVAILABLE", not an empty field.
  for (const std::string* field : {&b.HelpLink, &b.InstallDate, &b.InstallLocation, &b.URLInfoAbout,
                                   &b.URLUpdateInfo, &b.ModifyPath})
    EXPECT_EQ(*field, "NOT AVAILABLE");
  // A DisplayVersion or DisplayIcon that is present but a DWORD gives an empty field. The icon
  // does not fall back to the uninstall string then.
  EXPECT_EQ(Find(list, "Typed")->Version, "");
  EXPECT_EQ(Find(list, "Typed")->IconPath, "");
  EXPECT_EQ(Find(list, "No Version")->Version, "");  // VersionMajor exists, not a string
}

// Entries lacking DisplayName or UninstallString are dropped. ParentKeyName "OperatingSystem",
// matched with its case, marks an update, listed only when updates is true. "operatingsystem"
// counts as an ordinary program.
TEST_F(UninstallTest, OnlyCompleteEntriesAndUpdatesWhenAsked) {
  Program("App", "App", "C:\\a.exe");
  m_.Key(RootKey::LocalMachine, std::string(kUninstall) + "\\NoUninstall")
      .String("DisplayName", "x");
  m_.Key(RootKey::LocalMachine, std::string(kUninstall) + "\\NoName")
      .String("UninstallString", "x");
  Program("KB1", "Update for Windows", "C:\\Windows\\kb.exe")
      .String("ParentKeyName", "OperatingSystem");
  Program("KB2", "Other parent", "C:\\Windows\\kb.exe").String("ParentKeyName", "operatingsystem");
  auto names = [](const std::vector<UninstallRecord>& list) {
    std::vector<std::string> n;
    for (const auto& r : list) n.push_back(r.DisplayName);
    return n;
  };
  EXPECT_EQ(names(List(false)), (std::vector<std::string>{"App", "Other parent"}));
  EXPECT_EQ(names(List(true)),
            (std::vector<std::string>{"App", "Update for Windows", "Other parent"}));
}

// Here the list runs 64-bit machine view, then 32-bit machine view, then the user's key. The
// 32-bit KeyPath keeps WOW6432Node, and the user's entry uses the plain kUninstall path under
// CurrentUser.
TEST_F(UninstallTest, BothViewsAndTheUsersKey) {
  Program("Wide", "Sixty-four", "C:\\w.exe");
  Program("Narrow", "Thirty-two", "C:\\n.exe", RootKey::LocalMachine, kUninstall32);
  Program("Mine", "Per user", "C:\\u.exe", RootKey::CurrentUser);
  auto list = List();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].source.label, "machine, 64-bit");
  EXPECT_EQ(list[1].source.label, "machine, 32-bit");
  EXPECT_EQ(list[1].KeyPath, std::string(kUninstall32) + "\\Narrow");
  EXPECT_EQ(list[2].source.root, RootKey::CurrentUser);
  EXPECT_EQ(list[2].KeyPath, std::string(kUninstall) + "\\Mine");

  // Without 64-bit Windows the WOW6432Node key is skipped, leaving two entries.
  m_.sim().system().config().is_64bit = false;
  EXPECT_EQ(List().size(), 2u);  // no 32-bit view on 32-bit Windows
}

// Surrounding spaces are trimmed. Month names are abbreviations ending in a dot, such as "June."
// and "Sept.". Month 13 or 00, seven digits, dashes, the placeholder and an empty string all give
// "NOT AVAILABLE".
TEST(UninstallDates, InstallDateText) {
  const struct {
    const char* stored;
    const char* shown;
  } cases[] = {{"20080305", "Mar. 05, 2008"},      {" 19991231 ", "Dec. 31, 1999"},
               {"20010615", "June. 15, 2001"},     {"20010915", "Sept. 15, 2001"},
               {"20081305", "NOT AVAILABLE"},      {"20080005", "NOT AVAILABLE"},
               {"2008035", "NOT AVAILABLE"},       {"2008-3-5", "NOT AVAILABLE"},
               {"NOT AVAILABLE", "NOT AVAILABLE"}, {"", "NOT AVAILABLE"}};
  for (const auto& c : cases) EXPECT_EQ(InstallDateText(c.stored), c.shown) << c.stored;
}

// The list's date cell is blank only for a program without the value; a
// date that is there but cannot be read says so.
TEST_F(UninstallTest, InstallDateCellIsBlankOnlyWhenTheValueIsMissing) {
  // Only Undated lacks the value. An empty string and a DWORD date both show "NOT AVAILABLE".
  Program("Dated", "Dated", "C:\\D\\u.exe").String("InstallDate", "20080305");
  Program("Undated", "Undated", "C:\\U\\u.exe");
  Program("Garbled", "Garbled", "C:\\G\\u.exe").String("InstallDate", "2008-3-5");
  Program("Empty", "Empty", "C:\\E\\u.exe").String("InstallDate", "");
  Program("Number", "Number", "C:\\N\\u.exe").Dword("InstallDate", 20080305);
  const auto list = List();
  const struct {
    const char* name;
    const char* cell;
  } cases[] = {{"Dated", "Mar. 05, 2008"},
               {"Undated", ""},
               {"Garbled", "NOT AVAILABLE"},
               {"Empty", "NOT AVAILABLE"},
               {"Number", "NOT AVAILABLE"}};
  for (const auto& c : cases) {
    const UninstallRecord* r = Find(list, c.name);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(InstallDateColumn(*r), c.cell) << c.name;
  }
}

// Names are compared trimmed, so " Gamma" sorts by "Gamma", not by its leading space. The compare
// is by bytes: in Publisher "Beta" < "Zed" < "acme". For Date, "20070101" < "20090101" < "NOT
// AVAILABLE", since digits sort before letters.
TEST(UninstallSorting, ByEachColumnBothWays) {
  auto record = [](std::string name, std::string date, std::string publisher) {
    UninstallRecord r;
    r.DisplayName = std::move(name);
    r.InstallDate = std::move(date);
    r.Publisher = std::move(publisher);
    return r;
  };
  const std::vector<UninstallRecord> list = {record("beta", "20090101", "Zed"),
                                             record("Alpha", "NOT AVAILABLE", "acme"),
                                             record(" Gamma", "20070101", "Beta")};
  auto order = [&](UninstallColumn column, bool ascending) {
    auto sorted = list;
    SortUninstallList(sorted, column, ascending);
    std::string names;
    for (const auto& r : sorted) names += core::Trim(r.DisplayName) + " ";
    return names;
  };
  EXPECT_EQ(order(UninstallColumn::Name, true), "Alpha Gamma beta ");  // bytes: upper case first
  EXPECT_EQ(order(UninstallColumn::Name, false), "beta Gamma Alpha ");
  EXPECT_EQ(order(UninstallColumn::Date, true), "Gamma beta Alpha ");
  EXPECT_EQ(order(UninstallColumn::Date, false), "Alpha beta Gamma ");
  EXPECT_EQ(order(UninstallColumn::Publisher, true), "Gamma beta Alpha ");
  EXPECT_EQ(order(UninstallColumn::Publisher, false), "Alpha beta Gamma ");

  // Clicking Name on a fresh sort gives descending. Clicking another column switches to it
  // ascending.
  UninstallSort sort;
  sort.Click(UninstallColumn::Name);
  EXPECT_FALSE(sort.ascending);
  sort.Click(UninstallColumn::Date);
  EXPECT_EQ(sort.column, UninstallColumn::Date);
  EXPECT_TRUE(sort.ascending);
}

// An unquoted path with spaces is resolved by the file that exists, quoted, and its arguments
// dropped. MsiExec and RunDll32 commands are kept whole. A %ProgramFiles% path comes back expanded
// and upper-cased. A name starting with "Norton" or "Symantec" uses ModifyPath when it is not "NOT
// AVAILABLE"; "norton lowercase" shows the match keeps case.
TEST_F(UninstallTest, UninstallCommands) {
  m_.PlantFile("C:\\Program Files\\App\\uninst.exe");
  m_.PlantFile("C:\\Program Files\\Tool\\remove.exe");
  const auto env = m_.Paths();
  const struct {
    const char* name;
    const char* uninstall;
    const char* modify;
    const char* command;
  } cases[] = {
      {"App", "C:\\Program Files\\App\\uninst.exe /S", "NOT AVAILABLE",
       "\"C:\\Program Files\\App\\uninst.exe\""},
      {"App", "\"C:\\Program Files\\App\\uninst.exe\" /S", "NOT AVAILABLE",
       "\"C:\\Program Files\\App\\uninst.exe\""},
      {"Msi", "MsiExec.exe /X{1234-5678}", "NOT AVAILABLE", "MsiExec.exe /X{1234-5678}"},
      {"Dll", "RunDll32 C:\\PROGRA~1\\x.dll,Uninstall \"C:\\Program Files\\x\\s.exe\" -l0x9",
       "NOT AVAILABLE",
       "RunDll32 C:\\PROGRA~1\\x.dll,Uninstall \"C:\\Program Files\\x\\s.exe\" -l0x9"},
      {"%", "%ProgramFiles%\\Tool\\remove.exe /x", "NOT AVAILABLE",
       "\"C:\\PROGRAM FILES\\TOOL\\REMOVE.EXE\""},
      {"Norton AntiVirus", "C:\\n\\u.exe", "MsiExec.exe /I{N}", "MsiExec.exe /I{N}"},
      {"Symantec Client", "C:\\n\\u.exe", "C:\\s\\setup.exe /modify", "C:\\s\\setup.exe /modify"},
      {"Norton Ghost", "C:\\n\\u.exe /s", "NOT AVAILABLE", "\"C:\\n\\u.exe\""},
      {"norton lowercase", "C:\\n\\u.exe /s", "MsiExec.exe /I{N}", "\"C:\\n\\u.exe\""},
  };
  for (const auto& c : cases) {
    UninstallRecord r;
    r.DisplayName = c.name;
    r.UninstallString = c.uninstall;
    r.ModifyPath = c.modify;
    EXPECT_EQ(UninstallCommand(env, m_.sim().system(), r), c.command) << c.uninstall;
  }
  // The leading '@' and the ",-1" resource index are stripped and the rest expanded and
  // upper-cased. A bare msiexec.exe resolves to its system32 path as shown.
  EXPECT_EQ(ExtractProgramPath(env, m_.sim().system(), "@%SystemRoot%\\system32\\x.dll,-1"),
            "C:\\WINDOWS\\SYSTEM32\\X.DLL");
  EXPECT_EQ(ExtractProgramPath(env, m_.sim().system(), "msiexec.exe /x{A}"),
            "C:\\Windows\\system32\\msiexec.exe");
}

// The command line is exactly the listed uninstall string, started in a normal window without
// waiting for it to end.
TEST_F(UninstallTest, UninstallStartsTheCommandShown) {
  Program("App", "App", "MsiExec.exe /X{AB}");
  const auto outcome = StartUninstaller(m_.machine(), List()[0]);
  EXPECT_TRUE(outcome.succeeded());
  ASSERT_EQ(m_.sim().processes().calls().size(), 1u);
  EXPECT_EQ(m_.sim().processes().calls()[0].command_line, "MsiExec.exe /X{AB}");
  EXPECT_EQ(m_.sim().processes().calls()[0].show, platform::ShowWindow::Normal);
  EXPECT_FALSE(m_.sim().processes().calls()[0].wait);
}

// Uninstall tells a missing uninstaller from one it can start, and offers
// Remove in its place.
TEST_F(UninstallTest, AMissingUninstallerIsNamed) {
  // The result is empty when the uninstaller file exists or the command is MsiExec, the missing
  // path when the file is gone, and a fixed text when there is no command. The question names the
  // program and the path and offers removing the entry.
  m_.PlantFile("C:\\Apps\\here\\unins000.exe");
  Program("Here", "Here", "\"C:\\Apps\\here\\unins000.exe\" /silent");
  Program("Gone", "Gone", "\"C:\\Apps\\gone\\unins000.exe\"");
  Program("Msi", "Msi", "MsiExec.exe /X{AB}");
  Program("Blank", "Blank", "");
  const auto list = List();
  EXPECT_EQ(MissingUninstaller(m_.machine(), *Find(list, "Here")), "");
  EXPECT_EQ(MissingUninstaller(m_.machine(), *Find(list, "Gone")), "C:\\Apps\\gone\\unins000.exe");
  EXPECT_EQ(MissingUninstaller(m_.machine(), *Find(list, "Msi")), "");
  EXPECT_EQ(MissingUninstaller(m_.machine(), *Find(list, "Blank")), "no uninstall command");
  const std::string question =
      MissingUninstallerQuestion(*Find(list, "Gone"), "C:\\Apps\\gone\\unins000.exe");
  EXPECT_NE(question.find("The uninstaller of \"Gone\" is missing (C:\\Apps\\gone\\unins000.exe)"),
            std::string::npos)
      << question;
  EXPECT_NE(question.find("Remove its entry"), std::string::npos) << question;
}

// The backup covers the whole subkey, including the Extra subkey and the expandable DisplayIcon,
// and only that key is deleted. Importing the backup file gives a registry equal to the snapshot
// taken before.
TEST_F(UninstallTest, RemoveWritesABackupThatBringsTheEntryBack) {
  Program("Narrow", "Thirty-two", "C:\\n.exe", RootKey::LocalMachine, kUninstall32)
      .ExpandString("DisplayIcon", "%SystemRoot%\\n.ico")
      .Subkey("Extra")
      .Dword("Flag", 1);
  Program("Other", "Other", "C:\\o.exe", RootKey::LocalMachine, kUninstall32);
  const auto list = List();
  const auto before = m_.Snapshot();
  const auto result = RemoveProgramRegistration(m_.machine(), *Find(list, "Thirty-two"));
  ASSERT_TRUE(result.removed) << result.error;
  EXPECT_FALSE(
      m_.registry().KeyExists(RootKey::LocalMachine, std::string(kUninstall32) + "\\Narrow"));
  EXPECT_TRUE(
      m_.registry().KeyExists(RootKey::LocalMachine, std::string(kUninstall32) + "\\Other"));

  // The Registry Backup window lists it as the Uninstall Manager's.
  const auto backups = backup::LoadBackupList(m_.machine());
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(backups[0].FilePath, result.backup);
  EXPECT_EQ(backups[0].TypeText, "Uninstall Manager");
  m_.Import(*m_.files().ReadFile(result.backup));
  EXPECT_EQ(m_.Snapshot(), before);
}

// On a full disk the backup cannot be written, so the key stays and an error is given. When
// deleting is denied after the backup, removed is false and the key also stays.
TEST_F(UninstallTest, NothingIsRemovedWithoutItsBackup) {
  Program("App", "App", "C:\\a.exe");
  const auto list = List();
  m_.files().SetDiskFull('C');
  const auto result = RemoveProgramRegistration(m_.machine(), list[0]);
  EXPECT_FALSE(result.removed);
  EXPECT_FALSE(result.error.empty());
  EXPECT_TRUE(m_.registry().KeyExists(RootKey::LocalMachine, std::string(kUninstall) + "\\App"));

  m_.files().SetDiskFull('C', false);
  m_.registry().DenyDelete(RootKey::LocalMachine, std::string(kUninstall) + "\\App");
  const auto refused = RemoveProgramRegistration(m_.machine(), list[0]);
  EXPECT_FALSE(refused.removed);
  EXPECT_TRUE(m_.registry().KeyExists(RootKey::LocalMachine, std::string(kUninstall) + "\\App"));
}

}  // namespace
}  // namespace corvane::managers
