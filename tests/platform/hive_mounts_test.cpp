/*
 * Tests loading an offline machine folder whose machine.ini maps registry places to hive files,
 * and the parsing of that [Hives] table. The fixture builds the folder for each test: a hives
 * directory, an empty C: drive, an ini with a user name and kSid, and a registry.reg that plants
 * one machine class under HKLM\SOFTWARE\Classes. LoadOfflineMachineFolder mounts each listed hive
 * into the simulated registry and reports the mounted hives, notes on registry parts the folder
 * lacks, and why the target is read-only. One test writes its own SYSTEM hive with hivex, so it is
 * built only when hivex's header is present.
 */
#include "platform/sim/hive_mounts.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/shared_hives.h"
#include "platform/sim/hive_file.h"
#include "platform/sim/offline_target.h"

#if __has_include(<hivex.h>)
#include <hivex.h>
#endif

namespace corvane::platform::sim {
namespace {

namespace fs = std::filesystem;

constexpr char kSid[] = "S-1-5-21-1111111111-2222222222-3333333333-1001";

class HiveMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HiveFilesSupported()) GTEST_SKIP() << "this build reads no hive files";
    fs::create_directories(dir_.path() / "hives");
    // Its C: is an empty one, so the notes below are the registry's alone.
    fs::create_directories(dir_.path() / "drives" / "C");
  }
  // Writes both files on each call; hives is the raw body of the [Hives] section, one place=file
  // line each.
  void WriteIni(const std::string& hives) {
    std::ofstream(dir_.path() / "machine.ini")
        << "[System]\nuser=Alice\nsid=" << kSid << "\n[Hives]\n"
        << hives;
    // The .reg seeds a machine class so that HKCR merging can be checked against the user's
    // classes hive.
    std::ofstream(dir_.path() / "registry.reg")
        << "Windows Registry Editor Version 5.00\r\n\r\n"
           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.machine]\r\n@=\"machinefile\"\r\n";
  }
  std::optional<RawValue> Read(Registry& reg, RootKey root, std::string_view path,
                               std::string_view name) {
    auto key = reg.OpenRead(root, path);
    return key ? key->Read(name) : std::nullopt;
  }

  ScratchDir dir_{"corvane-hivemachine"};
};

TEST_F(HiveMachineTest, UserHivesMountWhereWindowsLoadsThem) {
  CORVANE_UNPACK_HIVE_OR_SKIP(user, "NTUSER.DAT", dir_.path() / "hives");
  CORVANE_UNPACK_HIVE_OR_SKIP(classes, "UsrClass.dat", dir_.path() / "hives");
  // HKCU resolves to HKU\kSid, taken from the ini's sid line, and the classes hive goes to the
  // kSid_Classes key.
  WriteIni("HKCU=hives/NTUSER.DAT\nHKU\\" + std::string(kSid) + "_Classes=hives/UsrClass.dat\n");
  std::string error;
  auto target = LoadOfflineMachineFolder(dir_.path(), error);
  ASSERT_TRUE(target) << error;
  Registry& reg = target->sim->registry();

  EXPECT_EQ(Read(reg, RootKey::CurrentUser, "Control Panel\\Cursors", "Arrow"),
            RawValue::ExpandString("%SystemRoot%\\cursors\\aero_arrow.cur"));
  constexpr char kServer[] = "CLSID\\{018D5C66-4533-4307-9B53-224DE2ED1FE6}\\InProcServer32";
  const auto shell32 = RawValue::ExpandString("%systemroot%\\system32\\shell32.dll");
  EXPECT_EQ(Read(reg, RootKey::Users, std::string(kSid) + "_Classes\\" + kServer, ""), shell32);
  // <SID>\Software\Classes shows the classes hive as a link, which walks pass over.
  EXPECT_EQ(Read(reg, RootKey::CurrentUser, std::string("Software\\Classes\\") + kServer, ""),
            shell32);
  auto software = reg.OpenRead(RootKey::CurrentUser, "Software");
  ASSERT_NE(software, nullptr);
  // Classes is a link, so a no-link open returns null while a real subkey such as Microsoft is
  // found; a tree walk therefore does not visit the classes hive twice.
  EXPECT_EQ(software->OpenSubkeyNoLink("Classes"), nullptr);
  EXPECT_NE(software->OpenSubkeyNoLink("Microsoft"), nullptr);
  // HKEY_CLASSES_ROOT merges the user's classes hive with the machine's classes.
  EXPECT_EQ(Read(reg, RootKey::ClassesRoot, kServer, ""), shell32);
  EXPECT_EQ(Read(reg, RootKey::ClassesRoot, ".machine", ""), RawValue::String("machinefile"));

  ASSERT_EQ(target->hives.size(), 2u);
  // The HKCU mount is recorded with its resolved path, the bare SID, not HKCU.
  EXPECT_EQ(target->hives[0].path, kSid);
  // The machine's SOFTWARE holds nothing but a class: the user is told once,
  // and not about the user's key, which the NTUSER.DAT hive supplies.
  ASSERT_EQ(target->notes.size(), 1u);
  EXPECT_EQ(target->notes[0].rfind("HKEY_LOCAL_MACHINE\\SOFTWARE is not part of this machine", 0),
            0u)
      << target->notes[0];
  // The read-only reason must mention the hive file's shown path.
  EXPECT_NE(target->read_only_reason.find("hives/NTUSER.DAT"), std::string::npos)
      << target->read_only_reason;
}

