/*
 * Tests the system and user software settings sections. Both read string values and report those
 * that name a missing file or folder. A shared set of values, each next to a healthy twin, is
 * planted under either root, and the value name to recorded path map is compared. Further tests
 * cover which subtrees each check walks, excluded fragments, ignore entries written from records,
 * abort, repair with its backup file, and the rule that a recent clean makes both checks record
 * nothing.
 */
#include <gtest/gtest.h>

#include "formats/reg_file.h"
#include "regclean/checks/section_fixture.h"

namespace corvane::regclean {
namespace {

using core::RawValue;
using core::RootKey;

constexpr int kSystem = 15;
constexpr int kUser = 17;

class SoftwareSettings : public test::SectionFixture {
 protected:
  // Runs before each test. Without the Common Files folder, the machine's own CommonFilesDir value
  // would itself be reported.
  void SetUp() override {
    // The test machine's own CommonFilesDir must name a real folder.
    ASSERT_TRUE(tm.files().CreateDirectory("C:\\Program Files\\Common Files").ok());
    // H: is a fixed disk without the file: the system check passes over it
    // by rule, the user check does not.
    tm.sim().system().config().drives['H' - 'A'] = platform::DriveType::Fixed;
  }

  // The same values, each next to its healthy twin, for both checks.
  void PlantValues(RootKey root, const std::string& path) {
    // These files make the "here" twins exist, so only the "gone" values count as missing.
    tm.PlantFile("C:\\Program Files\\Here\\app.exe");
    tm.PlantFile("C:\\Windows\\system32\\here.dll");
    tm.PlantFile("C:\\Windows\\system32\\drivers\\etc\\hosts");
    // Recorded data is the bare path. Arguments, surrounding quotes and the rundll32 prefix are
    // removed, and %SystemRoot% expands to upper case. Shares, drives A:, D: and E:, "C:" without
    // a backslash, plain text, URLs, multi-strings and DWORDs are expected never to be reported.
    tm.Key(root, path)
        .String("cmd gone", "C:\\Program Files\\Gone\\app.exe /background")
        .String("cmd here", "C:\\Program Files\\Here\\app.exe /background")
        .ExpandString("sysroot gone", "%SystemRoot%\\system32\\gone.dll")
        .ExpandString("sysroot here", "%SystemRoot%\\system32\\here.dll")
        .String("folder gone", "C:\\Missing Folder")
        .String("folder here", "C:\\Windows")
        .String("plain file here", "C:\\Windows\\system32\\drivers\\etc\\hosts")
        .String("quoted gone", "\"C:\\Gone\\q.exe\" -x")
        .String("rundll gone", "rundll32.exe C:\\Gone\\x.dll,Run")
        .String("share", "\\\\server\\share\\gone.exe")
        .String("floppy", "A:\\gone.exe")
        .String("cdrom", "D:\\gone.exe")
        .String("removable", "E:\\Gone Folder")
        .String("drive h", "H:\\gone.exe")
        .String("no backslash", "C:gone.exe")
        .String("text", "Microsoft Corporation")
        .String("url", "http://example.com/a.htm")
        // A URL protocol class's default value, and a version text: no drive,
        // so neither is a file.
        .String("url protocol", "URL:com.example.viewer")
        .String("version text", "e:1.1.0.0")
        .Value("not a string", RawValue::MultiString({"C:\\Gone\\m.exe"}))
        .Dword("number", 1)
        .String("", "C:\\Gone\\default.exe");
  }

