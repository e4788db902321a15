// Browser Repair: the repair table, repair 1's lookups, the run with its
// backup, and the honest Completed/Failed rows.
#include <gtest/gtest.h>

#include <algorithm>

#include "changes/catalog_rules.h"
#include "changes/reg_import.h"
#include "regclean/test_machine.h"
#include "utilities/browser_repair.h"
#include "utilities/browser_repair_model.h"

namespace corvane::utilities {
namespace {

using core::RawValue;
using core::RootKey;

// Machine-wide Run key. Repair 1 deletes launcher values from it, and RunValues lists the values
// that are left.
constexpr const char* kRun = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
// The browser's Main key path. It is used under both LocalMachine and CurrentUser, where repair 1
// resets the start page, window title and search page.
constexpr const char* kMain = "Software\\Microsoft\\Internet Explorer\\Main";
// The one search-page option handed to every model and plan. The value-repair test expects it
// written unchanged as SearchAssistant.
constexpr const char* kSearchPage = "http://search.example/{SUB_RFC1766}/srchasst/srchasst.htm";

class BrowserRepairTest : public ::testing::Test {
 protected:
  // Every test starts with HKEY_USERS\.DEFAULT\Software present; the homepage policy that one of
  // the value repairs writes lies below it.
  BrowserRepairTest() { m_.Key(RootKey::Users, ".DEFAULT\\Software"); }

  // Runs the given repairs as the window does; the model is kept for its rows.
  BrowserRepairModel Run(std::vector<int> numbers) {
    BrowserRepairModel model({kSearchPage});
    // Checks exactly the rows whose repair number is listed and unchecks the rest. Numbers are
    // 1-based while row indexes are 0-based, so repair 12 sits at index 11.
    for (size_t i = 0; i < model.rows().size(); ++i)
      model.SetChecked(
          i, std::find(numbers.begin(), numbers.end(), model.rows()[i].number) != numbers.end());
    std::string error;
    // Prepare writes the backup and must succeed before any Repair. EXPECT rather than ASSERT
    // still returns the rows for inspection when it fails.
    EXPECT_TRUE(model.Prepare(m_.machine(), error)) << error;
    // Every row, checked or not, is marked and then repaired in table order. Unchecked rows keep
    // an empty status, which the failure test checks on row 0.
    for (size_t i = 0; i < model.rows().size(); ++i) {
      model.MarkRepairing(i);
      model.Repair(m_.machine(), i);
    }
    return model;
  }
  // Gives nullopt both when the key cannot be opened and when the value is absent, so callers
  // cannot tell the two apart.
  std::optional<RawValue> Read(RootKey root, const std::string& path, const std::string& name) {
    auto key = m_.registry().OpenRead(root, path);
    return key ? key->Read(name) : std::nullopt;
  }
  // An absent Run key reads as no values. Tests compare the names, in the order ValueNames returns
  // them, against an exact list.
  std::vector<std::string> RunValues() {
    auto key = m_.registry().OpenRead(RootKey::LocalMachine, kRun);
    return key ? key->ValueNames() : std::vector<std::string>{};
  }

