#include <gtest/gtest.h>

#include "app/program_files.h"
#include "app/settings.h"
#include "formats/reg_file.h"
#include "regclean/checks/section_checks.h"
#include "regclean/repair_flow.h"
#include "regclean/repair_pipeline.h"
#include "regclean/scan_driver.h"
#include "regclean/scan_result.h"
#include "regclean/test_machine.h"

namespace corvane::regclean {
namespace {

using core::RawValue;
using core::RootKey;

constexpr char kAppPaths[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths";

// Problems the fake checks of sections 3 and 4 report: each deletes a key
// below HKEY_USERS (section 3) or one value (section 4).
std::vector<ProblemRecord>& FakeProblems(int section) {
  static std::vector<ProblemRecord> problems[2];
  return problems[section - 3];
}
void ScanFake3(CheckContext& ctx) {
  for (const auto& p : FakeProblems(3)) ctx.contents.Items(ctx.contents.Add()).Content = p;
}
void ScanFake4(CheckContext& ctx) {
  if (ctx.pass != 0) return;  // the section's second call adds nothing
  for (const auto& p : FakeProblems(4)) ctx.contents.Items(ctx.contents.Add()).Content = p;
}
ChangeStep RepairFake3(const ProblemRecord& rec) {
  return DeleteKeyStep(rec.KeyPath, rec.KeyPath);
}
ChangeStep RepairFake4(const ProblemRecord& rec) {
  return DeleteValueStep(rec.KeyPath, rec.ValueName, rec.KeyPath);
}
constexpr SectionCheck kTestChecks[] = {
    {2, ScanAppPaths, RepairAppPaths},
    {3, ScanFake3, RepairFake3},
    {4, ScanFake4, RepairFake4},
};

ProblemRecord Problem(const std::string& key_path, const std::string& value_name = "default") {
  ProblemRecord c;
  c.KeyPath = key_path;
  c.ValueName = value_name;
  return c;
}

class Repair : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeProblems(3).clear();
    FakeProblems(4).clear();
  }

  // A broken App Paths entry; returns its path below HKLM.
  std::string BrokenApp(const std::string& name) {
    const std::string path = std::string(kAppPaths) + "\\" + name;
    tm.Key(RootKey::LocalMachine, path).String("", "C:\\Gone\\" + name);
    return path;
  }

  void Scan() {
    driver.SetAllSelected(true);
    core::NullProgress progress;
    driver.ScanNow(progress);
  }

  RepairPipeline& Run(bool auto_backup = true, core::ProgressSink* sink = nullptr) {
    pipeline.Backup(auto_backup);
    core::NullProgress null;
    pipeline.Repair(sink ? *sink : null);
    pipeline.WriteResult();
    return pipeline;
  }

  formats::RegFile ReadBackup() {
    formats::RegFile file;
    formats::RegParseError error;
    auto bytes = tm.machine().files.ReadFile(pipeline.backup().file);
    EXPECT_TRUE(bytes.has_value());
    if (bytes) {
      EXPECT_TRUE(formats::ParseRegFile(*bytes, file, error)) << error.message;
    }
    return file;
  }

  std::vector<std::string> Statuses() {
    std::vector<std::string> s;
    for (const auto& row : driver.outcomes()) s.push_back(row.Content.Status);
    return s;
  }

  test::TestMachine tm;
  core::ScanState state;
  ScanDriver driver{tm.machine(), state, {}, kTestChecks};
  RepairPipeline pipeline{tm.machine(), state, driver.contents(), driver.outcomes(), kTestChecks};
};

TEST_F(Repair, BackupHoldsEveryValueTypeAndTheWholeSubtree) {
  const std::string path = BrokenApp("full.exe");
  std::vector<uint8_t> big(3000);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7);
  tm.Key(RootKey::LocalMachine, path)
      .String("Path", "C:\\Gone\\")
      .ExpandString("Expand", "%SystemRoot%\\x")
      .Binary("Big", big)
      .Dword("Dword", 256)
      .Qword("Qword", 0x0102030405060708ull)
      .MultiString("Multi", {"one", "two"})
      .Value("None", RawValue::Binary({1, 2}, core::kRegNone))
      .Value("Odd", RawValue::Binary({'a', 0, 'b'}, core::kRegSz))  // no terminator
      .String("Unicode \xE4\xB8\xAD", "\xE6\x96\x87 \"quoted\" back\\slash")
      .String("Empty", "")
      .Subkey("Sub")
      .String("", "nested default")
      .Subkey("Deeper")
      .Dword("x", 1);
  const auto before = tm.Snapshot();
  Scan();
  ASSERT_EQ(driver.contents().Section(2).Count(), 1);
  Run();
  ASSERT_FALSE(pipeline.backup().file.empty());
  EXPECT_EQ(Statuses(), std::vector<std::string>{"Repaired Successfully"});
  EXPECT_FALSE(tm.machine().registry.KeyExists(RootKey::LocalMachine, path));

