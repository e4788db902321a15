#include "platform/sim/sim_machine.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>

#include "platform/sim/scratch_dir.h"

namespace corvane::platform::sim {
namespace {

namespace fs = std::filesystem;

constexpr RootKey HKCR = RootKey::ClassesRoot;
constexpr RootKey HKCU = RootKey::CurrentUser;
constexpr RootKey HKLM = RootKey::LocalMachine;
constexpr RootKey HKU = RootKey::Users;
constexpr char kAppPaths[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths";
constexpr char kFixtureSid[] = "S-1-5-21-1111111111-2222222222-3333333333-1001";

fs::path SmallFixture() {
  return fs::path(CORVANE_SOURCE_DIR) / "tests" / "fixtures" / "machines" / "small";
}

void WriteHost(const fs::path& path, std::string_view text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The names in a host folder, sorted; none when it does not exist.
std::vector<std::string> Listing(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<uint8_t> PhysicalExport(SimRegistry& reg) {
  std::vector<uint8_t> out;
  formats::RegWriter writer(formats::RegFileVersion::Regedit5,
                            [&](const uint8_t* d, size_t n) { out.insert(out.end(), d, d + n); });
  reg.ExportPhysical(writer);
  return out;
}

// Loads a copy of the small fixture, so tests may change and save it.
class SmallMachineTest : public ::testing::Test {
 protected:
  SmallMachineTest() {
    fs::copy(SmallFixture(), dir_.path(), fs::copy_options::recursive);
    std::string error;
    machine_ = LoadMachineFolder(dir_.path(), error);
    if (!machine_) ADD_FAILURE() << error;
  }
  std::unique_ptr<RegKey> Open(RootKey root, std::string_view path) {
    return machine_->registry().OpenRead(root, path);
  }

  ScratchDir dir_{"simmachine"};
  std::unique_ptr<SimMachine> machine_;
};

TEST_F(SmallMachineTest, LoadsFactsFilesAndRegistry) {
  ASSERT_NE(machine_, nullptr);
  SimSystemInfo& sys = machine_->system();
  EXPECT_EQ(sys.UserName(), "Alice");
  EXPECT_EQ(sys.UserSid(), kFixtureSid);
  EXPECT_EQ(sys.Version().build, 7601);
  EXPECT_EQ(sys.SystemDirectory(), "C:\\Windows\\system32");
  EXPECT_EQ(sys.TempDirectory(), "C:\\Users\\Alice\\AppData\\Local\\Temp");
  EXPECT_EQ(sys.GetDriveType('c'), DriveType::Fixed);
  EXPECT_EQ(sys.GetDriveType('D'), DriveType::CdRom);
  EXPECT_EQ(sys.GetDriveType('E'), DriveType::NoRootDir);
  EXPECT_EQ(sys.EnvironmentVariable("corvane_fixture"), "small");
  EXPECT_EQ(sys.CommandLineParams(), (std::vector<std::string>{"/scan", "Weekly Job"}));

  SimFileSystem& files = machine_->files();
  EXPECT_TRUE(files.FileExists("C:\\WINDOWS\\System32\\Notepad.exe"));
  EXPECT_TRUE(files.FileExists("d:\\autorun.inf"));
  EXPECT_FALSE(files.Exists("C:\\Program Files\\Gone"));
  ASSERT_TRUE(files.WriteText("C:\\Program Files\\Corvane\\ScanResult", "x").ok());
  EXPECT_TRUE(fs::exists(dir_.path() / "program" / "ScanResult"));

  auto notepad = Open(HKLM, JoinKeyPath(kAppPaths, "notepad.exe"));
  ASSERT_NE(notepad, nullptr);
  EXPECT_EQ(notepad->ReadString(""), "C:\\Windows\\system32\\notepad.exe");
  auto sample = Open(HKLM, JoinKeyPath(kAppPaths, "SAMPLE.EXE"));
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->GetDataType(""), DataType::ExpandString);
  EXPECT_EQ(sample->ReadString(""), "%ProgramFiles%\\Sample\\sample.exe");
  EXPECT_EQ(Open(HKLM, kAppPaths)->SubkeyNames(),
            (std::vector<std::string>{"gone.exe", "notepad.exe", "sample.exe"}));

  auto fixture = Open(HKLM, "SOFTWARE\\Corvane Fixture");
  ASSERT_NE(fixture, nullptr);
  EXPECT_EQ(fixture->Read("Binary"), RawValue::Binary({1, 2, 3, 0xFF}));
  EXPECT_EQ(fixture->Read("Multi")->AsMultiString(), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(fixture->Read("OddString"), RawValue::Binary({'a', 0, 'b'}, kRegSz));
  EXPECT_EQ(Open(HKLM, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion")->Read("InstallTime"),
            RawValue::Qword(0x4D2A3B10));

  // HKEY_CURRENT_USER and HKEY_CLASSES_ROOT sections land in the physical roots.
  auto run =
      Open(HKU, std::string(kFixtureSid) + "\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->ReadString("Sample"), "\"C:\\Program Files\\Sample\\sample.exe\" /tray");
  EXPECT_TRUE(
      machine_->registry().KeyExists(HKLM, "SOFTWARE\\Classes\\txtfile\\shell\\open\\command"));
  EXPECT_EQ(Open(HKCR, ".txt")->ReadString(""), "txtfile");
}

TEST_F(SmallMachineTest, SavedRegistryLoadsBackTheSame) {
  ASSERT_NE(machine_, nullptr);
  machine_->Key(HKCU, "Software\\New Ünï").String("", "made after loading").Qword("q", 1ull << 40);
  ASSERT_TRUE(machine_->registry().DeleteKeyTree(HKLM, JoinKeyPath(kAppPaths, "gone.exe")).ok());
  machine_->registry().OpenWrite(HKLM, "SOFTWARE\\Corvane Fixture", false)->DeleteValue("Binary");
  machine_->registry().DenyOpen(HKLM, "SOFTWARE\\Corvane Fixture");  // saved regardless

  std::string error;
  ASSERT_TRUE(machine_->SaveRegistry(error)) << error;
  auto saved = PhysicalExport(machine_->registry());
  std::ifstream file(dir_.path() / "registry.reg", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes[0], 0xFF);  // regedit's UTF-16LE with BOM
  EXPECT_EQ(bytes[1], 0xFE);
  EXPECT_FALSE(fs::exists(dir_.path() / "registry.reg.tmp"));

  auto again = LoadMachineFolder(dir_.path(), error);
  ASSERT_NE(again, nullptr) << error;
  EXPECT_EQ(PhysicalExport(again->registry()), saved);
  EXPECT_EQ(again->registry().KeyCount(), machine_->registry().KeyCount());
  EXPECT_FALSE(again->registry().KeyExists(HKLM, JoinKeyPath(kAppPaths, "gone.exe")));
  EXPECT_EQ(again->registry().OpenRead(HKCU, "Software\\new ünï")->ReadString(""),
            "made after loading");
}

// A save that fails leaves the file it would have replaced exactly as it was,
// no temporary file behind, and says why in the host's own words.
TEST_F(SmallMachineTest, FailedSaveKeepsTheOldFileAndNamesTheCause) {
  ASSERT_NE(machine_, nullptr);
  const fs::path points = dir_.path() / "restore_points.ini";
  const fs::path temp = dir_.path() / "restore_points.ini.tmp";
  const std::string old_text = "[Old]\r\nkept=1\r\n";
  machine_->restore_points().Create("Before the test");  // something to write
  struct Case {
    std::string name;
    std::function<bool()> arrange;  // false: the host cannot stage this case
    std::string says;
  } cases[] = {
      // Root writes into any folder, so only another user sees this one.
      {"read-only folder",
       [&] {
         if (geteuid() == 0) return false;
         fs::permissions(dir_.path(), fs::perms::owner_write, fs::perm_options::remove);
         return true;
       },
       "Permission denied"},
      {"a folder in the way", [&] { return fs::create_directory(temp); }, "cannot write"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteHost(points, old_text);
    if (!c.arrange()) {
      std::cout << "note: case \"" << c.name << "\" skipped, this host cannot stage it\n";
      continue;
    }
    std::string error;
    EXPECT_FALSE(machine_->SaveRestorePoints(error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_NE(error.find("restore_points.ini"), std::string::npos) << error;
    fs::permissions(dir_.path(), fs::perms::owner_write, fs::perm_options::add);
    std::ifstream in(points, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), old_text);
    std::error_code ec;
    EXPECT_FALSE(fs::is_symlink(temp, ec) || fs::is_regular_file(temp, ec));
    fs::remove(temp, ec);
  }
  std::string error;
  EXPECT_TRUE(machine_->SaveRestorePoints(error)) << error;
}

// What stands at the temporary name is an earlier run's leftover or a
// planted link: it goes by itself (a link never followed), and the save makes
// a file of its own there, so a link at the name cannot make the save write
// over what it points at.
TEST_F(SmallMachineTest, ALinkAtTheTemporaryNameIsNotWrittenThrough) {
  ASSERT_NE(machine_, nullptr);
  const fs::path outside = dir_.path() / "outside.txt";
  WriteHost(outside, "precious");
  machine_->restore_points().Create("Before the test");
  for (const char* name : {"restore_points.ini", "registry.reg"}) {
    SCOPED_TRACE(name);
    const fs::path temp = dir_.path() / (std::string(name) + ".tmp");
    fs::create_symlink(outside, temp);
    std::string error;
    EXPECT_TRUE(name == std::string("registry.reg") ? machine_->SaveRegistry(error)
                                                    : machine_->SaveRestorePoints(error))
        << error;
    std::ifstream in(outside, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "precious");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir_.path() / name)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
  }
}

// A name the .reg file cannot carry would make a registry.reg that does not
// load again: the save is refused and the old file kept.
TEST_F(SmallMachineTest, RegistryWithANulInANameIsNotSaved) {
  ASSERT_NE(machine_, nullptr);
  const fs::path file = dir_.path() / "registry.reg";
  const auto before = fs::file_size(file);
  machine_->Key(HKCU, std::string("Software\\Hidden\0Key", 19)).Dword("d", 1);
  std::string error;
  EXPECT_FALSE(machine_->SaveRegistry(error));
  EXPECT_NE(error.find("NUL"), std::string::npos) << error;
  EXPECT_EQ(fs::file_size(file), before);
  EXPECT_FALSE(fs::exists(dir_.path() / "registry.reg.tmp"));
}

TEST_F(SmallMachineTest, RegeditCommandLinesActOnTheMachine) {
  ASSERT_NE(machine_, nullptr);
  SimProcesses& procs = machine_->processes();
  auto export_run = procs.Start(
      "regedit.exe /e \"C:\\Backup\\run.reg\" "
      "\"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\"",
      ShowWindow::Hidden, true);
  // No such folder yet: regedit cannot write the file.
  EXPECT_EQ(export_run.exit_code, 1u);
  ASSERT_TRUE(machine_->files().CreateDirectory("C:\\Backup").ok());
  export_run = procs.Start(
      "regedit.exe /e \"C:\\Backup\\run.reg\" "
      "\"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\"",
      ShowWindow::Hidden, true);
  EXPECT_EQ(export_run.exit_code, 0u);
  ASSERT_TRUE(machine_->files().FileExists("C:\\Backup\\run.reg"));

  const char* run_key = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
  ASSERT_TRUE(machine_->registry().DeleteKeyTree(HKCU, run_key).ok());
  auto import =
      procs.Start("C:\\Windows\\regedit.exe /s C:\\Backup\\run.reg", ShowWindow::Hidden, true);
  EXPECT_EQ(import.exit_code, 0u);
  auto run = machine_->registry().OpenRead(HKCU, run_key);
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->ReadString("Gone"), "C:\\Program Files\\Gone\\gone.exe");
  EXPECT_EQ(run->ValueNames().size(), 2u);

  EXPECT_EQ(procs.Start("regedit /s C:\\missing.reg", ShowWindow::Hidden, true).exit_code, 1u);
  EXPECT_EQ(
      procs.Start("regedit /e C:\\x.reg HKLM\\No\\Such\\Key", ShowWindow::Hidden, true).exit_code,
      1u);
  EXPECT_FALSE(machine_->files().Exists("C:\\x.reg"));
  // The whole registry, when no key is named.
  EXPECT_EQ(procs.Start("regedit /e C:\\all.reg", ShowWindow::Hidden, true).exit_code, 0u);
  EXPECT_GT(machine_->files().FileSize("C:\\all.reg").value_or(0), 1000u);
  EXPECT_EQ(procs.calls().size(), 6u);
}

TEST(LoadMachineFolder, EmptyFolderIsADefaultMachine) {
  ScratchDir dir;
  std::string error;
  auto m = LoadMachineFolder(dir.path(), error);
  ASSERT_NE(m, nullptr) << error;
  EXPECT_EQ(m->system().Version().major, 6);
  EXPECT_EQ(m->system().UserName(), "User");
  // Its C: is not there: loading makes no drive folder.
  EXPECT_EQ(m->system().GetDriveType('C'), DriveType::NoRootDir);
  EXPECT_FALSE(m->files().DirectoryExists("C:\\"));
  EXPECT_FALSE(fs::exists(dir.path() / "drives"));
  EXPECT_EQ(m->unavailable_drives(), std::vector<char>{'C'});
  // HKEY_CURRENT_USER follows the machine's SID.
  m->Key(HKCU, "Software\\X");
  EXPECT_TRUE(m->registry().KeyExists(HKU, m->system().UserSid() + "\\Software\\X"));
  m->SetUserSid("S-1-5-21-7-7-7-1000");
  EXPECT_EQ(m->system().UserSid(), "S-1-5-21-7-7-7-1000");
  EXPECT_FALSE(m->registry().KeyExists(HKCU, "Software\\X"));
}

// A drive is the machine's when its folder holds it; one machine.ini gives
// as fixed without a folder reads as no drive, and "none" keeps a letter out
// whatever the folder holds. Nothing is written to the folder.
TEST(LoadMachineFolder, ADriveIsThereOnlyWhenTheFolderHoldsIt) {
  using T = DriveType;
  struct Case {
    const char* ini;
    std::vector<std::string> folders;  // under drives/; "C=file" is a file named C
    T c, d, f;
    std::vector<char> unavailable;
  } cases[] = {
      {"", {}, T::NoRootDir, T::NoRootDir, T::NoRootDir, {'C'}},
      {"", {"C"}, T::Fixed, T::NoRootDir, T::NoRootDir, {}},
      {"", {"C=file"}, T::NoRootDir, T::NoRootDir, T::NoRootDir, {'C'}},
      {"[Drives]\r\nC=none\r\n", {"C"}, T::NoRootDir, T::NoRootDir, T::NoRootDir, {}},
      {"[Drives]\r\nC=1\r\nF=fixed\r\n", {"C"}, T::NoRootDir, T::NoRootDir, T::NoRootDir, {'F'}},
      {"[Drives]\r\nC=fixed\r\nD=cdrom\r\nF=fixed\r\n",
       {"F"},
       T::NoRootDir,
       T::CdRom,
       T::Fixed,
       {'C'}},
      {"[Drives]\r\nC=fixed\r\nD=fixed\r\n",
       {},
       T::NoRootDir,
       T::NoRootDir,
       T::NoRootDir,
       {'C', 'D'}},
      // A folder for a letter machine.ini leaves out is a fixed drive.
      {"[Drives]\r\nC=fixed\r\n", {"C", "f"}, T::Fixed, T::NoRootDir, T::Fixed, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.ini) + " with " + std::to_string(c.folders.size()) + " folders");
    ScratchDir dir;
    if (*c.ini) WriteHost(dir.path() / "machine.ini", c.ini);
    for (const std::string& folder : c.folders)
      if (folder.ends_with("=file"))
        WriteHost(dir.path() / "drives" / folder.substr(0, 1), "x");
      else
        fs::create_directories(dir.path() / "drives" / folder);
    const std::vector<std::string> made = Listing(dir.path() / "drives");
    std::string error;
    auto m = LoadMachineFolder(dir.path(), error);
    ASSERT_NE(m, nullptr) << error;
    SimSystemInfo& sys = m->system();
    EXPECT_EQ(sys.GetDriveType('C'), c.c);
    EXPECT_EQ(sys.GetDriveType('D'), c.d);
    EXPECT_EQ(sys.GetDriveType('F'), c.f);
    EXPECT_EQ(m->unavailable_drives(), c.unavailable);
    EXPECT_EQ(m->files().DirectoryExists("C:\\"), c.c == T::Fixed);
    EXPECT_EQ(Listing(dir.path() / "drives"), made) << "the load wrote to drives/";
  }
}

// Which letters a scan leaves out: a fixed drive whose folder was not given,
// and, when machine.ini declares no drives, every letter the folder does not
// hold. Where the drives are declared, a letter with no drive is not left
// out: what the registry names there is missing, as on a running Windows.
TEST(LoadMachineFolder, LettersLeftOutAreDrivesWithoutTheirFiles) {
  struct Case {
    const char* ini;
    std::vector<std::string> folders;  // under drives/
    std::string left_out;              // of C..G
  } cases[] = {
      {"", {}, "CDEFG"},
      {"", {"C"}, "DEFG"},
      {"[Hives]\r\n", {}, "CDEFG"},  // a machine of hive files alone
      {"[Drives]\r\nC=fixed\r\nD=cdrom\r\n", {"C"}, ""},
      {"[Drives]\r\nC=fixed\r\nD=cdrom\r\n", {}, "C"},
      {"[Drives]\r\nC=fixed\r\nF=fixed\r\n", {"F"}, "C"},
      {"[Drives]\r\nC=none\r\n", {"C"}, ""},
      {"[Drives]\r\nC=fixed\r\n", {"C", "e"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.ini) + " with " + std::to_string(c.folders.size()) + " folders");
    ScratchDir dir;
    if (*c.ini) WriteHost(dir.path() / "machine.ini", c.ini);
    for (const std::string& folder : c.folders)
      fs::create_directories(dir.path() / "drives" / folder);
    std::string error;
    auto m = LoadMachineFolder(dir.path(), error);
    ASSERT_NE(m, nullptr) << error;
    std::string left_out;
    for (char letter = 'C'; letter <= 'G'; ++letter)
      if (m->system().IsDriveLeftOut(letter)) left_out += letter;
    EXPECT_EQ(left_out, c.left_out);
  }
  // A machine built in code is a running Windows: no letter is left out.
  SimMachine built;
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    EXPECT_FALSE(built.system().IsDriveLeftOut(letter));
}

// The files of a drive are its folder's.
TEST(LoadMachineFolder, FilesOfADriveLiveInItsFolder) {
  ScratchDir dir;
  fs::create_directories(dir.path() / "drives" / "C");
  std::string error;
  auto m = LoadMachineFolder(dir.path(), error);
  ASSERT_NE(m, nullptr) << error;
  ASSERT_TRUE(m->File("C:\\Windows\\win.ini", "[windows]").ok());
  EXPECT_TRUE(fs::exists(dir.path() / "drives" / "C" / "Windows" / "win.ini"));
}

TEST(LoadMachineFolder, OverlayRegFilesApplyAfterTheMainOne) {
  ScratchDir dir;
  WriteHost(dir.path() / "registry.reg",
            "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\r\n"
            "\"v\"=\"base\"\r\n\"w\"=\"base\"\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\B]\r\n");
  WriteHost(dir.path() / "a-overlay.reg",
            "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\r\n"
            "\"v\"=\"overlay\"\r\n\"w\"=-\r\n\r\n[-HKEY_LOCAL_MACHINE\\SOFTWARE\\B]\r\n"
            "\r\n[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Never\\There]\r\n");
  std::string error;
  auto m = LoadMachineFolder(dir.path(), error);
  ASSERT_NE(m, nullptr) << error;
  auto a = m->registry().OpenRead(HKLM, "SOFTWARE\\A");
  EXPECT_EQ(a->ReadString("v"), "overlay");
  EXPECT_FALSE(a->ValueExists("w"));
  EXPECT_FALSE(m->registry().KeyExists(HKLM, "SOFTWARE\\B"));
}

// Spooler's start type in a control set; nullopt when there is none.
std::optional<uint32_t> Start(Registry& reg, const std::string& set) {
  auto key = reg.OpenRead(HKLM, "SYSTEM\\" + set + "\\Services\\Spooler");
  return key ? key->ReadDword("Start") : std::nullopt;
}

// An exported or saved registry holds no links; loading makes the ones
// Windows makes, unless the file holds a key of its own at that place.
TEST(LoadMachineFolder, LinksAreMadeAsWindowsMakesThem) {
  constexpr char kUser[] = "S-1-5-21-1-2-3-1001";
  ScratchDir dir;
  const std::string head = "Windows Registry Editor Version 5.00\r\n\r\n";
  const std::string sets =
      "[HKEY_LOCAL_MACHINE\\SYSTEM\\Select]\r\n\"Current\"=dword:00000002\r\n\r\n"
      "[HKEY_LOCAL_MACHINE\\SYSTEM\\ControlSet001\\Services\\Spooler]\r\n"
      "\"Start\"=dword:00000003\r\n\r\n"
      "[HKEY_LOCAL_MACHINE\\SYSTEM\\ControlSet002\\Services\\Spooler]\r\n"
      "\"Start\"=dword:00000002\r\n\r\n";
  const std::string users = std::string("[HKEY_USERS\\") + kUser +
                            "\\Software\\Acme]\r\n\r\n[HKEY_USERS\\" + kUser +
                            "_Classes\\.acme]\r\n@=\"acmefile\"\r\n\r\n"
                            "[HKEY_USERS\\S-1-5-21-1-2-3-1002_Classes\\.orphan]\r\n\r\n";
  WriteHost(dir.path() / "machine.ini", std::string("[System]\nsid=") + kUser + "\n");
  WriteHost(dir.path() / "registry.reg", head + sets + users);
  std::string error;
  auto m = LoadMachineFolder(dir.path(), error);
  ASSERT_NE(m, nullptr) << error;
  Registry& reg = m->registry();
  EXPECT_EQ(Start(reg, "CurrentControlSet"), 2u);
  auto acme = reg.OpenRead(RootKey::ClassesRoot, ".acme");
  ASSERT_NE(acme, nullptr);
  EXPECT_EQ(acme->ReadString(""), "acmefile");
  EXPECT_EQ(reg.OpenRead(HKU, std::string(kUser) + "\\Software")->OpenSubkeyNoLink("Classes"),
            nullptr);
  // Only for a user the machine has.
  EXPECT_FALSE(reg.KeyExists(HKU, "S-1-5-21-1-2-3-1002"));

  // A change through the link is saved into the set and the link made again.
  KeyPlanter(reg, HKLM, "SYSTEM\\CurrentControlSet\\Services\\Spooler").Dword("Start", 4);
  ASSERT_TRUE(m->SaveRegistry(error)) << error;
  m = LoadMachineFolder(dir.path(), error);
  ASSERT_NE(m, nullptr) << error;
  EXPECT_EQ(Start(m->registry(), "ControlSet002"), 4u);
  EXPECT_EQ(Start(m->registry(), "CurrentControlSet"), 4u);

  // A folder written by hand with a CurrentControlSet of its own keeps it.
  WriteHost(dir.path() / "registry.reg",
            head + sets + "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Own]\r\n\r\n");
  m = LoadMachineFolder(dir.path(), error);
  ASSERT_NE(m, nullptr) << error;
  auto system = m->registry().OpenRead(HKLM, "SYSTEM");
  ASSERT_NE(system, nullptr);
  EXPECT_NE(system->OpenSubkeyNoLink("CurrentControlSet"), nullptr);
  EXPECT_TRUE(m->registry().KeyExists(HKLM, "SYSTEM\\CurrentControlSet\\Services\\Own"));
  EXPECT_FALSE(m->registry().KeyExists(HKLM, "SYSTEM\\CurrentControlSet\\Services\\Spooler"));
}

TEST(LoadMachineFolder, BadFilesAreNamedWithTheirLine) {
  struct Case {
    const char* file;
    const char* text;
    const char* expected;  // start of the error
  };
  const Case cases[] = {
      {"registry.reg",
       "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\A]\r\n"
       "\"v\"=dword:zz\r\n",
       "registry.reg:4: "},
      {"extra.reg", "not a registry file\r\n", "extra.reg"},
      {"machine.ini", "[Drives]\r\nC=floppy\r\n", "machine.ini: [Drives] C=floppy"},
      {"machine.ini", "[System]\r\nversion=seven\r\n", "machine.ini: [System] version=seven"},
      // An empty SID would make HKEY_CURRENT_USER a nameless key that walks
      // into itself; a backslash would make it two keys.
      {"machine.ini", "[System]\r\nsid=\r\n", "machine.ini: [System] sid= "},
      {"machine.ini", "[System]\r\nsid=S-1\\S-2\r\n", "machine.ini: [System] sid=S-1"},
      {"machine.ini", "[System]\r\nwindows=\r\n", "machine.ini: [System] windows= "},
      {"machine.ini", "[System]\r\nprogram=Corvane\r\n", "machine.ini: [System] program=Corvane"},
      {"machine.ini", "[System]\r\nbuild=abc\r\n", "machine.ini: [System] build=abc"},
      {"machine.ini", "[System]\r\n64bit=maybe\r\n", "machine.ini: [System] 64bit=maybe"},
      {"machine.ini", "[System]\r\nnow=yesterday\r\n", "machine.ini: [System] now=yesterday"},
      // Cut off inside a value: half a byte at the very end, or a comma
      // with nothing after it.
      {"registry.reg",
       "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\A]\r\n"
       "\"v\"=hex:01,02,\\\r\n  03,0",
       "registry.reg:5: the file ends inside the value begun on line 4"},
      {"registry.reg",
       "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\A]\r\n"
       "\"v\"=hex:01,02,\r\n",
       "registry.reg:4: the value begun on line 4 ends in a comma"},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    WriteHost(dir.path() / c.file, c.text);
    std::string error;
    EXPECT_EQ(LoadMachineFolder(dir.path(), error), nullptr) << c.file;
    EXPECT_TRUE(error.starts_with(c.expected)) << error;
    // A folder that does not load is left as it was.
    EXPECT_FALSE(fs::exists(dir.path() / "drives")) << c.text;
    EXPECT_FALSE(fs::exists(dir.path() / "program")) << c.text;
  }
  std::string error;
  EXPECT_EQ(LoadMachineFolder("/nonexistent/machine", error), nullptr);
  EXPECT_FALSE(error.empty());
}

// Windows makes no key name over 255 characters and no value name over
// 16,383; a machine that held one could not be what it stands for.
TEST(LoadMachineFolder, NamesPastWindowsLimitsAreRefused) {
  const std::string head = "Windows Registry Editor Version 5.00\r\n\r\n";
  const std::string key = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\" + std::string(256, 'k') + "]\r\n";
  const std::string value =
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\r\n\"" + std::string(16384, 'v') + "\"=\"x\"\r\n";
  for (const std::string& body : {key, value}) {
    ScratchDir dir;
    WriteHost(dir.path() / "registry.reg", head + body);
    std::string error;
    EXPECT_EQ(LoadMachineFolder(dir.path(), error), nullptr);
    EXPECT_TRUE(error.starts_with("registry.reg: line 3: cannot ")) << error;
    EXPECT_NE(error.find("(error 87)"), std::string::npos) << error;
  }
  // At the limits themselves all is well.
  ScratchDir dir;
  WriteHost(dir.path() / "registry.reg", head + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\" +
                                             std::string(255, 'k') + "]\r\n\"" +
                                             std::string(16383, 'v') + "\"=\"x\"\r\n");
  std::string error;
  EXPECT_NE(LoadMachineFolder(dir.path(), error), nullptr) << error;
}

// A file far larger than any of its kind is refused before it is read, so a
// damaged or planted one cannot exhaust the memory. The files are sparse.
TEST(LoadMachineFolder, FilesPastTheirSizeAreRefused) {
  struct Case {
    const char* file;
    uintmax_t size;
    const char* expected;
  };
  const Case cases[] = {
      {"machine.ini", (uintmax_t{16} << 20) + 1,
       "machine.ini: larger than 16 MB, more than such a file holds; not loaded"},
      {"registry.reg", (uintmax_t{5} << 30),
       "registry.reg: larger than 4096 MB, more than such a file holds; not loaded"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    WriteHost(dir.path() / c.file, "");
    fs::resize_file(dir.path() / c.file, c.size);
    std::string error;
    EXPECT_EQ(LoadMachineFolder(dir.path(), error), nullptr) << c.file;
    EXPECT_EQ(error, c.expected);
  }
}

// A load must neither block on a FIFO nor take a link to nothing for an
// empty registry (which the next save would then put in the link's place).
TEST(LoadMachineFolder, OnlyRegularFilesAreLoaded) {
  struct Case {
    const char* file;
    bool fifo;  // else a link to a file that does not exist
    const char* expected;
  };
  const Case cases[] = {
      {"registry.reg", false, "registry.reg: is a link to nothing"},
      {"registry.reg", true, "registry.reg: is not a regular file"},
      {"machine.ini", true, "machine.ini: is not a regular file"},
      {"machine.ini", false, "machine.ini: is a link to nothing"},
      {"restore_points.ini", true, "restore_points.ini: is not a regular file"},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    const fs::path path = dir.path() / c.file;
    if (c.fifo) {
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    } else {
      fs::create_symlink(dir.path() / "gone.reg", path);
    }
    std::string error;
    EXPECT_EQ(LoadMachineFolder(dir.path(), error), nullptr) << c.file;
    EXPECT_EQ(error, c.expected);
    EXPECT_TRUE(fs::is_symlink(path) || fs::is_fifo(path)) << "left in place";
  }
}

TEST(LoadMachineFolder, ClockStartsAtTheHostsTimeUnlessTheFolderFixesOne) {
  ScratchDir dir;
  std::string error;
  const std::string before = HostLocalNow().ToIsoText();
  auto live = LoadMachineFolder(dir.path(), error);
  const std::string after = HostLocalNow().ToIsoText();
  ASSERT_NE(live, nullptr) << error;
  const std::string now = live->clock().Now().ToIsoText();
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);

  WriteHost(dir.path() / "machine.ini", "[System]\r\nnow=2024-03-15T10:00:00\r\n");
  auto fixed = LoadMachineFolder(dir.path(), error);
  ASSERT_NE(fixed, nullptr) << error;
  EXPECT_EQ(fixed->clock().Now().ToIsoText(), "2024-03-15 10:00:00");
}

TEST(SimSystemInfo, FoldersFollowTheWindowsVersion) {
  struct Case {
    const char* ini;
    const char* temp;
    const char* appdata;
    PlatformFamily platform;
    int build;
  };
  const Case cases[] = {
      {"[System]\nversion=5.1\nuser=Bob\n", "C:\\Documents and Settings\\Bob\\Local Settings\\Temp",
       "C:\\Documents and Settings\\Bob\\Application Data", PlatformFamily::WindowsNT, 2600},
      {"[System]\nversion=10.0.22631\n", "C:\\Users\\User\\AppData\\Local\\Temp",
       "C:\\Users\\User\\AppData\\Roaming", PlatformFamily::WindowsNT, 22631},
      {"[System]\nversion=4.10\nwindows=C:\\WINDOWS\n", "C:\\WINDOWS\\TEMP", nullptr,
       PlatformFamily::Windows9x, 2222},
  };
  for (const auto& c : cases) {
    SimSystemConfig config;
    std::string error;
    std::string text = c.ini;
    ASSERT_TRUE(ReadMachineIni(formats::IniFile::Parse({text.begin(), text.end()}), config, error))
        << error;
    SimSystemInfo sys(config);
    EXPECT_EQ(sys.Platform(), c.platform) << c.ini;
    EXPECT_EQ(sys.Version().build, c.build) << c.ini;
    EXPECT_EQ(sys.TempDirectory(), c.temp) << c.ini;
    EXPECT_EQ(sys.EnvironmentVariable("TMP"), c.temp) << c.ini;
    auto appdata = sys.EnvironmentVariable("AppData");
    EXPECT_EQ(appdata.has_value(), c.appdata != nullptr) << c.ini;
    if (appdata && c.appdata) {
      EXPECT_EQ(*appdata, c.appdata) << c.ini;
    }
  }
  SimSystemInfo sys;
  EXPECT_EQ(sys.EnvironmentVariable("ProgramFiles(x86)"), "C:\\Program Files (x86)");
  sys.config().is_64bit = false;
  EXPECT_EQ(sys.EnvironmentVariable("ProgramFiles(x86)"), std::nullopt);
  sys.config().environment["SystemRoot"] = "D:\\WinNT";  // an override wins
  EXPECT_EQ(sys.EnvironmentVariable("SYSTEMROOT"), "D:\\WinNT");
  EXPECT_EQ(sys.CurrentDirectory(), sys.ProgramDirectory());
}

TEST(SimClock, SleepingMovesTickAndTimeTogether) {
  SimClock clock;
  clock.SetNow({2023, 12, 31, 23, 59, 59, 500});
  uint64_t tick = clock.TickCountMs();
  clock.SleepMs(750);
  EXPECT_EQ(clock.TickCountMs(), tick + 750);
  EXPECT_EQ(clock.Now(), (DateTime{2024, 1, 1, 0, 0, 0, 250}));
  clock.Advance(86400000ull * 60);  // across February of a leap year
  EXPECT_EQ(clock.Now(), (DateTime{2024, 3, 1, 0, 0, 0, 250}));
  EXPECT_EQ(clock.slept_ms(), 750u);
}

TEST(SimProcesses, RecordsCallsAndAnswersFromTheScript) {
  SimProcesses procs;
  procs.ScriptExitCode("setup.exe", 3010);
  procs.ScriptFailure("missing.exe", kErrorFileNotFound);
  auto a = procs.Start("\"C:\\x\\SETUP.EXE\" /quiet", ShowWindow::Hidden, true);
  EXPECT_TRUE(a.status.ok());
  EXPECT_EQ(a.exit_code, 3010u);
  EXPECT_EQ(procs.Start("C:\\x\\setup.exe", ShowWindow::Normal, false).exit_code, std::nullopt);
  EXPECT_EQ(procs.Start("missing.exe", ShowWindow::Normal, true).status.error, kErrorFileNotFound);
  EXPECT_EQ(procs.Start("other.exe", ShowWindow::Normal, true).exit_code, 0u);
  procs.FailAllStarts(kErrorAccessDenied);
  EXPECT_EQ(procs.Start("other.exe", ShowWindow::Normal, true).status.error, kErrorAccessDenied);
  ASSERT_EQ(procs.calls().size(), 5u);
  EXPECT_EQ(procs.calls()[0].command_line, "\"C:\\x\\SETUP.EXE\" /quiet");
  EXPECT_EQ(procs.calls()[0].show, ShowWindow::Hidden);
  EXPECT_FALSE(procs.calls()[1].wait);
}

}  // namespace
}  // namespace corvane::platform::sim
