#include <gtest/gtest.h>

#include "app/shared_functions.h"
#include "app/startup.h"
#include "core/scan_state.h"
#include "platform/sim/scratch_dir.h"
#include "platform/sim/sim_file_system.h"
#include "platform/sim/sim_system_info.h"

namespace corvane::app {
namespace {

using platform::DriveType;
using platform::PlatformFamily;
using platform::sim::ScratchDir;
using platform::sim::SimFileSystem;
using platform::sim::SimSystemInfo;

TEST(GetWindowsDir, TheRealFolderWithABackslash) {
  // The folder comes from the system, whatever its spelling: guessing it from
  // the system folder's name answered "WINNT" on every "Windows" system.
  struct Case {
    const char* windows_dir;
    const char* expected;
    const char* program_files;
  } cases[] = {
      {"C:\\Windows", "C:\\Windows\\", "C:\\Program Files"},
      {"C:\\WINDOWS", "C:\\WINDOWS\\", "C:\\Program Files"},
      {"D:\\WINNT", "D:\\WINNT\\", "D:\\Program Files"},
      {"E:\\Win\\", "E:\\Win\\", "E:\\Program Files"},
  };
  for (const auto& c : cases) {
    SimSystemInfo sys;
    sys.config().windows_dir = c.windows_dir;
    EXPECT_EQ(GetWindowsDir(sys), c.expected);
    EXPECT_EQ(GetDefaultProgramFilesDir(sys), c.program_files);
  }
}

// A letter with no drive is not listed: what the registry names there is
// missing as anywhere else. A drive left out (an offline machine's drive
// whose files are not here) is, as a path ("R:\").
TEST(CollectNonFixedDrives, RemovableRemoteCdRomRamDisksAndLeftOutDrivesFromC) {
  SimSystemInfo sys;
  auto& d = sys.config().drives;
  d.fill(DriveType::Fixed);
  d['A' - 'A'] = DriveType::Removable;  // floppies are never asked about
  d['B' - 'A'] = DriveType::NoRootDir;
  d['D' - 'A'] = DriveType::CdRom;
  d['E' - 'A'] = DriveType::Removable;
  d['F' - 'A'] = DriveType::Remote;
  d['G' - 'A'] = DriveType::RamDisk;
  d['I' - 'A'] = DriveType::Unknown;
  d['Q' - 'A'] = DriveType::NoRootDir;
  d['R' - 'A'] = DriveType::NoRootDir;
  d['Z' - 'A'] = DriveType::CdRom;
  auto& left_out = sys.config().drives_left_out;
  left_out['B' - 'A'] = true;  // never asked about either
  left_out['R' - 'A'] = true;
  left_out['Z' - 'A'] = true;  // a CD drive stays one
  EXPECT_EQ(CollectNonFixedDrives(sys),
            (std::vector<std::string>{"D:", "E:", "F:", "G:", "R:\\", "Z:"}));

  core::ScanState state{core::kRepairCancelled};
  EXPECT_TRUE(CollectNonFixedDrives(sys, &state).empty());
  state.value = core::kScanning;
  EXPECT_EQ(CollectNonFixedDrives(sys, &state).size(), 6u);
}

TEST(IsOnFixedDrive, ACdRomDriveFailsEvenInsideAnArgumentALeftOutOneOnlyAsAPath) {
  SimSystemInfo sys;  // C: fixed, no other drive
  sys.config().drives['E' - 'A'] = DriveType::CdRom;
  sys.config().drives_left_out['R' - 'A'] = true;
  const auto drives = CollectNonFixedDrives(sys);
  struct Case {
    const char* text;
    bool fixed;
  } cases[] = {
      {"C:\\Program Files\\Acme\\acme.exe", true},
      {"E:\\setup.exe", false},
      {"C:\\Acme\\acme.exe /source=e:\\disc", false},
      {"R:\\Tools\\tool.exe", false},
      {"r:\\tools\\tool.exe", false},
      {"C:\\Acme\\acme.exe /log=R:\\acme.log", false},
      // A colon after a letter is no drive unless a path follows.
      {"C:\\Acme\\acme.exe /log:on", true},
      {"C:\\Acme\\acme.exe R:", true},
      // A letter with no drive is tested like a fixed one.
      {"Q:\\Tools\\tool.exe", true},
      {"C:\\Acme\\acme.exe /log=Q:\\acme.log", true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsOnFixedDrive(drives, c.text), c.fixed) << c.text;
}

TEST(SystemFacts, PlatformUserAndFirstParameter) {
  SimSystemInfo sys;
  sys.config().user_name = "Ann";
  EXPECT_EQ(GetCurrentUserName(sys), "Ann");
  EXPECT_EQ(DetectPlatform(sys), 4);
  sys.config().platform = PlatformFamily::Windows9x;
  EXPECT_EQ(DetectPlatform(sys), 2);

  std::string param = "stale";
  EXPECT_FALSE(GetFirstParam(sys, param));
  EXPECT_EQ(param, "");
  sys.config().params = {"05-20-2026_143000", "second"};
  EXPECT_TRUE(GetFirstParam(sys, param));
  EXPECT_EQ(param, "05-20-2026_143000");
}

class ExcludedListFile : public ::testing::Test {
 protected:
  ExcludedListFile() {
    std::filesystem::create_directories(dir.path() / "C");
    files.MountDrive('C', dir.path() / "C");
    sys.config().program_dir = "C:\\Program Files\\Corvane";
    sys.config().current_dir = "C:\\Work";
  }
  ScratchDir dir{"excluded"};
  SimFileSystem files;
  SimSystemInfo sys;
};

TEST_F(ExcludedListFile, ReadFromTheCurrentDirectorySkippingEmptyLines) {
  EXPECT_TRUE(LoadExcludedList(files, sys).empty());
  // Beside the program is the wrong place.
  ASSERT_TRUE(files.PlantFile("C:\\Program Files\\Corvane\\ExcludedList.dat", "Acme\r\n").ok());
  EXPECT_TRUE(LoadExcludedList(files, sys).empty());

  ASSERT_TRUE(files.PlantFile("C:\\Work\\ExcludedList.dat", "Symantec\r\n\r\nMcAfee\nLast").ok());
  const auto list = LoadExcludedList(files, sys);
  EXPECT_EQ(list, (std::vector<std::string>{"Symantec", "McAfee", "Last"}));
  EXPECT_TRUE(IsExcluded(list, "HKEY_LOCAL_MACHINE\\SOFTWARE\\mcafee\\Agent"));
  EXPECT_FALSE(IsExcluded(list, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme"));
}

TEST_F(ExcludedListFile, AnUnreadableFileGivesAnEmptyList) {
  ASSERT_TRUE(files.PlantFile("C:\\Work\\ExcludedList.dat", "Symantec\r\n").ok());
  files.LockFile("C:\\Work\\ExcludedList.dat");
  EXPECT_TRUE(LoadExcludedList(files, sys).empty());
}

TEST_F(ExcludedListFile, DataModuleStartUp) {
  ASSERT_TRUE(files.PlantFile("C:\\Work\\ExcludedList.dat", "Symantec\r\n").ok());
  sys.config().params = {"05-20-2026_143000"};
  LaunchData launch = ReadLaunchData(files, sys);
  EXPECT_EQ(launch.excluded_list, (std::vector<std::string>{"Symantec"}));
  EXPECT_EQ(launch.platform, 4);
  EXPECT_TRUE(launch.HasJobParameter());
  EXPECT_EQ(launch.JobName(), "05-20-2026_143000");

  for (auto params : {std::vector<std::string>{}, std::vector<std::string>{"   "},
                      std::vector<std::string>{" \t "}}) {
    sys.config().params = params;
    launch = ReadLaunchData(files, sys);
    EXPECT_FALSE(launch.HasJobParameter()) << '"' << (params.empty() ? "" : params[0]) << '"';
  }
}

}  // namespace
}  // namespace corvane::app