  // Version 5, UTF-16LE with BOM.
  auto bytes = *tm.machine().files.ReadFile(pipeline.backup().file);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xFE);

  const formats::RegFile file = ReadBackup();
  ASSERT_EQ(file.keys.size(), 3u);
  EXPECT_EQ(file.keys[0].path, path);
  EXPECT_EQ(file.keys[1].path, path + "\\Sub");
  EXPECT_EQ(file.keys[2].path, path + "\\Sub\\Deeper");
  std::map<std::string, RawValue> values;
  for (const auto& v : file.keys[0].values) values[v.name] = v.value;
  EXPECT_EQ(values["Big"], RawValue::Binary(big));
  EXPECT_EQ(values["Dword"], RawValue::Dword(256));
  EXPECT_EQ(values["Qword"], RawValue::Qword(0x0102030405060708ull));
  EXPECT_EQ(values["None"], RawValue::Binary({1, 2}, core::kRegNone));
  EXPECT_EQ(values["Odd"], RawValue::Binary({'a', 0, 'b'}, core::kRegSz));
  EXPECT_EQ(values["Unicode \xE4\xB8\xAD"].AsString(), "\xE6\x96\x87 \"quoted\" back\\slash");
  EXPECT_EQ(values[""], RawValue::String("C:\\Gone\\full.exe"));
  EXPECT_EQ(file.keys[1].values.at(0).name, "");
  EXPECT_EQ(file.keys[1].values.at(0).value, RawValue::String("nested default"));

  // Importing the backup gives the registry back exactly.
  tm.Import(bytes);
  EXPECT_EQ(tm.Snapshot(), before);
}

TEST_F(Repair, ValueRepairBacksUpOnlyThatValueAndRestores) {
  tm.Key(RootKey::CurrentUser, "Software\\Keep").String("", "default data").String("other", "o");
  FakeProblems(4) = {Problem("HKEY_CURRENT_USER\\Software\\Keep", "default")};
  const auto before = tm.Snapshot();
  Scan();
  Run();
  const formats::RegFile file = ReadBackup();
  ASSERT_EQ(file.keys.size(), 1u);
  ASSERT_EQ(file.keys[0].values.size(), 1u);
  EXPECT_EQ(file.keys[0].values[0].name, "");
  EXPECT_EQ(file.keys[0].values[0].value, RawValue::String("default data"));
  auto key = tm.machine().registry.OpenRead(RootKey::CurrentUser, "Software\\Keep");
  ASSERT_TRUE(key);
  EXPECT_FALSE(key->ValueExists(""));
  EXPECT_TRUE(key->ValueExists("other"));

  tm.Import(*tm.machine().files.ReadFile(pipeline.backup().file));
  EXPECT_EQ(tm.Snapshot(), before);
}

TEST_F(Repair, FailedDeletionIsReportedAndNotCounted) {
  const std::string locked = BrokenApp("locked.exe");
  BrokenApp("ok.exe");
  tm.registry().DenyDelete(RootKey::LocalMachine, locked);
  Scan();
  Run();
  EXPECT_EQ(Statuses(),
            (std::vector<std::string>{"Error: access denied", "Repaired Successfully"}));
  // The failed row is the one drawn red.
  EXPECT_TRUE(driver.outcomes().Items(0).Content.failed);
  EXPECT_FALSE(driver.outcomes().Items(1).Content.failed);
  EXPECT_TRUE(tm.machine().registry.KeyExists(RootKey::LocalMachine, locked));
  EXPECT_EQ(pipeline.repaired()[1], 1);
  EXPECT_EQ(pipeline.failed(), 1);
  auto result = tm.ScanResult();
  EXPECT_EQ(result.ReadInteger("Scan", "Application Paths"), 2);
  EXPECT_EQ(result.ReadInteger("Clean", "Application Paths"), 1);
}

