/*
 * Tests the shared DLL section. There, each value name of the SharedDlls key is a file path and
 * its data is a use count. Values are planted in several encodings and on several kinds of path,
 * the section is scanned alone, and the value name to recorded count map is compared. Other tests
 * check that certain locations are never reported, that ignore entries and an abort shorten the
 * records, and that repair deletes only the values that were reported.
 */
#include <gtest/gtest.h>

#include "regclean/checks/section_fixture.h"

namespace corvane::regclean {
namespace {

using core::RawValue;
using core::RootKey;

constexpr int kSharedDlls = 10;
constexpr char kKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDlls";
// KeyPath as records show it, and also the middle field of an ignore entry.
const std::string kKeyPath = std::string("HKEY_LOCAL_MACHINE\\") + kKey;

class SharedDlls : public test::SectionFixture {
 protected:
  // ValueName -> ValueData (the use count) of the records.
  std::map<std::string, std::string> Found() {
    // Built from ByValueName, which flags any value name seen twice.
    std::map<std::string, std::string> out;
    for (const auto& [name, rec] : ByValueName(kSharedDlls)) out[name] = rec.ValueData;
    return out;
  }
};

TEST_F(SharedDlls, UseCountsInEveryEncoding) {
  struct Case {
    const char* file;
    RawValue count;
    bool exists;
    const char* reported;  // the recorded use count, or nullptr
  };
  // From these rows: a count is reported when it is zero or when the file is missing. DWORD
  // 0xFFFFFFFF reads as -1. Text that is not wholly a number counts 0. The single byte 0x0A gives
  // 0 while 0x10 gives 10. A QWORD counts -1 whatever it holds.
  const Case cases[] = {
      {"C:\\Lib\\dword3.dll", RawValue::Dword(3), true, nullptr},
      {"C:\\Lib\\dword0.dll", RawValue::Dword(0), true, "0"},  // unused though present
      {"C:\\Lib\\dwordgone.dll", RawValue::Dword(5), false, "5"},
      {"C:\\Lib\\negative.dll", RawValue::Dword(0xFFFFFFFF), false, "-1"},
      {"C:\\Lib\\text3.dll", RawValue::String("3"), true, nullptr},
      {"C:\\Lib\\text0.dll", RawValue::String("0"), true, "0"},
      {"C:\\Lib\\textgone.dll", RawValue::String("7"), false, "7"},
      {"C:\\Lib\\garbage.dll", RawValue::String("abc"), true, "0"},
      {"C:\\Lib\\trailing.dll", RawValue::String("3x"), true, "0"},
      {"C:\\Lib\\expand.dll", RawValue::ExpandString("2"), true, nullptr},
      {"C:\\Lib\\bin10.dll", RawValue::Binary({0x10, 0x00}), true, nullptr},
      {"C:\\Lib\\bin0a.dll", RawValue::Binary({0x0A}), true, "0"},
      {"C:\\Lib\\bin10gone.dll", RawValue::Binary({0x10}), false, "10"},
      {"C:\\Lib\\binempty.dll", RawValue::Binary({}), true, "0"},
      {"C:\\Lib\\qword.dll", RawValue::Qword(0), true, nullptr},  // other types count -1
      {"C:\\Lib\\qwordgone.dll", RawValue::Qword(4), false, "-1"},
  };
  auto key = tm.Key(RootKey::LocalMachine, kKey);
  std::map<std::string, std::string> expected;
  for (const auto& c : cases) {
    // Only rows marked as existing get a file; every row gets its value.
    if (c.exists) tm.PlantFile(c.file);
    key.Value(c.file, c.count);
    // Rows with nullptr stay out of the map, so they must produce no record at all.
    if (c.reported) expected[c.file] = c.reported;
  }
  ScanSections({kSharedDlls});
  EXPECT_EQ(Found(), expected);
}

TEST_F(SharedDlls, DriversITunesAndOtherDrivesAreNeverReported) {
  // Every file here is missing. Driver .SYS and .Vxd files, iTunes and Outlook Express paths,
  // other drives, shares and floppy paths are still expected to give no record.
  tm.Key(RootKey::LocalMachine, kKey)
      .Dword("C:\\Windows\\system32\\drivers\\gone.SYS", 1)
      .Dword("C:\\Windows\\system32\\gone.Vxd", 1)
      .Dword("C:\\Program Files\\iTunes\\gone.dll", 1)
      .Dword("C:\\Program Files\\Outlook Express\\msoe.dll", 1)
      .Dword("D:\\cdrom.dll", 1)
      .Dword("\\\\server\\share\\net.dll", 1)
      .Dword("a:\\floppy.dll", 1)
      .Dword("C:\\Other\\MSOE.DLL", 1);  // the exception is exact case
  ScanSections({kSharedDlls});
  // Only the upper-case MSOE.DLL is reported, which shows the Outlook Express match compares case
  // exactly.
  EXPECT_EQ(Found(), (std::map<std::string, std::string>{{"C:\\Other\\MSOE.DLL", "1"}}));
}

TEST_F(SharedDlls, IgnoreAbortAndRepair) {
  auto key = tm.Key(RootKey::LocalMachine, kKey);
  for (const char* name : {"a", "b", "c", "d"})
    key.Dword(std::string("C:\\Lib\\") + name + ".dll", 1);
  // An entry is caption|key path|value name; the caption must be the section's own.
  IgnoreList({"Shared DLL's Sections|" + kKeyPath + "|C:\\Lib\\b.dll"});
  ScanSections({kSharedDlls});
  EXPECT_EQ(Found(),
            (std::map<std::string, std::string>{
                {"C:\\Lib\\a.dll", "1"}, {"C:\\Lib\\c.dll", "1"}, {"C:\\Lib\\d.dll", "1"}}));

  // Abort while c.dll is at hand: it is the last one looked at.
  test::StopAfterTicks abort(state, 2);  // b.dll is ignored before it is counted
  // The ignored b.dll takes no tick, so the second tick lands on c.dll. The stop request then lets
  // c.dll be recorded, but d.dll is never read.
  ScanSections({kSharedDlls}, &abort);
  EXPECT_EQ(Found(),
            (std::map<std::string, std::string>{{"C:\\Lib\\a.dll", "1"}, {"C:\\Lib\\c.dll", "1"}}));

  // Repair works on the aborted scan, so only a.dll and c.dll are repaired.
  Repair();
  EXPECT_EQ(Outcomes().size(), 2u);
  // Outcome rows are named by the key path, not by the value name.
  EXPECT_EQ(Outcomes()[0].Name, kKeyPath);
  EXPECT_FALSE(ValueExists(RootKey::LocalMachine, kKey, "C:\\Lib\\a.dll"));
  // b.dll stays because it was ignored; d.dll stays because the abort kept it out of the records.
  EXPECT_TRUE(ValueExists(RootKey::LocalMachine, kKey, "C:\\Lib\\b.dll"));
  EXPECT_FALSE(ValueExists(RootKey::LocalMachine, kKey, "C:\\Lib\\c.dll"));
  EXPECT_TRUE(ValueExists(RootKey::LocalMachine, kKey, "C:\\Lib\\d.dll"));
}

}  // namespace
}  // namespace corvane::regclean
