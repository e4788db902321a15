// The record each section's check writes for one planted problem: every
// field, section by section, from one table.
#include <gtest/gtest.h>

#include <functional>

#include "formats/shell_link_builder.h"
#include "regclean/checks/section_fixture.h"

namespace corvane::regclean {
namespace {

using core::RootKey;
using test::Rec;
using test::TestMachine;

// Key paths as the records spell them, with the root in full. The uninstall prefix ends in a
// backslash so that a subkey name can be appended to it directly.
const std::string kUninstall =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const std::string kSharedDlls =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDlls";
const std::string kMenuOrder =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\MenuOrder";
// The shortcut's file path is also the expected KeyPath and KeyName of its record, and its file
// name appears in the Title.
const std::string kShortcut = "C:\\Users\\me\\Desktop\\Old App.lnk";
const std::string kAcmeTool = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme\\Tool";

// One table row: the section to scan alone, a function that plants one problem on the test
// machine, and every record the section is expected to write.
struct RecordCase {
  const char* name;
  int section;
  std::function<void(TestMachine&)> plant;
  std::vector<Rec> expected;  // in the order the check writes them
};

// Lets gtest print a failing parameter by its case name rather than as raw bytes.
void PrintTo(const RecordCase& c, std::ostream* os) {
  *os << c.name;
}

// The two Programs folders the startup check compares with.
void PlantProgramsFolders(TestMachine& tm) {
  // Both Explorer keys name the Programs folder. One holds it unexpanded as an expandable string,
  // the other holds it as a plain path.
  const std::string explorer = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\";
  tm.Key(RootKey::CurrentUser, explorer + "User Shell Folders")
      .ExpandString("Programs", "%USERPROFILE%\\Start Menu\\Programs");
  tm.Key(RootKey::CurrentUser, explorer + "Shell Folders")
      .String("Programs", "C:\\Documents and Settings\\me\\Start Menu\\Programs");
  // ASSERT_TRUE in a void helper returns from the helper only. A failed directory creation stops
  // the planting, but the calling test still runs its scan and then fails its comparison.
  ASSERT_TRUE(tm.files()
                  .CreateDirectory(
                      "C:\\Documents and Settings\\All Users\\Start Menu\\Programs\\Accessories")
                  .ok());
  ASSERT_TRUE(tm.files()
                  .CreateDirectory("C:\\Documents and Settings\\me\\Start Menu\\Programs\\Mine")
                  .ok());
}

// Each row becomes one test named by its first field. Records are compared in order and field by
// field, so an extra, missing or reordered record fails the case.
const RecordCase kCases[] = {
    {"EmptyKey",
     3,
     [](TestMachine& tm) { tm.Key(RootKey::Users, "S-1-5-18\\Software\\Empty"); },
     {{"HKEY_USERS\\S-1-5-18\\Software\\Empty", "S-1-5-18\\Software\\Empty", "default", "", "",
       "The Key: HKEY_USERS\\S-1-5-18\\Software\\Empty",
       "Value \"(Default)\" seems to not be used"}}},
    {"InvalidShortcut",
     8,
     [](TestMachine& tm) {
       // The link bytes point at C:\Old\app.exe, which is never planted. The bytes are copied into
       // a string so they can be planted as the file's content.
       const auto bytes = formats::test::LinkTo("C:\\Old\\app.exe");
       ASSERT_TRUE(tm.files().PlantFile(kShortcut, std::string(bytes.begin(), bytes.end())).ok());
     },
     {{kShortcut, kShortcut, "C:\\Old\\app.exe", "", "",
       "The shortcut Old App.lnk in the folder " + kShortcut + " linked to a missing target.",
       "Invalid Shortcut"}}},
    {"SharedDll",
     10,
     [](TestMachine& tm) {
       // The DWORD 2 comes back as the record's ValueData text "2".
       tm.Key(RootKey::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDlls")
           .Dword("C:\\Lib\\gone.dll", 2);
     },
     {{kSharedDlls, "SharedDlls", "C:\\Lib\\gone.dll", "2", "", "The Key: " + kSharedDlls,
       "Value \"$dll \" has invalid file reference: C:\\Lib\\gone.dll"}}},
    {"StartupProgram",
     13,
     [](TestMachine& tm) {
       // The folders go in before the menu-order key. Only the key named Gone is expected in the
       // records.
       PlantProgramsFolders(tm);
       tm.Key(RootKey::CurrentUser,
              "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\MenuOrder\\Start "
              "Menu\\Programs\\Gone")
           .Binary("Order", {1});
     },
     {{kMenuOrder + "\\Start Menu\\Programs\\Gone", "Gone", "Gone", "", "",
       "The Key : " + kMenuOrder + "\\Start Menu\\Programs\\Gone",
       "The key is obsolete: \"Gone\""}}},
    {"SystemSoftwareSettings",
     15,
     [](TestMachine& tm) {
       // The test machine's own CommonFilesDir must name a real folder.
       ASSERT_TRUE(tm.files().CreateDirectory("C:\\Program Files\\Common Files").ok());
       // Two values give two records in value order. The record for Run keeps only the exe path,
       // without the /s argument, and has an empty KeyName. The record for Dir has the folder path
       // as its KeyName.
       tm.Key(RootKey::LocalMachine, "SOFTWARE\\Acme\\Tool")
           .String("Dir", "C:\\Missing Folder")
           .String("Run", "C:\\Gone\\tool.exe /s");
     },
     {{kAcmeTool, "C:\\Missing Folder", "Dir", "C:\\Missing Folder", "", "The Key: " + kAcmeTool,
       "Value \"$ \" has invalid file reference: C:\\Missing Folder"},
      {kAcmeTool, "", "Run", "C:\\Gone\\tool.exe", "", "The Key: " + kAcmeTool,
       "Value \"$exe \" has invalid file reference: C:\\Gone\\tool.exe"}}},
    {"UninstallEntry",
     16,
     [](TestMachine& tm) {
       // The uninstall string is stored with quotes; the expected ValueData has them removed.
       tm.Key(RootKey::LocalMachine,
              "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Old App")
           .String("DisplayName", "Old App")
           .String("UninstallString", "\"C:\\Old\\unins000.exe\"");
     },
     {{kUninstall + "Old App", "Old App", "UninstallString", "C:\\Old\\unins000.exe", "",
       "The Key: " + kUninstall + "Old App", "The key is obsolete: \"Old App\""}}},
};

// Joins the section fixture with gtest parameters, so each case runs on its own fresh machine.
class SectionRecords : public test::SectionFixture,
                       public ::testing::WithParamInterface<RecordCase> {};

TEST_P(SectionRecords, OnePlantedProblemGivesThisRecord) {
  const RecordCase& c = GetParam();
  // Planting happens before the scan, on the fixture's own machine.
  c.plant(tm);
  // Scan selects only this section. Records also expects every record to be checked, that is,
  // Selected equal to 1.
  EXPECT_EQ(Scan(c.section), c.expected);
}

// The case name is used as the test name, so each name must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(EachSection, SectionRecords, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RecordCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace corvane::regclean
