// Error Fix: "errorlist.txt" and its specs, the rows, the repair with its
// backup, and the list we ship.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "changes/reg_import.h"
#include "regclean/test_machine.h"
#include "utilities/error_fix.h"
#include "utilities/error_fix_list.h"

namespace corvane::utilities {
namespace {

using core::RawValue;
using core::RootKey;

// A line has the form Title)ROOT\key||specs##description. Each case either yields one record or
// counts as one malformed line, never both.
TEST(ErrorListParse, LinesAndTheirParts) {
  struct Case {
    const char* line;
    bool fix;
    const char* title;
    const char* key_path;
    const char* values;
    const char* description;
  };
  // The title stops at the first ")", so "Title (x" keeps its open bracket. The description starts
  // at the first "##" after the specs and keeps any later "##". A spec such as "B#$2@1" contains
  // "#$", not "##". Surrounding spaces and a trailing "\r" are trimmed, and only full root names
  // with a key below them are accepted.
  const Case cases[] = {
      {"T)HKEY_CURRENT_USER\\Software\\X||A#1$1@0,B#$2@1##Why (and how), ## too", true, "T",
       "HKEY_CURRENT_USER\\Software\\X", "A#1$1@0,B#$2@1", "Why (and how), ## too"},
      {"Title (x)HKEY_LOCAL_MACHINE\\SOFTWARE\\Y||A#1$1@0", true, "Title (x",
       "HKEY_LOCAL_MACHINE\\SOFTWARE\\Y", "A#1$1@0", ""},
      {"  Spaced)HKEY_USERS\\.DEFAULT\\K||A#1$1@0##d  \r", true, "Spaced",
       "HKEY_USERS\\.DEFAULT\\K", "A#1$1@0", "d"},
      {"no bracket HKEY_CURRENT_USER\\X||A#1$1@0##d", false},
      {"T)HKEY_CURRENT_USER\\X A#1$1@0##d", false},   // no "||"
      {"T||A#1$1@0)HKEY_CURRENT_USER\\X##d", false},  // "||" before ")"
      {")HKEY_CURRENT_USER\\X||A#1$1@0##d", false},   // no title
      {"T)HKCU\\Software\\X||A#1$1@0##d", false},     // not a root name
      {"T)HKEY_CURRENT_USER||A#1$1@0##d", false},     // no key below the root
      {"\x01\xff garbage ))) ||| ###", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const ErrorListFile file = ParseErrorList(c.line);
    // The ASSERT ends a case before records[0] is read when nothing parsed.
    ASSERT_EQ(file.records.size(), c.fix ? 1u : 0u);
    EXPECT_EQ(file.malformed_lines, c.fix ? 0u : 1u);
    if (!c.fix) continue;
    EXPECT_EQ(file.records[0].Title, c.title);
    EXPECT_EQ(file.records[0].KeyPath, c.key_path);
    EXPECT_EQ(file.records[0].Values, c.values);
    EXPECT_EQ(file.records[0].Description, c.description);
  }
  // Blank lines, whether CR-only, LF-only or spaces only, are skipped without being counted as
  // malformed.
  EXPECT_EQ(ParseErrorList("\r\n\n   \n").malformed_lines, 0u);
}

// A spec has the form name#data$op@type. Op 1 writes and op 2 does not; op 3 or a non-digit op is
// rejected. Type 0 is an integer and 1 a string; type 7 is rejected.
TEST(ErrorListParse, Specs) {
  struct Case {
    const char* text;
    bool ok;
    const char* name = "";
    const char* data = "";
    bool writes = false;
    bool integer = false;
  };
  // For example, "EnableX#1$1@0" gives the name EnableX and data "1", written as an integer. In
  // "#exefile$1@1" the empty name means the key's default value. Quotes and percent signs pass
  // into the data untouched.
  const Case cases[] = {
      {"EnableX#1$1@0", true, "EnableX", "1", true, true},
      {"OldValue#$2@1", true, "OldValue", "", false, false},
      {"#exefile$1@1", true, "", "exefile", true, false},  // the default value
      {"Cmd#\"%1\" %*$1@1", true, "Cmd", "\"%1\" %*", true, false},
      {"N#5$1@x", true, "N", "5", true, true},  // a non-digit type counts as 0
      {"N#5$1@7", false},
      {"N#5$3@0", false},
      {"N#5$x@0", false},
      {"N5$1@0", false},
      {"N#5 1@0", false},
      {"N#5$1 0", false},
      {"N#5$", false},
      {"N#5$1@", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto spec = ParseErrorSpec(c.text);
    // The ASSERT ends a case before spec is dereferenced when parsing failed.
    ASSERT_EQ(spec.has_value(), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(spec->name, c.name);
    EXPECT_EQ(spec->data, c.data);
    EXPECT_EQ(spec->writes(), c.writes);
    EXPECT_EQ(spec->integer(), c.integer);
  }
  // Empty pieces between commas are kept, so the caller sees one entry for each comma-separated
  // slot.
  EXPECT_EQ(SplitSpecs("a,b,,c"), (std::vector<std::string>{"a", "b", "", "c"}));
}

// Surrounding spaces and one leading "+" are accepted. Negatives wrap to 32 bits, so "-1" gives
// 0xFFFFFFFF. 4294967296 and -2147483649 fall outside the range and give nullopt, as do hex,
// trailing letters and "+-1".
TEST(ErrorListParse, IntegerData) {
  const std::pair<const char*, std::optional<uint32_t>> cases[] = {
      {"0", 0u},          {"255", 255u},       {" 42 ", 42u},
      {"+7", 7u},         {"-1", 0xFFFFFFFFu}, {"4294967295", 0xFFFFFFFFu},
      {"4294967296", {}}, {"-2147483649", {}}, {"", {}},
      {"1x", {}},         {"0x10", {}},        {"abc", {}},
      {"+-1", {}},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ParseSpecInteger(text), value) << text;
}

constexpr const char* kPolicies = "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";

class ErrorFixTest : public ::testing::Test {
 protected:
  void Load(const std::string& text) { model_.Load(ParseErrorList(text)); }
  // Returns the index of the first row with this caption. When none matches it records a failure
  // and returns 0 so the test can go on.
  size_t RowOf(std::string_view caption) {
    for (size_t i = 0; i < model_.rows().size(); ++i)
      if (model_.rows()[i].caption == caption) return i;
    ADD_FAILURE() << caption;
    return 0;
  }
  // Reads only under the CurrentUser policies key.
  std::optional<RawValue> Read(const std::string& name) {
    auto key = m_.registry().OpenRead(RootKey::CurrentUser, kPolicies);
    return key ? key->Read(name) : std::nullopt;
  }

  regclean::test::TestMachine m_;
  ErrorFixModel model_;
};

// Two lines share the title "Policies" on different keys; the model merges them into one row whose
// description is the first line's. The blank line is skipped and "Broken line" is the only
// malformed line. "Odd specs" holds two bad specs, "garbage" and op 9.
constexpr const char* kList =
    "IE five)HKEY_LOCAL_MACHINE\\SOFTWARE\\IE||IsInstalled#0$1@0##five\n"
    "IE six)HKEY_LOCAL_MACHINE\\SOFTWARE\\IE||IsInstalled#0$1@0##six\n"
    "Policies)HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System"
    "||EnableX#1$1@0,OldValue#$2@1,Name#text$1@1##first description\n"
    "Policies)HKEY_LOCAL_MACHINE\\SOFTWARE\\Lm||Second#7$1@0##second description\n"
    "\n"
    "Broken line without the parts\n"
    "Bad number)HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System"
    "||Fine#1$1@0,Count#twelve$1@0##d\n"
    "Missing key)HKEY_CURRENT_USER\\Software\\Nowhere||V#1$1@0##d\n"
    "Odd specs)HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System"
    "||Good#2$1@0,garbage,Bad#1$9@0##d\n";

TEST_F(ErrorFixTest, RowsDescriptionsAndSelection) {
  Load(kList);
  // Only the broken line counts; the blank line does not.
  EXPECT_EQ(model_.malformed_lines(), 1u);
  std::vector<std::string> captions;
  for (const auto& row : model_.rows()) captions.push_back(row.caption);
  // File rows keep file order after merging and are followed by four built-in rows.
  EXPECT_EQ(captions,
            (std::vector<std::string>{
                "IE five", "IE six", "Policies", "Bad number", "Missing key", "Odd specs",
                "\"Internal application error\" occurred in Windows Media Player",
                "1607:Unable to install InstallShield Scripting Runtime",
                "Unable to open new window by IE hyperlink", "Unable to update Windows online"}));
  EXPECT_EQ(model_.Description(RowOf("Policies")), "first description");
  EXPECT_EQ(model_.Description(RowOf("Unable to update Windows online")),
            "The [Windows] issue of unable to update online.");
  // This built-in row has a description but no fix.
  EXPECT_FALSE(model_.rows()[RowOf("Unable to update Windows online")].fixable);

  // The first two rows warn when they are being checked but not when unchecked; row 2 never warns.
  EXPECT_TRUE(model_.NeedsWarning(0, true));
  EXPECT_TRUE(model_.NeedsWarning(1, true));
  EXPECT_FALSE(model_.NeedsWarning(1, false));
  EXPECT_FALSE(model_.NeedsWarning(2, true));

  // Row 0 is checked by hand, yet after SelectAll(true) only rows from kBrowserReinstallRows on
  // are checked, so row 0 is cleared again.
  model_.SetChecked(0, true);
  model_.SelectAll(true);
  for (size_t i = 0; i < model_.rows().size(); ++i)
    EXPECT_EQ(model_.rows()[i].checked, i >= kBrowserReinstallRows) << i;
  model_.SelectAll(false);
  EXPECT_FALSE(model_.AnyChecked());
}

TEST_F(ErrorFixTest, RepairAppliesEveryLineOfAnErrorAndSaysWhatWasNot) {
  // Existing values give the fix something to overwrite and something to delete. SOFTWARE\Lm
  // exists but has no "Second" yet.
  m_.Key(RootKey::CurrentUser, kPolicies).Dword("EnableX", 0).String("OldValue", "x");
  m_.Key(RootKey::LocalMachine, "SOFTWARE\\Lm");
  Load(kList);
  for (auto caption :
       {"Policies", "Bad number", "Missing key", "Odd specs", "Unable to update Windows online"})
    model_.SetChecked(RowOf(caption), true);
  // Repair runs the checked rows in row order and returns one outcome for each.
  const ErrorFixRun run = model_.Repair(m_.machine());

  // Both lines of "Policies".
  EXPECT_EQ(Read("EnableX"), RawValue::Dword(1));
  EXPECT_FALSE(Read("OldValue"));
  EXPECT_EQ(Read("Name"), RawValue::String("text"));
  EXPECT_EQ(m_.registry().OpenRead(RootKey::LocalMachine, "SOFTWARE\\Lm")->Read("Second"),
            RawValue::Dword(7));
  // A bad number fails its own error whole; the others still apply.
  EXPECT_FALSE(Read("Fine"));
  EXPECT_EQ(Read("Good"), RawValue::Dword(2));
  // A key that does not exist is not created; its write is counted as not present.
  EXPECT_FALSE(m_.registry().KeyExists(RootKey::CurrentUser, "Software\\Nowhere"));
  // "garbage" and "Bad#1$9@0" are skipped as malformed, while "Good" from the same line still
  // applies.
  EXPECT_EQ(run.malformed_specs, 2u);

  ASSERT_EQ(run.outcomes.size(), 5u);
  EXPECT_EQ(run.outcomes[0].result, ErrorFixOutcome::Result::Applied);
  // The four steps are EnableX, the deletion of OldValue, Name, and Second from the merged second
  // line.
  EXPECT_EQ(run.outcomes[0].applied, 4u);
  EXPECT_EQ(run.outcomes[1].result, ErrorFixOutcome::Result::Failed);
  // Outcome 2 is "Missing key" and outcome 4 is the built-in row with no fix.
  EXPECT_EQ(run.outcomes[2].not_present, 1u);
  EXPECT_EQ(run.outcomes[4].result, ErrorFixOutcome::Result::NothingToFix);
  EXPECT_FALSE(run.AllApplied());
  const std::string message = run.Message();
  // The message joins its lines with "\r" and includes the path of the backup file.
  for (auto part : {"Not every error could be repaired.", "Repaired:\r- Policies",
                    "Bad number: the value \"Count\"", "\"twelve\"",
                    "have no fix to apply:\r- Unable to update Windows online",
                    "2 values of the list are not in the form", "RepairBackup\\ErrorFix_"})
    EXPECT_NE(message.find(part), std::string::npos) << part << "\n" << message;
}

TEST_F(ErrorFixTest, ACleanRunSaysSuccessAndItsBackupUndoesIt) {
  m_.Key(RootKey::CurrentUser, kPolicies).Dword("EnableX", 0).String("OldValue", "x");
  // Second already holds 3, so the backup must restore the old data rather than just delete the
  // value.
  m_.Key(RootKey::LocalMachine, "SOFTWARE\\Lm").Dword("Second", 3);
  const auto before = m_.Snapshot();
  Load(kList);
  model_.SetChecked(RowOf("Policies"), true);
  const ErrorFixRun run = model_.Repair(m_.machine());
  EXPECT_TRUE(run.AllApplied());
  // rfind with position 0 checks that the message starts with the success text.
  EXPECT_EQ(run.Message().rfind("The error(s) has been repaired successfully!", 0), 0u);
  ASSERT_NE(m_.Snapshot(), before);

  core::NullProgress progress;
  const auto restored =
      changes::ImportRegFile(m_.machine(), *m_.files().ReadFile(run.backup_file), progress);
  EXPECT_TRUE(restored.complete()) << restored.error;
  EXPECT_EQ(m_.Snapshot(), before);

  // A run whose only trouble is values skipped for their form is no success.
  model_.SetChecked(RowOf("Policies"), false);
  model_.SetChecked(RowOf("Odd specs"), true);
  const ErrorFixRun odd = model_.Repair(m_.machine());
  // "Odd specs" still applies "Good", so its outcome is Applied, yet its skipped specs keep the
  // message from reporting success.
  EXPECT_EQ(odd.outcomes[0].result, ErrorFixOutcome::Result::Applied);
  EXPECT_EQ(odd.Message().rfind("Not every error could be repaired.", 0), 0u) << odd.Message();
}

TEST_F(ErrorFixTest, AFailedWriteIsReportedAndAMissingListLeavesTheListEmpty) {
  m_.Key(RootKey::CurrentUser, kPolicies).Dword("EnableX", 0);
  // Locking EnableX makes its write fail with access denied, which fails the whole row.
  m_.registry().LockValue(RootKey::CurrentUser, kPolicies, "EnableX");
  Load(kList);
  model_.SetChecked(RowOf("Policies"), true);
  const ErrorFixRun run = model_.Repair(m_.machine());
  EXPECT_EQ(run.outcomes[0].result, ErrorFixOutcome::Result::Failed);
  EXPECT_NE(run.Message().find("EnableX: Error: access denied"), std::string::npos)
      << run.Message();

  std::string error;
  // The test machine has no errorlist.txt. Loading fails with an error naming the file and empties
  // the model, including the built-in rows it held from kList.
  EXPECT_FALSE(LoadErrorFixList(m_.machine(), model_, error));
  EXPECT_NE(error.find("errorlist.txt"), std::string::npos) << error;
  EXPECT_TRUE(model_.rows().empty());
}

// The list shipped beside the program.
TEST(ShippedErrorList, EveryLineAndSpecIsWellFormed) {
  // CORVANE_SOURCE_DIR comes from the build. Binary mode keeps any "\r", which the parser trims.
  std::ifstream in(CORVANE_SOURCE_DIR "/resources/errorlist.txt", std::ios::binary);
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  const ErrorListFile file = ParseErrorList(text.str());
  EXPECT_EQ(file.malformed_lines, 0u);
  // At least ten records are expected, and the first two titles must name the two browser
  // versions.
  ASSERT_GE(file.records.size(), 10u);
  EXPECT_NE(file.records[0].Title.find("IE 5.x"), std::string::npos);
  EXPECT_NE(file.records[1].Title.find("IE 6.x"), std::string::npos);

  ErrorFixModel model;
  model.Load(file);
  // Rows without a fix are skipped. Each fixable row needs a description and must plan cleanly:
  // PlanRow returns true, finds no malformed spec and yields at least one step.
  for (size_t row = 0; row < model.rows().size(); ++row) {
    if (!model.rows()[row].fixable) continue;
    EXPECT_FALSE(model.Description(row).empty()) << model.rows()[row].caption;
    std::vector<changes::ChangeStep> steps;
    size_t malformed = 0;
    std::string reason;
    EXPECT_TRUE(model.PlanRow(row, steps, malformed, reason)) << reason;
    EXPECT_EQ(malformed, 0u) << model.rows()[row].caption;
    EXPECT_FALSE(steps.empty()) << model.rows()[row].caption;
  }
}

}  // namespace
}  // namespace corvane::utilities