TEST_F(Repair, KeyRemovedByHandCountsAsRepaired) {
  const std::string path = BrokenApp("gone.exe");
  Scan();
  tm.machine().registry.DeleteKeyTree(RootKey::LocalMachine, path);
  Run();
  EXPECT_EQ(Statuses(), std::vector<std::string>{"Repaired Successfully"});
  EXPECT_TRUE(pipeline.backup().file.empty());  // nothing was left to save
  EXPECT_EQ(pipeline.repaired()[1], 1);
}

TEST_F(Repair, UnreadableSubtreeIsNotDeleted) {
  const std::string path = BrokenApp("guarded.exe");
  tm.Key(RootKey::LocalMachine, path + "\\Secret").String("v", "x");
  BrokenApp("plain.exe");
  tm.registry().DenyOpen(RootKey::LocalMachine, path + "\\Secret");
  Scan();
  Run();
  ASSERT_EQ(driver.outcomes().Count(), 2);
  EXPECT_NE(driver.outcomes().Items(0).Content.Status.find("Error: not repaired"),
            std::string::npos);
  EXPECT_NE(driver.outcomes().Items(0).Content.Status.find("access denied"), std::string::npos);
  EXPECT_TRUE(driver.outcomes().Items(0).Content.failed);
  EXPECT_EQ(driver.outcomes().Items(1).Content.Status, "Repaired Successfully");
  EXPECT_TRUE(tm.machine().registry.KeyExists(RootKey::LocalMachine, path));
}

TEST_F(Repair, BackupThatCannotBeWrittenStopsTheRepair) {
  const std::string path = BrokenApp("a.exe");
  Scan();
  tm.files().SetDiskFull('C');
  Run();
  EXPECT_FALSE(pipeline.backup().ok);
  EXPECT_FALSE(pipeline.backup().error.empty());
  EXPECT_EQ(driver.outcomes().Count(), 0);
  EXPECT_TRUE(tm.machine().registry.KeyExists(RootKey::LocalMachine, path));
}

TEST_F(Repair, NoBackupWhenAutoBackupIsOff) {
  BrokenApp("a.exe");
  Scan();
  Run(/*auto_backup=*/false);
  EXPECT_TRUE(pipeline.backup().file.empty());
  EXPECT_FALSE(tm.machine().files.Exists(
      app::BesideProgram(tm.machine().system, changes::kRepairBackupFolder)));
  EXPECT_EQ(Statuses(), std::vector<std::string>{"Repaired Successfully"});
}

TEST_F(Repair, UncheckedProblemsAreLeftAlone) {
  const std::string kept = BrokenApp("kept.exe");
  BrokenApp("fixed.exe");
  Scan();
  driver.contents().Section(2).Items(1).Content.Selected = 0;  // "kept.exe" sorts second
  Run();
  EXPECT_EQ(driver.outcomes().Count(), 1);
  EXPECT_TRUE(tm.machine().registry.KeyExists(RootKey::LocalMachine, kept));
  EXPECT_EQ(tm.ScanResult().ReadInteger("Clean", "Application Paths"), 1);
}

// Presses Cancel while the given key is being repaired.
class CancelAt final : public core::ProgressSink {
 public:
  CancelAt(core::ScanState& state, std::string name) : state_(state), name_(std::move(name)) {}
  void Current(std::string_view text) override {
    if (text == name_) state_.value = core::kRepairCancelled;
  }

 private:
  core::ScanState& state_;
  std::string name_;
};

