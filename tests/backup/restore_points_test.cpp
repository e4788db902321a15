/*
 * Tests parsing of WMI date-time text, the restore point list, the create, restore and remove
 * actions, and turning the System Restore service back on. The actions run against
 * SimRestorePoints, SimClock and a simulated machine. LoadRestorePointRows filters the points and
 * converts their times to local time using the clock's UTC offset. Each action returns an outcome
 * with ok and one of the message constants, and removal also depends on the Windows version.
 * EnableSystemRestoreService backs up the setting it changes, and importing that backup brings the
 * registry back.
 */
#include "backup/restore_point_model.h"

#include <gtest/gtest.h>

#include "backup/wmi_date_time.h"
#include "changes/reg_backup.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_machine.h"
#include "platform/sim/sim_restore_points.h"
#include "regclean/test_machine.h"

namespace corvane::backup {
namespace {

using platform::RestorePoint;

TEST(WmiDateTime, FieldsByPositionAndTheOffsetTakenOff) {
  struct Case {
    const char* text;
    std::optional<core::DateTime> utc;
  };
  // The text is year, month, day, hour, minute, second, a dot, microseconds, then a signed offset
  // in minutes that is subtracted. For example, 10:30 with +060 becomes 9:30, 22:30 with -300
  // becomes 03:30 the next day, and 00:30 on the first day of the year with +120 becomes 22:30 of
  // the year before. Microseconds 123456 keep only 123 milliseconds.
  const Case cases[] = {
      {"20240315103045.123456+000", core::DateTime{2024, 3, 15, 10, 30, 45, 123}},
      {"20240315103045.000000+060", core::DateTime{2024, 3, 15, 9, 30, 45}},
      {"20240315223000.000000-300", core::DateTime{2024, 3, 16, 3, 30, 0}},  // crosses midnight
      {"20240101003000.000000+120", core::DateTime{2023, 12, 31, 22, 30, 0}},
      {"2024031510304.000000+000", std::nullopt},   // one digit short
      {"20240315103045,000000+000", std::nullopt},  // no dot
      {"20241315103045.000000+000", std::nullopt},  // month 13
      {"20240230103045.000000+000", std::nullopt},  // 30 February
      {"2024031510304x.000000+000", std::nullopt},  // a letter
      {"20240315103045.000000*000", std::nullopt},  // no sign
      {"", std::nullopt},
  };
  // Any malformed text, including an impossible date, yields no time rather than a wrong one.
  for (const auto& c : cases) EXPECT_EQ(ParseWmiDateTime(c.text), c.utc) << c.text;
}

TEST(RestorePointList, ListsOnlyCompletePointsThatWereNotCancelled) {
  platform::sim::SimRestorePoints points;
  platform::sim::SimClock clock;
  // With the local offset at -300 minutes, 15:00 UTC becomes 10:00 local, as checked below.
  clock.SetUtcOffsetMinutes(-300);
  points.Add({"Installed Foo", "20240315150000.000000+000", "0", "12"});
  // Of these points only "Installed Foo" and "Odd time" are kept. The cancelled point and those
  // with an empty description, time or sequence number are dropped.
  points.Add({"Cancelled setup", "20240315150000.000000+000", "13", "13"});
  points.Add({"", "20240315150000.000000+000", "0", "14"});
  points.Add({"No time", "", "0", "15"});
  points.Add({"No number", "20240315150000.000000+000", "0", ""});
  points.Add({"Odd time", "yesterday", "0", "16"});
  std::vector<RestorePointRow> rows;
  ASSERT_TRUE(LoadRestorePointRows(points, clock, rows).ok());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].description, "Installed Foo");
  EXPECT_EQ(rows[0].created, (core::DateTime{2024, 3, 15, 10, 0, 0}));  // local, five hours west
  EXPECT_EQ(rows[0].sequence_number, "12");
  // A time that cannot be read keeps its row and shows as given.
  EXPECT_FALSE(rows[1].created);
  // RowDateText uses the formatter only when a time was parsed; otherwise it falls back to the raw
  // text.
  EXPECT_EQ(RowDateText(rows[1], [](const core::DateTime&) { return std::string("x"); }),
            "yesterday");
}