  // ValueName -> ValueData of a section's records.
  std::map<std::string, std::string> Found(int section) {
    std::map<std::string, std::string> out;
    // Relies on ByValueName, which flags duplicate names; two records with one value name would
    // fail the test.
    for (const auto& [name, rec] : ByValueName(section)) out[name] = rec.ValueData;
    return out;
  }
};

TEST_F(SoftwareSettings, SystemCheckReportsMissingFilesAndFolders) {
  PlantValues(RootKey::LocalMachine, "SOFTWARE\\Acme");
  ScanSections({kSystem});
  // The system check records the unnamed value as "default" and passes over drive H.
  const std::map<std::string, std::string> expected = {
      {"cmd gone", "C:\\Program Files\\Gone\\app.exe"},
      {"sysroot gone", "C:\\WINDOWS\\SYSTEM32\\GONE.DLL"},
      {"folder gone", "C:\\Missing Folder"},
      {"quoted gone", "C:\\Gone\\q.exe"},
      {"rundll gone", "C:\\Gone\\x.dll"},
      {"default", "C:\\Gone\\default.exe"},
  };
  EXPECT_EQ(Found(kSystem), expected);
}

TEST_F(SoftwareSettings, UserCheckReportsDriveHButOnlyPathsWithADrive) {
  PlantValues(RootKey::CurrentUser, "Software\\Acme");
  ScanSections({kUser});
  // The user check reports drive H and keeps the unnamed value's empty name.
  const std::map<std::string, std::string> expected = {
      {"cmd gone", "C:\\Program Files\\Gone\\app.exe"},
      {"sysroot gone", "C:\\WINDOWS\\SYSTEM32\\GONE.DLL"},
      {"folder gone", "C:\\Missing Folder"},
      {"quoted gone", "C:\\Gone\\q.exe"},
      {"rundll gone", "C:\\Gone\\x.dll"},
      {"drive h", "H:\\gone.exe"},
      {"", "C:\\Gone\\default.exe"},  // the default value keeps its empty name
  };
  EXPECT_EQ(Found(kUser), expected);
}

TEST_F(SoftwareSettings, SystemCheckSkipsInstallerAndAppPathsAndWalksTheUsersRoot) {
  // The current user's key under HKEY_USERS, which the system check also walks.
  const std::string user_software = tm.machine().system.UserSid() + "\\Software";
  // Both Installer subtrees and the mixed-case App Paths subtree are planted to be skipped by the
  // system check. The lower-case "app paths" key is expected to be reported, so that match is
  // case-exact.
  tm.Key(RootKey::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\Deep")
      .String("installer", "C:\\Gone\\i.exe");
  tm.Key(RootKey::LocalMachine, "SOFTWARE\\Acme\\App Paths\\a.exe\\Sub")
      .String("app paths", "C:\\Gone\\a.exe");
  tm.Key(RootKey::LocalMachine, "SOFTWARE\\Other\\app paths")
      .String("lower case", "C:\\Gone\\l.exe");
  tm.Key(RootKey::Users, user_software + "\\Microsoft\\Windows\\CurrentVersion\\Installer")
      .String("user installer", "C:\\Gone\\ui.exe");
  tm.Key(RootKey::Users, user_software + "\\Acme").String("user value", "C:\\Gone\\u.exe");

  ScanSections({kSystem});
  auto found = ByValueName(kSystem);
  // Only the lower-case app paths value and the HKEY_USERS copy of the user's value remain.
  EXPECT_EQ(found.size(), 2u);
  EXPECT_EQ(found["lower case"].KeyPath, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Other\\app paths");
  EXPECT_EQ(found["user value"].KeyPath, "HKEY_USERS\\" + user_software + "\\Acme");

  // The user check examines every key of the current user, these included.
  ScanSections({kUser});
  // The user check sees the same user key under HKEY_CURRENT_USER, and the Installer key under it
  // is reported too.
  found = ByValueName(kUser);
  EXPECT_EQ(found.size(), 2u);
  EXPECT_EQ(found["user installer"].KeyPath,
            "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Installer");
  EXPECT_EQ(found["user value"].KeyPath, "HKEY_CURRENT_USER\\Software\\Acme");
}

TEST_F(SoftwareSettings, ExcludedValuesAndKeysAreSkipped) {
  tm.Key(RootKey::LocalMachine, "SOFTWARE\\Acme")
      .String("excluded data", "C:\\Vendor\\Gone\\v.exe")
      .ExpandString("excluded once expanded", "%SystemRoot%\\gone.dll")
      .String("still examined", "C:\\Gone\\s.exe");
  tm.Key(RootKey::LocalMachine, "SOFTWARE\\Skipped").String("own value", "C:\\Gone\\o.exe");
  tm.Key(RootKey::LocalMachine, "SOFTWARE\\Skipped\\Below").String("below", "C:\\Gone\\b.exe");
  tm.Key(RootKey::LocalMachine, "SOFTWARE\\SkippedNot").String("twin", "C:\\Gone\\t.exe");
  // A fragment with the trailing backslash names what lies below the key only.
  excluded = {"\\vendor\\", "c:\\windows\\gone", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Skipped\\"};
  ScanSections({kSystem});
  auto found = ByValueName(kSystem);
  EXPECT_TRUE(found.count("still examined"));
  EXPECT_TRUE(found.count("own value"));
  EXPECT_TRUE(found.count("twin"));
  EXPECT_FALSE(found.count("below"));
  EXPECT_FALSE(found.count("excluded data"));
  EXPECT_FALSE(found.count("excluded once expanded"));

  // Without the trailing backslash, the key's own values are excluded as well as everything below
  // it.
  excluded = {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Skipped"};
  ScanSections({kSystem});
  found = ByValueName(kSystem);
  EXPECT_FALSE(found.count("own value"));
  EXPECT_FALSE(found.count("below"));
  EXPECT_TRUE(found.count("still examined"));
}

TEST_F(SoftwareSettings, IgnoredValuesAreSkippedAndTheirNeighboursStillReported) {
  tm.Key(RootKey::LocalMachine, "SOFTWARE\\Acme")
      .String("", "C:\\Missing Folder")
      .String("a", "C:\\Gone\\a.exe")
      .String("b", "C:\\Gone\\b.exe");
  tm.Key(RootKey::CurrentUser, "Software\\Acme")
      .String("", "C:\\Gone\\d.exe")
      .String("a", "C:\\Gone\\a.exe")
      .String("b", "C:\\Gone\\b.exe");
  ScanSections({kSystem, kUser});
  // The system check meets the current user's key again below HKEY_USERS.
  ASSERT_EQ(Section(kSystem).Count(), 6);
  ASSERT_EQ(Section(kUser).Count(), 3);

  // Entries written from the records themselves, as "Add to ignore list" does.
  std::vector<std::string> entries;
  // Each caption must be the section's own, or the entry has no effect there.
  for (int section : {kSystem, kUser}) {
    const std::string caption =
        section == kSystem ? "System Software Settings" : "User Software Settings";
    for (const auto& item : Section(section))
      if (item.Content.ValueName != "b")
        entries.push_back(caption + "|" + item.Content.KeyPath + "|" + item.Content.ValueName);
  }
  IgnoreList(entries);
  // After the rescan only the "b" values remain, in each section and under each root. An entry is
  // therefore matched by the exact key path it was written with, and an unnamed value's entry
  // works whether its record called it "default" or left the name empty.
  ScanSections({kSystem, kUser});
  auto left = [&](int section) {
    std::vector<std::string> out;
    for (const auto& item : Section(section))
      out.push_back(item.Content.KeyPath + "|" + item.Content.ValueName);
    return out;
  };
  const std::string user_key = "HKEY_USERS\\" + tm.machine().system.UserSid() + "\\Software\\Acme";
  EXPECT_EQ(left(kSystem),
            (std::vector<std::string>{"HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme|b", user_key + "|b"}));
  EXPECT_EQ(left(kUser), (std::vector<std::string>{"HKEY_CURRENT_USER\\Software\\Acme|b"}));
}

TEST_F(SoftwareSettings, AbortEndsTheWalkAndKeepsWhatWasFound) {
  // Keys in walk order: Software, then A1..A5 (one tick each).
  for (const char* name : {"A1", "A2", "A3", "A4", "A5"})
    tm.Key(RootKey::CurrentUser, std::string("Software\\") + name)
        .String("v", std::string("C:\\Gone\\") + name + ".exe");
  // The fourth tick falls on A3, so its value is never recorded; A1 and A2 are kept.
  test::StopAfterTicks abort(state, 4);  // while A3 is reached
  ScanSections({kUser}, &abort);
  std::vector<std::string> key_paths;
  for (const auto& item : Section(kUser)) key_paths.push_back(item.Content.KeyPath);
  EXPECT_EQ(key_paths, (std::vector<std::string>{"HKEY_CURRENT_USER\\Software\\A1",
                                                 "HKEY_CURRENT_USER\\Software\\A2"}));
  // After the abort the shared state is back to idle, ready for another scan.
  EXPECT_EQ(state.value, core::kIdle);
}

TEST_F(SoftwareSettings, RepairDeletesExactlyTheReportedValues) {
  // The unnamed and "bad" values both name a missing path; "good" names an existing folder.
  tm.Key(RootKey::LocalMachine, "SOFTWARE\\Acme")
      .String("", "C:\\Gone\\default.exe")
      .String("bad", "C:\\Gone\\bad.exe")
      .String("good", "C:\\Windows");
  // A value really named "default": it goes, the key's default value stays.
  tm.Key(RootKey::LocalMachine, "SOFTWARE\\Named")
      .String("", "C:\\Windows")
      .String("default", "C:\\Gone\\named.exe");
  // Three records: Acme's unnamed value, "bad", and Named's real "default".
  ScanSections({kSystem});
  ASSERT_EQ(Section(kSystem).Count(), 3);

  Repair();
  // A failed() of 0 means no record failed to repair.
  EXPECT_EQ(pipeline().failed(), 0);
  const auto rows = Outcomes();
  ASSERT_EQ(rows.size(), 3u);
  // The first outcome row is named by the key path.
  EXPECT_EQ(rows[0].Name, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme");
  for (const auto& row : rows) EXPECT_EQ(row.Status, "Repaired Successfully") << row.Name;

  EXPECT_FALSE(ValueExists(RootKey::LocalMachine, "SOFTWARE\\Acme", ""));
  EXPECT_FALSE(ValueExists(RootKey::LocalMachine, "SOFTWARE\\Acme", "bad"));
  EXPECT_TRUE(ValueExists(RootKey::LocalMachine, "SOFTWARE\\Acme", "good"));
  EXPECT_TRUE(ValueExists(RootKey::LocalMachine, "SOFTWARE\\Named", ""));
  // The system records call the unnamed value "default", yet repair still tells the two apart.
  // Named's real "default" goes while its unnamed value stays.
  EXPECT_FALSE(ValueExists(RootKey::LocalMachine, "SOFTWARE\\Named", "default"));

  // The backup holds the three removed values and nothing else.
  ASSERT_FALSE(pipeline().backup().file.empty());
  // The backup is read back and parsed as a .reg file. Its values are counted across all keys, and
  // there must be exactly three.
  auto bytes = tm.machine().files.ReadFile(pipeline().backup().file);
  ASSERT_TRUE(bytes);
  formats::RegFile file;
  formats::RegParseError error;
  ASSERT_TRUE(formats::ParseRegFile(*bytes, file, error)) << error.message;
  size_t values = 0;
  for (const auto& key : file.keys) values += key.values.size();
  EXPECT_EQ(values, 3u);
}

// The user records keep an empty name for the unnamed value, so repair deletes the name exactly as
// recorded.
TEST_F(SoftwareSettings, UserRepairTakesTheValueNameAsItStands) {
  tm.Key(RootKey::CurrentUser, "Software\\Acme")
      .String("", "C:\\Windows")
      .String("default", "C:\\Gone\\named.exe");
  tm.Key(RootKey::CurrentUser, "Software\\Other").String("", "C:\\Gone\\d.exe");
  ScanSections({kUser});
  ASSERT_EQ(Section(kUser).Count(), 2);
  Repair();
  EXPECT_TRUE(ValueExists(RootKey::CurrentUser, "Software\\Acme", ""));
  EXPECT_FALSE(ValueExists(RootKey::CurrentUser, "Software\\Acme", "default"));
  EXPECT_FALSE(ValueExists(RootKey::CurrentUser, "Software\\Other", ""));
}

TEST_F(SoftwareSettings, RecentlyCleanedWalksButRecordsNothing) {
  tm.Key(RootKey::CurrentUser, "Software\\Acme").String("bad", "C:\\Gone\\bad.exe");
  // A last clean stamped at the current time counts as recent, so both checks walk the keys but
  // record nothing.
  const auto now = tm.Now();
  tm.WriteText(app::BesideProgram(tm.machine().system, app::kScanResultFile),
               "[Last Clean]\r\nLast Time=" + now.ToIsoText() + "\r\n");
  ScanSections({kSystem, kUser});
  EXPECT_EQ(Section(kSystem).Count(), 0);
  EXPECT_EQ(Section(kUser).Count(), 0);
}

}  // namespace
}  // namespace corvane::regclean
