/*
 * Tests registry section 2. It walks the App Paths entries under the local machine hive, resolves
 * each entry's executable from its default value and optional Path value, and reports the entries
 * whose file is missing. The fixture plants entries and collects the records keyed by KeyName. The
 * tests also cover record fields with the key-tree repair, the ignore list read beside the
 * program, abort through a progress sink, and skipping the scan when the result file records a
 * recent clean.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/program_files.h"
#include "regclean/checks/section_checks.h"
#include "regclean/checks/section_fixture.h"
#include "regclean/scan_driver.h"
#include "regclean/test_machine.h"

namespace corvane::regclean {
namespace {

using core::RawValue;
using core::RootKey;

constexpr char kAppPaths[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths";
constexpr char kAppPathsKey[] =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths";

class AppPaths : public test::SectionFixture {
 protected:
  // Plants an App Paths entry with the given default value and "Path".
  void Entry(const std::string& name, const RawValue& def, const char* path = nullptr) {
    // Entries are planted by a path relative to the hive. Records carry the full form given in
    // kAppPathsKey.
    auto key = tm.Key(RootKey::LocalMachine, std::string(kAppPaths) + "\\" + name);
    key.Value("", def);
    if (path) key.String("Path", path);
  }
  void Entry(const std::string& name, const std::string& def, const char* path = nullptr) {
    Entry(name, RawValue::String(def), path);
  }

  // Scans section 2 alone; returns KeyName -> ValueData of the records.
  std::map<std::string, std::string> Scan(core::ProgressSink* sink = nullptr) {
    std::map<std::string, std::string> found;
    // The map is keyed by KeyName, so two records with the same key name would collapse into one.
    for (const ProblemRecord& rec : Problems(2, sink)) found[rec.KeyName] = rec.ValueData;
    return found;
  }
};

TEST_F(AppPaths, ResolvesAndReportsMissingFiles) {
  tm.PlantFile("C:\\Apps\\present.exe");
  tm.PlantFile("C:\\Program Files\\Here\\here.exe");
  Entry("slash.exe", "slash.exe", "C:\\Apps\\");
  Entry("noslash.exe", "noslash.exe", "C:\\Apps");
  Entry("present.exe", "present.exe", "C:\\Apps");
  Entry("pf.exe", "%ProgramFiles%\\App\\pf.exe");
  Entry("here.exe", "%ProgramFiles%\\Here\\here.exe");
  Entry("quoted.exe", "\"C:\\Apps\\quoted.exe\"");
  Entry("sysroot.exe", "%SystemRoot%\\system32\\sysroot.exe");
  Entry("share.exe", "\\\\server\\share\\share.exe");
  Entry("floppy.exe", "A:\\floppy.exe");
  Entry("cdrom.exe", "D:\\cdrom.exe");
  Entry("removable.exe", "E:\\removable.exe");
  Entry("noext", "C:\\Apps\\noext");
  Entry("expand.exe", RawValue::ExpandString("C:\\Apps\\expand.exe"));  // not a plain string
  tm.Key(RootKey::LocalMachine, std::string(kAppPaths) + "\\nodefault.exe").String("Path", "C:\\");

  // Path joins with one backslash whether or not it ends in one. %ProgramFiles% and %SystemRoot%
  // expand to this machine's folders, and quotes are stripped. The existing files, the share, the
  // A:, D: and E: paths, the name without an extension, the expand-string value and the entry
  // without a default give no record.
  const std::map<std::string, std::string> expected = {
      {"slash.exe", "C:\\Apps\\slash.exe"},
      {"noslash.exe", "C:\\Apps\\noslash.exe"},
      {"pf.exe", "C:\\Program Files\\App\\pf.exe"},
      {"quoted.exe", "C:\\Apps\\quoted.exe"},
      {"sysroot.exe", "C:\\Windows\\system32\\sysroot.exe"},
  };
  EXPECT_EQ(Scan(), expected);
}

TEST_F(AppPaths, RecordFields) {
  Entry("Tool.exe", "tool.exe", "C:\\Tools");
  Scan();
  ASSERT_EQ(driver().contents().Section(2).Count(), 1);
  const ProblemRecord& rec = driver().contents().Section(2).Items(0).Content;
  const std::string key_path = std::string(kAppPathsKey) + "\\Tool.exe";
  EXPECT_EQ(rec.Selected, 1);
  EXPECT_EQ(rec.KeyPath, key_path);
  EXPECT_EQ(rec.KeyName, "Tool.exe");
  EXPECT_EQ(rec.ValueName, "Path");
  EXPECT_EQ(rec.ValueData, "C:\\Tools\\tool.exe");
  // The record itself carries RepairKind::None, yet RepairAppPaths deletes the whole key tree. It
  // uses the path relative to the hive, without the root name.
  EXPECT_EQ(rec.RepairAction, app::RepairKind::None);
  EXPECT_EQ(rec.Title, "The Key: " + key_path);
  EXPECT_EQ(rec.Description,
            "Application does not have executable file \"Tool.exe\" at C:\\Tools\\tool.exe");
  EXPECT_EQ(RepairAppPaths(rec).kind, ChangeKind::DeleteKeyTree);
  EXPECT_EQ(RepairAppPaths(rec).path, std::string(kAppPaths) + "\\Tool.exe");
}

TEST_F(AppPaths, IgnoredEntryIsSkippedAndLaterOnesStillReported) {
  for (const char* name : {"a.exe", "b.exe", "c.exe"})
    Entry(name, std::string("C:\\Gone\\") + name);
  const std::string ignore_file = app::BesideProgram(tm.machine().system, app::kIgnoreListFile);
  // Each line reads "Application Paths|key|value name". B.EXE suppresses b.exe, so the key part is
  // compared without case.
  tm.WriteText(ignore_file, "Application Paths|" + std::string(kAppPathsKey) +
                                "\\B.EXE|Path\r\n"
                                // The value name must match exactly: this one suppresses nothing.
                                "Application Paths|" +
                                std::string(kAppPathsKey) + "\\c.exe|path\r\n");
  const auto found = Scan();
  EXPECT_EQ(found.size(), 2u);
  EXPECT_TRUE(found.count("a.exe"));
  EXPECT_FALSE(found.count("b.exe"));
  EXPECT_TRUE(found.count("c.exe"));
}

TEST_F(AppPaths, AbortEndsTheWalkAfterTheItemAtHandAndKeepsRecords) {
  for (const char* name : {"a.exe", "b.exe", "c.exe", "d.exe", "e.exe"})
    Entry(name, std::string("C:\\Gone\\") + name);
  // The stop comes after three ticks, so a, b and c are recorded and d is not. The state then
  // returns to idle and the driver still ends on its results step.
  test::StopAfterTicks abort(state, 3);
  const auto found = Scan(&abort);
  EXPECT_EQ(found.size(), 3u);
  EXPECT_TRUE(found.count("c.exe"));
  EXPECT_FALSE(found.count("d.exe"));
  EXPECT_EQ(state.value, core::kIdle);
  EXPECT_EQ(driver().step(), ScanStep::kResults);
}

TEST_F(AppPaths, RecentlyCleanedReportsNothing) {
  Entry("a.exe", "C:\\Gone\\a.exe");
  const std::string result = app::BesideProgram(tm.machine().system, app::kScanResultFile);
  auto stamp = [&](double hours_ago) {
    // Serial times count in days, so the hours are divided by 24 to place the last clean that far
    // before now.
    const auto t = core::DateTime::FromSerial(tm.Now().ToSerial() - hours_ago / 24.0);
    tm.WriteText(result, "[Last Clean]\r\nLast Time=" + t.ToIsoText() + "\r\n");
  };
  stamp(2);
  // A clean two hours ago skips the scan and yields only the "Faults Found: 0" outcome. Five hours
  // ago scans normally, so the cutoff lies between the two.
  EXPECT_TRUE(Scan().empty());
  EXPECT_TRUE(driver().recently_cleaned());
  EXPECT_EQ(driver().outcomes().Count(), 1);
  EXPECT_EQ(driver().outcomes().Items(0).Content.Name, "Faults Found: 0");

  stamp(5);
  EXPECT_EQ(Scan().size(), 1u);
  EXPECT_FALSE(driver().recently_cleaned());
}

}  // namespace
}  // namespace corvane::regclean