TEST(RestorePointList, WithoutSystemRestoreEveryActionSaysSo) {
  platform::sim::SimRestorePoints points;
  platform::sim::SimClock clock;
  points.SetAvailable(false);
  std::vector<RestorePointRow> rows;
  // Loading reports kErrorNotSupported when System Restore is not available.
  EXPECT_EQ(LoadRestorePointRows(points, clock, rows).error, platform::kErrorNotSupported);
  const platform::WindowsVersion win7{6, 1, 7601};
  for (const auto& outcome : {CreateRestorePoint(points, "x"), RestoreToPoint(points, "1"),
                              RemoveRestorePoint(points, win7, "1")}) {
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, kNotAvailableText);
  }
}

TEST(RestorePointActions, CreateThenListRestoreAndRemove) {
  platform::sim::SimRestorePoints points;
  platform::sim::SimClock clock;
  points.Add({"Old", "20240101000000.000000+000", "0", "7"});
  // The next created point receives this time.
  points.SetCreationTime("20240315100000.000000+000");
  auto created = CreateRestorePoint(points, "Before the tweak");
  EXPECT_TRUE(created.ok);
  EXPECT_EQ(created.message, kCreatedText);
  std::vector<RestorePointRow> rows;
  LoadRestorePointRows(points, clock, rows);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].description, "Before the tweak");
  // The new point's number is one more than the highest existing one: 7 gives 8.
  EXPECT_EQ(rows[1].sequence_number, "8");

  // A restore asks for the reboot; the model itself never reboots.
  const auto restored = RestoreToPoint(points, "8");
  EXPECT_TRUE(restored.ok);
  EXPECT_EQ(restored.message, kRebootQuestion);
  // The restore is recorded for point 8, and a reboot is left to the caller through
  // kRebootQuestion.
  EXPECT_EQ(points.restored(), std::vector<uint32_t>{8});
  EXPECT_EQ(points.reboots(), 0);

  EXPECT_TRUE(RemoveRestorePoint(points, {6, 1, 7601}, "7").ok);
  LoadRestorePointRows(points, clock, rows);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].description, "Before the tweak");
}

TEST(RestorePointActions, FailuresKeepTheirMessages) {
  platform::sim::SimRestorePoints points;
  points.Add({"P", "20240101000000.000000+000", "0", "3"});
  points.FailCreate(1);
  EXPECT_EQ(CreateRestorePoint(points, "x").message, kCreateFailedText);
  points.FailRestore(1);
  EXPECT_EQ(RestoreToPoint(points, "3").message, kRestorePointFailedText);
  EXPECT_TRUE(points.restored().empty());
  // A sequence number that is not a number calls nothing.
  const auto bad = RestoreToPoint(points, "3a");
  EXPECT_FALSE(bad.ok);
  EXPECT_NE(bad.message.find("\"3a\" is not a number"), std::string::npos);
  EXPECT_FALSE(RemoveRestorePoint(points, {6, 1, 0}, "").ok);
  EXPECT_EQ(points.points().size(), 1u);
}

TEST(RestorePointActions, RemovalFollowsTheWindowsVersion) {
  struct Case {
    platform::WindowsVersion version;
    bool supported;
  };
  // Removal works on 5.1 and on 6.1 and later, but not on 4.10, 5.0 or 6.0; refused versions keep
  // the point.
  const Case cases[] = {{{4, 10, 0}, false}, {{5, 0, 0}, false}, {{5, 1, 0}, true},
                        {{6, 0, 0}, false},  {{6, 1, 0}, true},  {{6, 3, 0}, true},
                        {{10, 0, 0}, true}};
  for (const auto& c : cases) {
    platform::sim::SimRestorePoints points;
    points.Add({"P", "20240101000000.000000+000", "0", "3"});
    const auto outcome = RemoveRestorePoint(points, c.version, "3");
    EXPECT_EQ(outcome.ok, c.supported) << c.version.major << "." << c.version.minor;
    EXPECT_EQ(outcome.message, c.supported ? kRemovedPointText : kRemovePointFailedText);
    EXPECT_EQ(points.points().size(), c.supported ? 0u : 1u);
  }
}