// The classes hive alone shows at the user's Software\Classes, but the
// user's own key is still missing, and the user is told.
TEST_F(HiveMachineTest, AClassesHiveAloneLeavesTheUserKeyMissing) {
  CORVANE_UNPACK_HIVE_OR_SKIP(classes, "UsrClass.dat", dir_.path() / "hives");
  WriteIni("HKU\\" + std::string(kSid) + "_Classes=hives/UsrClass.dat\n");
  std::string error;
  auto target = LoadOfflineMachineFolder(dir_.path(), error);
  ASSERT_TRUE(target) << error;
  EXPECT_EQ(Read(target->sim->registry(), RootKey::ClassesRoot,
                 "CLSID\\{018D5C66-4533-4307-9B53-224DE2ED1FE6}\\InProcServer32", ""),
            RawValue::ExpandString("%systemroot%\\system32\\shell32.dll"));
  // The SOFTWARE note comes first; without NTUSER.DAT, a second note says that the user's HKU key
  // is not part of the machine.
  ASSERT_EQ(target->notes.size(), 2u);
  EXPECT_NE(target->notes[1].find("HKEY_USERS\\" + std::string(kSid) + " is not part"),
            std::string::npos)
      << target->notes[1];
}

TEST_F(HiveMachineTest, DamagedHiveRefusesTheMachine) {
  CORVANE_UNPACK_HIVE_OR_SKIP(system, "corrupted_system_hive", dir_.path() / "hives");
  WriteIni("HKLM\\SYSTEM=hives/corrupted_system_hive\n");
  std::string error;
  EXPECT_FALSE(LoadOfflineMachineFolder(dir_.path(), error));
  EXPECT_EQ(error.rfind("hives/corrupted_system_hive: damaged registry hive", 0), 0u) << error;
}

#if __has_include(<hivex.h>)
// A SYSTEM hive holds ControlSet001 and Select; Windows shows the selected
// set as CurrentControlSet, which the service checks read.
TEST_F(HiveMachineTest, SystemHiveGetsItsCurrentControlSet) {
  CORVANE_UNPACK_HIVE_OR_SKIP(base, "NTUSER.DAT", dir_.path());
  // NTUSER.DAT serves only as a writable base: SYSTEM-like keys are added to it and committed to a
  // new file, leaving the unpacked copy as it was.
  hive_h* h = hivex_open(base.c_str(), HIVEX_OPEN_WRITE);
  ASSERT_TRUE(h);
  hive_node_h root = hivex_root(h);
  hive_node_h select = hivex_node_add_child(h, root, "Select");
  uint32_t two = 2;
  // Select\Current is 2, so the loader should expose ControlSet002 as CurrentControlSet; the DWORD
  // is the 4 bytes of two.
  hive_set_value current{const_cast<char*>("Current"), hive_t_REG_DWORD, 4,
                         reinterpret_cast<char*>(&two)};
  hivex_node_set_values(h, select, 1, &current, 0);
  for (const char* set : {"ControlSet001", "ControlSet002"}) {
    hive_node_h services = hivex_node_add_child(h, hivex_node_add_child(h, root, set), "Services");
    hive_node_h svc = hivex_node_add_child(h, services, "acmesvc");
    // UTF-16LE text: C, a colon, the set's last digit and a terminating NUL, 8 bytes in all;
    // set[12] is '1' or '2', so each set's ImagePath tells which set was read.
    char image[] = {'C', 0, ':', 0, set[12], 0, 0, 0};
    hive_set_value v{const_cast<char*>("ImagePath"), hive_t_REG_EXPAND_SZ, sizeof image, image};
    hivex_node_set_values(h, svc, 1, &v, 0);
  }
  const fs::path out = dir_.path() / "hives" / "SYSTEM";
  ASSERT_EQ(hivex_commit(h, out.c_str(), 0), 0);
  hivex_close(h);

  WriteIni("HKLM\\SYSTEM=hives/SYSTEM\n");
  std::string error;
  auto target = LoadOfflineMachineFolder(dir_.path(), error);
  ASSERT_TRUE(target) << error;
  // C:2 proves that the link follows Select\Current to ControlSet002 rather than to ControlSet001.
  EXPECT_EQ(Read(target->sim->registry(), RootKey::LocalMachine,
                 "SYSTEM\\CurrentControlSet\\Services\\acmesvc", "ImagePath"),
            RawValue::ExpandString("C:2"));
  // CurrentControlSet is a link: a walk meets the set once, as ControlSet002.
  auto system = target->sim->registry().OpenRead(RootKey::LocalMachine, "SYSTEM");
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->OpenSubkeyNoLink("CurrentControlSet"), nullptr);
  EXPECT_NE(system->OpenSubkeyNoLink("ControlSet002"), nullptr);
  // Neither a SOFTWARE hive nor the user's: both are said.
  ASSERT_EQ(target->notes.size(), 2u);
  EXPECT_NE(target->notes[1].find("HKEY_USERS\\" + std::string(kSid) + " is not part"),
            std::string::npos)
      << target->notes[1];
}
#endif