  regclean::test::TestMachine m_;
};

TEST_F(BrowserRepairTest, TheTableIsThirteenSoundRepairsInListOrder) {
  const auto repairs = BrowserRepairs();
  ASSERT_EQ(repairs.size(), 13u);
  // Repair numbers run 1 to 13 with no gaps, which is what lets the other tests index
  // rows()[number - 1].
  for (size_t i = 0; i < repairs.size(); ++i) EXPECT_EQ(repairs[i].number, static_cast<int>(i + 1));
  EXPECT_EQ(repairs[0].name, "Repair IE HomePage and Default Page");
  EXPECT_EQ(repairs[12].name, "Repair Toolbar Links and Names");
  // Every key path the table names must pass the shared path rules, checked without any machine.
  for (const auto& row : BrowserRepairSteps())
    EXPECT_EQ(changes::KeyPathProblem(row.path), "") << row.path;

  // Every planned step of every repair passes the rules every change obeys,
  // with keys to look into present.
  m_.Key(RootKey::LocalMachine, kRun).String("x", "regedit /s x.reg");
  m_.Key(RootKey::CurrentUser, "Software\\Microsoft\\Internet Explorer\\TypedUrls")
      .String("url1", "http://a");
  m_.Key(RootKey::CurrentUser, "Software\\Microsoft\\Internet Explorer\\MenuExt").String("", "x");
  // An Extensions subkey with nothing in it, so the Extensions-clearing repair has a subkey to
  // plan deleting.
  m_.Key(RootKey::LocalMachine, "SOFTWARE\\Microsoft\\Internet Explorer\\Extensions\\{X}");
  for (const auto& repair : repairs) {
    // Planning reads the machine but is not expected to change it. Each repair must yield at least
    // one step, and every step must report no problems.
    const auto steps = PlanBrowserRepair(m_.machine(), repair.number, {kSearchPage});
    EXPECT_FALSE(steps.empty()) << repair.name;
    for (const auto& step : steps)
      EXPECT_TRUE(changes::StepProblems(step).empty()) << repair.name << ": " << step.name;
  }
}

TEST_F(BrowserRepairTest, RepairOneRemovesTheLaunchersAndResetsThePages) {
  struct Case {
    const char* label;
    const char* start_page;  // nullptr: none
    // Values planted under the Run key before repair 1 runs; left names the ones expected to
    // survive, in order.
    std::vector<std::pair<std::string, RawValue>> run;
    std::vector<std::string> left;  // Run values that stay
  };
  // In the first case a value is named exactly like the page, and only it goes: "Other", whose
  // data holds the page, stays. In the second no name matches, so text and expand-string values
  // holding the page go, while differently cased text, binary data and unrelated values stay. The
  // fourth case plants no page; re-import commands with "/s" or "-s" in either case go, and so
  // does registry.exe, but a bare "regedit.exe" stays.
  const Case cases[] = {
      {"a value named like the page goes, nothing else by data",
       "http://hijack.example",
       {{"http://hijack.example", RawValue::String("x.exe")},
        {"Other", RawValue::String("open http://hijack.example")}},
       {"Other"}},
      {"text values holding the page go; other types and other case stay",
       "http://hijack.example",
       {{"A", RawValue::String("launch http://hijack.example")},
        {"B", RawValue::ExpandString("%x% http://hijack.example")},
        {"C", RawValue::String("HTTP://HIJACK.EXAMPLE")},
        {"D", RawValue::Binary({'h', 't'})},
        {"Sound", RawValue::String("C:\\sound.exe")}},
       {"C", "D", "Sound"}},
      {"an empty page is in no data", "", {{"A", RawValue::String("anything")}}, {"A"}},
      {"registry re-importers and registry.exe go",
       nullptr,
       {{"Imp", RawValue::String("REGEDIT /S c:\\evil.reg")},
        {"Imp2", RawValue::ExpandString("regedit -s x.reg")},
        {"registry.exe", RawValue::String("c:\\program files\\registry.exe")},
        {"Fine", RawValue::String("regedit.exe")}},
       {"Fine"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Both keys are deleted each round so that values planted by the previous case cannot leak
    // into this one, nor the blank page the repair wrote.
    m_.registry().DeleteKeyTree(RootKey::LocalMachine, kRun);
    m_.registry().DeleteKeyTree(RootKey::LocalMachine, kMain);
    // A null start_page leaves the Main key absent, so the fourth case has no page to match.
    if (c.start_page) m_.Key(RootKey::LocalMachine, kMain).String("start page", c.start_page);
    auto run = m_.Key(RootKey::LocalMachine, kRun);
    for (const auto& [name, value] : c.run) run.Value(name, value);

    // Only repair 1 is checked; its row is index 0.
    const auto model = Run({1});
    EXPECT_EQ(BrowserRepairModel::StatusText(model.rows()[0]), "Completed");
    // The comparison is exact and ordered. The third case keeps "A" because an empty page is never
    // searched for in data, though every string contains the empty string.
    EXPECT_EQ(RunValues(), c.left);
    // Only the LocalMachine Main key was planted, yet both roots must end with the blank page and
    // the default title.
    for (RootKey root : {RootKey::LocalMachine, RootKey::CurrentUser}) {
      EXPECT_EQ(Read(root, kMain, "start page"), RawValue::String("about:blank"));
      EXPECT_EQ(Read(root, kMain, "Window Title"), RawValue::String("Microsoft Internet Explorer"));
    }
    // The search page is checked only under LocalMachine, where it must be emptied rather than
    // deleted.
    EXPECT_EQ(Read(RootKey::LocalMachine, kMain, "Search Page"), RawValue::String(""));
  }
}

// No Run value names the planted program, so repair 1 finds it by its path alone. It must leave
// the disk and appear as exactly one recycled item.
TEST_F(BrowserRepairTest, RepairOneSendsTheDroppedProgramToTheRecycleBin) {
  m_.PlantFile("C:\\Program Files\\registry.exe");
  Run({1});
  EXPECT_FALSE(m_.files().FileExists("C:\\Program Files\\registry.exe"));
  EXPECT_EQ(m_.files().recycled().size(), 1u);
}

TEST_F(BrowserRepairTest, ValueRepairsWriteTheirValuesAndTheSearchPageComesFromTheOptions) {
  // Four value repairs run together in one pass. Each assertion below checks the value's type as
  // well as its data.
  Run({2, 3, 4, 8});
  const std::string pol = "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\";
  // NoFolderOptions is expected as four zero bytes of binary data, not as a DWORD.
  EXPECT_EQ(Read(RootKey::LocalMachine, pol + "Explorer", "NoFolderOptions"),
            RawValue::Binary({0, 0, 0, 0}));
  EXPECT_EQ(
      Read(RootKey::Users,
           ".DEFAULT\\Software\\Policies\\Microsoft\\Internet Explorer\\Control Panel", "homepage"),
      RawValue::Dword(0));
  EXPECT_EQ(Read(RootKey::CurrentUser, pol + "System", "DisableRegistryTools"), RawValue::Dword(0));
  // This value takes its data from the model's options, so it must equal kSearchPage exactly.
  EXPECT_EQ(Read(RootKey::LocalMachine, "SOFTWARE\\Microsoft\\Internet Explorer\\Search",
                 "SearchAssistant"),
            RawValue::String(kSearchPage));
  EXPECT_EQ(Read(RootKey::CurrentUser, pol + "Explorer", "RestrictRun"), RawValue::Dword(0));
}

TEST_F(BrowserRepairTest, ClearingRepairsEmptyTheirKeysAndCompleteWhenRunTwice) {
  m_.Key(RootKey::CurrentUser, "Software\\Microsoft\\Internet Explorer\\TypedUrls")
      .String("url1", "http://a")
      .String("url2", "http://b");
  auto menu = m_.Key(RootKey::CurrentUser, "Software\\Microsoft\\Internet Explorer\\MenuExt");
  // The key's default value plus a subkey. The repair must clear the value and keep the subkey.
  menu.String("", "x").Subkey("&Search").String("", "res://x");
  auto ext = m_.Key(RootKey::LocalMachine, "SOFTWARE\\Microsoft\\Internet Explorer\\Extensions");
  // A plain value plus a subkey, the opposite of MenuExt: here the subkey goes and the value
  // stays.
  ext.String("Keep", "1").Subkey("{A}").String("ButtonText", "Bad");

  // The second pass finds nothing left to remove and must still report Completed, so an already
  // empty key is not a failure.
  for (int pass = 0; pass < 2; ++pass) {
    const auto model = Run({11, 12, 13});
    // Rows 10 to 12 hold repairs 11 to 13.
    for (int n : {10, 11, 12})
      EXPECT_EQ(BrowserRepairModel::StatusText(model.rows()[n]), "Completed") << pass;
  }
  auto typed = m_.registry().OpenRead(RootKey::CurrentUser,
                                      "Software\\Microsoft\\Internet Explorer\\TypedUrls");
  // The TypedUrls key itself must survive the clearing; only its values are gone.
  ASSERT_TRUE(typed);
  EXPECT_TRUE(typed->ValueNames().empty());
  auto menu_key = m_.registry().OpenRead(RootKey::CurrentUser,
                                         "Software\\Microsoft\\Internet Explorer\\MenuExt");
  EXPECT_TRUE(menu_key->ValueNames().empty());
  EXPECT_EQ(menu_key->SubkeyNames(), std::vector<std::string>{"&Search"});
  auto ext_key = m_.registry().OpenRead(RootKey::LocalMachine,
                                        "SOFTWARE\\Microsoft\\Internet Explorer\\Extensions");
  EXPECT_TRUE(ext_key->SubkeyNames().empty());
  EXPECT_EQ(ext_key->ValueNames(), std::vector<std::string>{"Keep"});
}

TEST_F(BrowserRepairTest, ARowWithAFailedWriteOrDeletionShowsFailedWithTheReason) {
  const std::string sys = "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
  m_.Key(RootKey::CurrentUser, sys).Dword("DisableRegistryTools", 1);
  // Repair 3 writes DisableRegistryTools, so locking that value makes the write fail with access
  // denied.
  m_.registry().LockValue(RootKey::CurrentUser, sys, "DisableRegistryTools");
  auto typed = m_.Key(RootKey::CurrentUser, "Software\\Microsoft\\Internet Explorer\\TypedUrls");
  typed.String("url1", "a");
  // Locks the only TypedUrls value so that repair 12's deletion fails.
  m_.registry().LockValue(RootKey::CurrentUser, typed.path(), "url1");

  m_.Key(RootKey::CurrentUser, "Software\\Microsoft\\Internet Explorer\\MenuExt").String("m", "x");
  // Denying the open means repair 11 cannot even list MenuExt.
  m_.registry().DenyOpen(RootKey::CurrentUser, "Software\\Microsoft\\Internet Explorer\\MenuExt");

  // Repair 7 touches nothing that is locked and must complete beside the failing rows.
  const auto model = Run({3, 7, 11, 12});
  const std::string& registry_tools = BrowserRepairModel::StatusText(model.rows()[2]);
  // rfind with position 0 returns 0 only when the status starts with "Failed: ". The reason after
  // it names the value and the error.
  EXPECT_EQ(registry_tools.rfind("Failed: ", 0), 0u) << registry_tools;
  EXPECT_NE(registry_tools.find("DisableRegistryTools"), std::string::npos);
  EXPECT_NE(registry_tools.find("access denied"), std::string::npos);
  EXPECT_EQ(BrowserRepairModel::StatusText(model.rows()[6]), "Completed");
  EXPECT_EQ(BrowserRepairModel::StatusText(model.rows()[11]).rfind("Failed: ", 0), 0u);
  // A key that cannot even be read fails its row too, naming the key.
  const std::string& menu = BrowserRepairModel::StatusText(model.rows()[10]);
  EXPECT_EQ(menu.rfind("Failed: ", 0), 0u) << menu;
  EXPECT_NE(menu.find("MenuExt: Error: the key could not be read"), std::string::npos) << menu;
  EXPECT_EQ(BrowserRepairModel::StatusText(model.rows()[0]), "");  // not checked, not touched

  // Failed rows and rows still being repaired both show red, completed rows show green, and
  // untouched rows show black.
  EXPECT_EQ(BrowserRepairStatusColor(model.rows()[2].state), StatusColor::Red);
  EXPECT_EQ(BrowserRepairStatusColor(RepairState::Repairing), StatusColor::Red);
  EXPECT_EQ(BrowserRepairStatusColor(model.rows()[6].state), StatusColor::Green);
  EXPECT_EQ(BrowserRepairStatusColor(model.rows()[0].state), StatusColor::Black);
}

// The backup must hold enough to undo every change of a full run, including nested subkeys and
// deleted Run values.
TEST_F(BrowserRepairTest, TheBackupOfARunImportsBackToTheRegistryBeforeIt) {
  m_.Key(RootKey::LocalMachine, kMain).String("start page", "http://hijack.example");
  m_.Key(RootKey::LocalMachine, kRun)
      .String("hijack", "c:\\x.exe http://hijack.example")
      .String("Imp", "regedit /s c:\\evil.reg")
      .String("Sound", "c:\\sound.exe");
  m_.Key(RootKey::CurrentUser, "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System")
      .Dword("NoDispCPL", 1);
  m_.Key(RootKey::CurrentUser, "Software\\Microsoft\\Internet Explorer\\TypedUrls")
      .String("url1", "http://a");
  m_.Key(RootKey::LocalMachine, "SOFTWARE\\Microsoft\\Internet Explorer\\Extensions\\{A}")
      .String("ButtonText", "Bad")
      .Subkey("Deeper")
      .Dword("n", 2);
  // Taken after planting and before the run; importing the backup must bring the machine back to
  // exactly this state.
  const auto before = m_.Snapshot();

  std::vector<int> all(13);
  // Fills in repair numbers 1 to 13, so every row is checked.
  for (int i = 0; i < 13; ++i) all[i] = i + 1;
  const auto model = Run(all);
  for (const auto& row : model.rows())
    EXPECT_EQ(BrowserRepairModel::StatusText(row), "Completed") << row.name;
  ASSERT_FALSE(model.backup_file().empty());
  // The backup is written into the RepairBackup folder under a BrowserRepair_ prefix.
  EXPECT_NE(model.backup_file().find("RepairBackup\\BrowserRepair_"), std::string::npos);
  // Without some change here, the final equality would pass without proving anything.
  ASSERT_NE(m_.Snapshot(), before);

  core::NullProgress progress;
  const auto restored =
      changes::ImportRegFile(m_.machine(), *m_.files().ReadFile(model.backup_file()), progress);
  // If complete() is false, part of the import was not applied; the error text is printed then.
  EXPECT_TRUE(restored.complete()) << restored.error;
  EXPECT_EQ(m_.Snapshot(), before);
}

TEST_F(BrowserRepairTest, AnUnwritableBackupChangesNothing) {
  m_.Key(RootKey::CurrentUser, "Software\\Microsoft\\Internet Explorer\\TypedUrls")
      .String("url1", "http://a");
  // A plain file planted where the backup folder belongs makes the backup unwritable.
  m_.files().PlantFile("C:\\Program Files\\Corvane\\RepairBackup", "a file, not a folder");
  const auto before = m_.Snapshot();
  BrowserRepairModel model({kSearchPage});
  std::string error;
  // Prepare must report the failure with a non-empty message.
  EXPECT_FALSE(model.Prepare(m_.machine(), error));
  EXPECT_FALSE(error.empty());
  // After a failed Prepare every Repair call returns false, and the snapshot confirms the registry
  // is unchanged.
  for (size_t i = 0; i < model.rows().size(); ++i) EXPECT_FALSE(model.Repair(m_.machine(), i));
  EXPECT_EQ(m_.Snapshot(), before);
}

}  // namespace
}  // namespace corvane::utilities
