#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "platform/sim/offline_target.h"
#include "platform/sim/scratch_dir.h"
#include "platform/sim/wine_server.h"

namespace corvane::platform::sim {
namespace {

namespace fs = std::filesystem;

class WinePrefixTest : public ::testing::Test {
 protected:
  // The fixture's registry files plus drives made here: C: with a few files,
  // D: as a CD, Z: the host root, and links that leave the prefix or loop.
  void SetUp() override {
    prefix_ = outer_.path() / "prefix";
    fs::create_directories(prefix_ / "dosdevices");
    for (const char* name : {"system.reg", "user.reg", "userdef.reg"})
      fs::copy_file(fs::path(CORVANE_SOURCE_DIR) / "tests/fixtures/wine_prefix" / name,
                    prefix_ / name);
    Plant("drive_c/windows/notepad.exe", "MZ");
    Plant("drive_c/Program Files/Acme/acme.exe", "MZ");
    Plant("drive_c/users/bob/AppData/Roaming/acme.ini", "[x]");
    Plant("drive_d/setup.exe", "MZ");
    Plant("secret/passwords.txt", "outside the prefix");  // beside the prefix, not in it
    fs::create_directory_symlink("../drive_c", prefix_ / "dosdevices/c:");
    fs::create_directory_symlink("../drive_d", prefix_ / "dosdevices/d:");
    fs::create_directory_symlink("/", prefix_ / "dosdevices/z:");
    fs::create_directory_symlink("../../../../secret", prefix_ / "drive_c/users/bob/Desktop");
    fs::create_symlink("../../../secret/passwords.txt", prefix_ / "drive_c/users/bob/notes.txt");
    fs::create_directory_symlink("..", prefix_ / "drive_c/windows/loop");
    fs::create_directory_symlink("Program Files/Acme", prefix_ / "drive_c/acme");
  }
  void Plant(const std::string& rel, const std::string& text) {
    fs::path p = (rel.rfind("secret", 0) == 0 ? outer_.path() : prefix_) / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  std::unique_ptr<OfflineTarget> Load() {
    std::string error;
    auto target = LoadWinePrefix(prefix_, error);
    EXPECT_TRUE(target) << error;
    return target;
  }
  std::optional<RawValue> Read(Registry& reg, RootKey root, std::string_view path,
                               std::string_view name) {
    auto key = reg.OpenRead(root, path);
    return key ? key->Read(name) : std::nullopt;
  }

  ScratchDir outer_{"corvane-wine"};
  fs::path prefix_;
};

TEST_F(WinePrefixTest, RegistryFilesMapToTheirRoots) {
  auto target = Load();
  ASSERT_TRUE(target);
  Registry& reg = target->sim->registry();
  constexpr char kAcme[] = "SOFTWARE\\Acme\\Settings";
  EXPECT_EQ(Read(reg, RootKey::LocalMachine, kAcme, ""),
            RawValue::String("C:\\Program Files\\Acme\\acme.exe"));
  EXPECT_EQ(Read(reg, RootKey::LocalMachine, kAcme, "Quoted \"name\""),
            RawValue::String("tab\there, quote \" and \\x41 \xE2\x98\xBA"));
  EXPECT_EQ(Read(reg, RootKey::LocalMachine, kAcme, "Expand"),
            RawValue::ExpandString("%ProgramFiles%\\Acme"));
  EXPECT_EQ(Read(reg, RootKey::LocalMachine, kAcme, "Multi"),
            RawValue::MultiString({"first", "second item"}));
  EXPECT_EQ(Read(reg, RootKey::LocalMachine, kAcme, "Count"), RawValue::Dword(42));
  EXPECT_EQ(Read(reg, RootKey::LocalMachine, kAcme, "Big"), RawValue::Qword(256));
  auto bytes = Read(reg, RootKey::LocalMachine, kAcme, "Bytes");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->data.size(), 24u);
  EXPECT_EQ(bytes->data.back(), 0x13);
  EXPECT_EQ(Read(reg, RootKey::LocalMachine, kAcme, "Blob"), RawValue::ExpandString("%TEMP%"));

  // user.reg is the current user named in its header; userdef.reg is .DEFAULT.
  EXPECT_EQ(target->sim->system().UserSid(), "S-1-5-21-7-7-7-1000");
  EXPECT_EQ(Read(reg, RootKey::CurrentUser, "Software\\Acme", "LastFile"),
            RawValue::String("C:\\users\\bob\\Documents\\report.acme"));
  EXPECT_TRUE(
      reg.KeyExists(RootKey::CurrentUser, "Control Panel\\International\\\xF0\x9F\x8C\x8E"));
  EXPECT_TRUE(reg.KeyExists(RootKey::Users, ".DEFAULT\\Control Panel\\Desktop"));
  // Classes merge as on Windows: the user's .acme wins.
  EXPECT_EQ(Read(reg, RootKey::ClassesRoot, ".acme", ""), RawValue::String("Acme.UserDocument"));
  // A link key shows its target's tree, without the link value itself.
  constexpr char kTlb[] = "{00020430-0000-0000-C000-000000000046}\\2.0\\0\\win32";
  EXPECT_EQ(Read(reg, RootKey::LocalMachine,
                 std::string("SOFTWARE\\Classes\\Wow6432Node\\TypeLib\\") + kTlb, ""),
            RawValue::String("C:\\windows\\system32\\stdole2.tlb"));
  EXPECT_FALSE(Read(reg, RootKey::LocalMachine, "SOFTWARE\\Classes\\Wow6432Node\\TypeLib",
                    "SymbolicLinkValue"));

