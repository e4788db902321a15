// The backup list of the Reset page and the value records of a backup.
#include <gtest/gtest.h>

#include "optimizer/optimize_backup.h"
#include "optimizer_test_machine.h"

namespace corvane::optimizer {
namespace {

TEST(OptimizeBackup, ListShowsIniFilesNamedSpeedInAnyCase) {
  test::OptimizerMachine m;
  const std::string folder = test::kBackupFolder;
  // Only .ini names that begin with "speed" in any case are listed. backup.ini, speed.txt and the
  // .reg file are left out.
  for (const char* name : {"SPEEDtest.ini", "backup.ini", "speedRestore20090312_174502.ini",
                           "speed.txt", "_20090312_174502.reg"})
    m.WriteBackup(name, "[x]\r\n");
  // A folder with a matching name is not a backup and must not be listed.
  ASSERT_TRUE(m.files().CreateDirectory(folder + "\\speedfolder.ini").ok());
  std::vector<std::string> names;
  for (const auto& row : ListBackups(m.machine())) {
    names.push_back(row.name);
    // Each row's path is the backup folder joined to the row's name.
    EXPECT_EQ(row.path, folder + "\\" + row.name);
  }
  // The listing order is not part of the contract, so the names are sorted before comparing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"SPEEDtest.ini", "speedRestore20090312_174502.ini"}));
}

TEST(OptimizeBackup, ValueRecordsKeepTypeAndBytes) {
  const std::optional<core::RawValue> values[] = {
      std::nullopt,
      core::RawValue::Dword(5),
      core::RawValue::String(""),
      core::RawValue::String("400"),
      core::RawValue::Binary({0x13, 0, 0, 0}),
      core::RawValue::Binary({}, core::kRegNone),
      core::RawValue::Binary({1, 2, 3}, core::kRegDword),  // a DWORD of odd length
  };
  // Each record must parse back to the same value: absent, empty, zero-length and odd-length data
  // included.
  for (const auto& value : values) {
    const std::string text = ValueRecord(value);
    const auto parsed = ParseValueRecord(text);
    ASSERT_TRUE(parsed) << text;
    EXPECT_EQ(*parsed, value) << text;
  }
  // The record is the type number, a colon, then the data bytes in hex. DWORD 5 is 4 and 05000000.
  EXPECT_EQ(ValueRecord(core::RawValue::Dword(5)), "4:05000000");
  EXPECT_EQ(ValueRecord(std::nullopt), "absent");
  // Refused records: empty, no colon, no type, an odd hex digit, hex that is not hex, a type that
  // is no number, a wrongly cased "absent", and a negative type.
  for (const char* bad : {"", "4", ":00", "4:0", "4:zz", "x:00", "Absent", "-1:00"})
    EXPECT_EQ(ParseValueRecord(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace corvane::optimizer