TEST(RestorePointService, AStoppedServiceOnXpIsEnabledAndStarted) {
  regclean::test::TestMachine tm;
  auto& sim = tm.sim();
  auto& m = sim.machine();
  const platform::WindowsVersion xp{5, 1, 2600}, win7{6, 1, 7601};
  // Without the srservice key the service counts as not installed, so nothing needs enabling.
  EXPECT_FALSE(RestoreServiceNeedsEnabling(xp, m.services));  // not installed
  sim.Key(core::RootKey::LocalMachine, "SYSTEM\\CurrentControlSet\\Services\\srservice")
      .Dword("Start", platform::kServiceAutoStart);
  EXPECT_TRUE(RestoreServiceNeedsEnabling(xp, m.services));
  // On 6.1 the answer is false even with the service installed.
  EXPECT_FALSE(RestoreServiceNeedsEnabling(win7, m.services));  // Vista on: not checked
  sim.Key(core::RootKey::LocalMachine,
          "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\SystemRestore")
      .Dword("DisableSR", 1);
  // The snapshot holds DisableSR=1, so importing the backup must put that value back.
  const auto before = tm.Snapshot();
  const auto enabled = EnableSystemRestoreService(m);
  ASSERT_TRUE(enabled.ok()) << enabled.error;
  EXPECT_FALSE(RestoreServiceNeedsEnabling(xp, m.services));
  EXPECT_EQ(m.registry
                .OpenRead(core::RootKey::LocalMachine,
                          "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\SystemRestore")
                ->ReadDword("DisableSR"),
            0u);
  // The setting was backed up first: the Registry Backup window's restore
  // puts it back.
  ASSERT_FALSE(enabled.backup_file.empty());
  // The backup file name carries the System Restore prefix, so the backup window attributes it to
  // that tool.
  EXPECT_EQ(changes::BackupToolName(platform::ExtractFileName(enabled.backup_file)),
            "System Restore");
  tm.Import(*m.files.ReadFile(enabled.backup_file));
  // Importing the backup returns the registry exactly to the snapshot.
  EXPECT_EQ(tm.Snapshot(), before);
}

// A setting that cannot be written is reported, and the service is not
// started against it.
TEST(RestorePointService, ASettingThatCannotBeWrittenIsReported) {
  regclean::test::TestMachine tm;
  auto& m = tm.machine();
  const platform::WindowsVersion xp{5, 1, 2600};
  tm.Key(core::RootKey::LocalMachine, "SYSTEM\\CurrentControlSet\\Services\\srservice")
      .Dword("Start", platform::kServiceAutoStart);
  tm.Key(core::RootKey::LocalMachine, std::string(kSystemRestoreKey)).Dword("DisableSR", 1);
  // The locked value cannot be written, so DisableSR stays 1.
  tm.registry().LockValue(core::RootKey::LocalMachine, kSystemRestoreKey, "DisableSR");
  const auto enabled = EnableSystemRestoreService(m);
  EXPECT_FALSE(enabled.ok());
  EXPECT_NE(enabled.error.find("access denied"), std::string::npos) << enabled.error;
  // The service still needs enabling, which shows it was not started after the failed write.
  EXPECT_TRUE(RestoreServiceNeedsEnabling(xp, m.services));
}

TEST(SimRestorePoints, KeepsItsPointsInAnIniFile) {
  platform::sim::SimRestorePoints points;
  points.Add({"A", "20240101000000.000000+000", "0", "3"});
  points.SetAvailable(false);
  platform::sim::SimRestorePoints loaded;
  // Save and Load round-trip both the points and the availability flag.
  loaded.Load(points.Save());
  EXPECT_EQ(loaded.points().size(), 1u);
  EXPECT_EQ(loaded.points()[0].description, "A");
  std::vector<RestorePoint> out;
  // The loaded copy is still unavailable, so listing fails.
  EXPECT_FALSE(loaded.List(out).ok());
}

}  // namespace
}  // namespace corvane::backup