  SimSystemInfo& system = target->sim->system();
  EXPECT_EQ(system.Version().major, 10);
  EXPECT_EQ(system.Version().build, 19045);
  EXPECT_EQ(system.WindowsDirectory(), "C:\\windows");
  EXPECT_EQ(system.UserName(), "bob");
  EXPECT_TRUE(system.Is64BitWindows());
}

TEST_F(WinePrefixTest, DrivesStayInsideThePrefix) {
  auto target = Load();
  ASSERT_TRUE(target);
  SimSystemInfo& system = target->sim->system();
  SimFileSystem& files = target->sim->files();
  EXPECT_EQ(system.GetDriveType('C'), DriveType::Fixed);
  EXPECT_EQ(system.GetDriveType('D'), DriveType::CdRom);
  EXPECT_EQ(system.GetDriveType('Z'), DriveType::NoRootDir);
  // Z: is the prefix's, only not read: nothing on it is missing. A letter
  // the prefix has no drive for is tested as on Windows.
  EXPECT_TRUE(system.IsDriveLeftOut('Z'));
  EXPECT_FALSE(system.IsDriveLeftOut('C'));
  EXPECT_FALSE(system.IsDriveLeftOut('Q'));
  EXPECT_TRUE(files.FileExists("C:\\Windows\\notepad.exe"));
  EXPECT_TRUE(files.FileExists("D:\\setup.exe"));
  EXPECT_FALSE(files.GetAttributes("Z:\\etc"));
  // A link inside the prefix is followed; links out of it or back up are not.
  EXPECT_TRUE(files.FileExists("C:\\acme\\acme.exe"));
  EXPECT_FALSE(files.ReadFile("C:\\users\\bob\\notes.txt"));
  EXPECT_FALSE(files.ReadFile("C:\\users\\bob\\Desktop\\passwords.txt"));
  EXPECT_FALSE(files.ForEachEntry("C:\\users\\bob\\Desktop", [](const DirEntry&) { return true; }));
  EXPECT_FALSE(files.ForEachEntry("C:\\windows\\loop", [](const DirEntry&) { return true; }));
  EXPECT_TRUE(files.ForEachEntry("C:\\users\\bob\\AppData", [](const DirEntry&) { return true; }));
  EXPECT_NE(std::find_if(target->notes.begin(), target->notes.end(),
                         [](const std::string& n) { return n.find("Z:") != std::string::npos; }),
            target->notes.end());
}

TEST_F(WinePrefixTest, ChangesAreRefusedAndBadFilesNamed) {
  auto target = Load();
  ASSERT_TRUE(target);
  EXPECT_NE(target->read_only_reason.find("Wine prefix"), std::string::npos);

  std::ofstream(prefix_ / "user.reg", std::ios::app) << "[Broken\\\\Key\n";
  std::string error;
  EXPECT_FALSE(LoadWinePrefix(prefix_, error));
  EXPECT_EQ(error.rfind("user.reg:18: ", 0), 0u) << error;

  fs::remove(prefix_ / "system.reg");
  EXPECT_FALSE(LoadWinePrefix(prefix_, error));
  EXPECT_NE(error.find("not a Wine prefix"), std::string::npos) << error;
}

// The running server holds a lock on "lock" in its folder; a folder left
// behind by a server that ended holds none.
TEST(WineServer, RunningServerIsSeenByItsLock) {
  ScratchDir tmp("corvane-wineserver");
  ScratchDir prefix("corvane-prefix");
  struct stat st;
  ASSERT_EQ(::stat(prefix.path().c_str(), &st), 0);
  char name[64];
  std::snprintf(name, sizeof name, "server-%llx-%llx", static_cast<unsigned long long>(st.st_dev),
                static_cast<unsigned long long>(st.st_ino));
  const fs::path server = tmp.path() / "wine-Ab12Cd" / name;
  fs::create_directories(server);
  std::ofstream(server / "lock");
  EXPECT_FALSE(WineServerRunning(prefix.path(), tmp.path()));

  int ready[2], release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int fd = ::open((server / "lock").c_str(), O_RDWR);
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    char c = ::fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
    (void)!::write(ready[1], &c, 1);
    (void)!::read(release[0], &c, 1);
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  EXPECT_TRUE(WineServerRunning(prefix.path(), tmp.path()));
  ScratchDir other("corvane-other-prefix");
  EXPECT_FALSE(WineServerRunning(other.path(), tmp.path()));
  (void)!::write(release[1], &c, 1);
  ::waitpid(child, nullptr, 0);
  EXPECT_FALSE(WineServerRunning(prefix.path(), tmp.path()));
  for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
}

}  // namespace
}  // namespace corvane::platform::sim