TEST(HiveTable, PlacesAreCheckedAndSpelledOut) {
  struct Case {
    std::string line;
    bool ok;
    RootKey root;
    std::string path;
  } cases[] = {
      {"HKLM\\SOFTWARE=hives/SOFTWARE", true, RootKey::LocalMachine, "SOFTWARE"},
      {"HKEY_LOCAL_MACHINE\\SYSTEM\\=hives/SYSTEM", true, RootKey::LocalMachine, "SYSTEM"},
      {"HKU\\.DEFAULT=hives/DEFAULT", true, RootKey::Users, ".DEFAULT"},
      {"HKCU=hives/NTUSER.DAT", true, RootKey::Users, "S-1-5-21-1-1001"},
      {"HKCU\\Software\\Classes=hives/UsrClass.dat", true, RootKey::Users,
       "S-1-5-21-1-1001\\Software\\Classes"},
      {"HKCR=hives/UsrClass.dat", false},
      {"HKCC\\x=hives/x", false},
      {"HKLM=hives/SOFTWARE", false},
      {"HKU=hives/x", false},
      {"HKXX\\SOFTWARE=hives/SOFTWARE", false},
      {"HKLM\\SOFTWARE=", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Each line is parsed as a one-line [Hives] section, with S-1-5-21-1-1001 as the user SID that
    // HKCU resolves to.
    std::string text = "[Hives]\n" + c.line + "\n";
    auto ini = formats::IniFile::Parse(std::vector<uint8_t>(text.begin(), text.end()));
    std::vector<HiveMount> mounts;
    std::string error;
    EXPECT_EQ(ReadHiveTable(ini, "S-1-5-21-1-1001", mounts, error), c.ok) << error;
    // The refused lines are HKCR, HKCC, a bare HKLM or HKU with no path, an unknown root and an
    // empty file; each error must mention the section.
    if (!c.ok) {
      EXPECT_NE(error.find("[Hives]"), std::string::npos) << error;
      continue;
    }
    ASSERT_EQ(mounts.size(), 1u);
    // HKCU is rewritten to a path under HKU starting with the SID, and a trailing backslash is
    // dropped, as the expected paths show.
    EXPECT_EQ(mounts[0].root, c.root);
    EXPECT_EQ(mounts[0].path, c.path);
  }
  // Two spellings of one place, the long root name and a different case, must be refused as a
  // duplicate.
  auto twice = formats::IniFile::Parse(std::vector<uint8_t>{});
  twice.WriteString("Hives", "HKLM\\SOFTWARE", "a");
  twice.WriteString("Hives", "HKEY_LOCAL_MACHINE\\software", "b");
  std::vector<HiveMount> mounts;
  std::string error;
  EXPECT_FALSE(ReadHiveTable(twice, "S", mounts, error));
}

}  // namespace
}  // namespace corvane::platform::sim