TEST_F(Repair, CancelInSectionThreeLeavesTheRestAndCountsOnlyWhatWasDone) {
  BrokenApp("a.exe");
  for (const char* k : {"S-1-5-18\\One", "S-1-5-18\\Two", "S-1-5-18\\Three"}) {
    tm.Key(RootKey::Users, k);
    FakeProblems(3).push_back(Problem(std::string("HKEY_USERS\\") + k));
  }
  tm.Key(RootKey::CurrentUser, "Software\\V").String("x", "1");
  FakeProblems(4) = {Problem("HKEY_CURRENT_USER\\Software\\V", "x")};
  Scan();
  CancelAt cancel(state, "HKEY_USERS\\S-1-5-18\\Two");
  Run(true, &cancel);

  EXPECT_TRUE(pipeline.cancelled());
  ASSERT_EQ(driver.outcomes().Count(), 3);
  EXPECT_EQ(driver.outcomes().Items(2).Content.Name, "HKEY_USERS\\S-1-5-18\\Two");
  auto& reg = tm.machine().registry;
  EXPECT_FALSE(reg.KeyExists(RootKey::Users, "S-1-5-18\\Two"));
  EXPECT_TRUE(reg.KeyExists(RootKey::Users, "S-1-5-18\\Three"));
  EXPECT_TRUE(reg.OpenRead(RootKey::CurrentUser, "Software\\V")->ValueExists("x"));

  auto result = tm.ScanResult();
  EXPECT_EQ(result.ReadInteger("Clean", "Application Paths"), 1);
  EXPECT_EQ(result.ReadInteger("Clean", "Empty Registry Keys"), 2);
  EXPECT_EQ(result.ReadInteger("Scan", "Empty Registry Keys"), 3);
  EXPECT_EQ(result.ReadInteger("Clean", "File Extensions"), 0);
  EXPECT_EQ(result.ReadInteger("Scan", "File Extensions"), 1);
  EXPECT_FALSE(result.ReadString("Last Clean", "Last Time").empty());
}

}  // namespace
}  // namespace corvane::regclean

namespace corvane::regclean {
namespace {

// The flow both front ends run: the first-backup offer is marked done in one
// place, by one rule, and a repair backup that fails stops everything.
TEST_F(Repair, FlowMarksTheFirstBackupOfferByOneRule) {
  struct Case {
    bool due;
    bool offer_done;  // what the front end's offer reports
    bool disk_full;
    bool offered;
    bool still_due;
    bool repaired;
  } cases[] = {
      {true, true, false, true, false, true},
      {true, false, false, true, true, true},  // an export that failed stays due
      {false, true, false, false, false, true},
      {true, true, true, true, false, false},  // offer made, but no repair backup
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.due << c.offer_done << c.disk_full);
    test::TestMachine machine;
    const std::string path = std::string(kAppPaths) + "\\a.exe";
    machine.Key(RootKey::LocalMachine, path).String("", "C:\\Gone\\a.exe");
    core::ScanState scan_state;
    ScanDriver scan{machine.machine(), scan_state, {}, kTestChecks};
    scan.SetAllSelected(true);
    core::NullProgress progress;
    scan.ScanNow(progress);
    RepairPipeline repair{machine.machine(), scan_state, scan.contents(), scan.outcomes(),
                          kTestChecks};
    if (c.disk_full) machine.files().SetDiskFull('C');

    app::AppSettings settings = app::LoadSettings(machine.machine().registry, app::AppConfig{});
    settings.first_backup_due = c.due;
    int offers = 0, announced = 0;
    RepairFlowHooks hooks;
    hooks.offer_first_backup = [&] {
      ++offers;
      return c.offer_done;
    };
    hooks.before_repair = [&](const RepairPipeline&) { ++announced; };
    const RepairFlowResult flow =
        RunRepairFlow(repair, machine.machine().registry, settings, hooks, progress);

    EXPECT_EQ(offers, c.offered ? 1 : 0);
    EXPECT_EQ(settings.first_backup_due, c.still_due);
    if (c.due) {
      EXPECT_EQ(app::LoadSettings(machine.machine().registry, app::AppConfig{}).first_backup_due,
                c.still_due);
    }
    EXPECT_EQ(flow.repaired, c.repaired);
    EXPECT_EQ(flow.error.empty(), c.repaired);
    EXPECT_EQ(announced, c.repaired ? 1 : 0);
    EXPECT_EQ(machine.machine().registry.KeyExists(RootKey::LocalMachine, path), !c.repaired);
  }
}

}  // namespace
}  // namespace corvane::regclean
