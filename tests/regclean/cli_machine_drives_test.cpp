// corvane-cli on a machine folder that holds only some of its drives: a file
// on a drive the folder does not hold is not missing, and the user is told
// once which drives were left out. A letter the machine has no drive for is
// tested as on a running Windows when machine.ini declares the drives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "headless/machine_folder_fixture.h"

namespace corvane::headless {
namespace {

namespace fs = std::filesystem;

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class CliMachineDrives : public test::MachineFolderTest {
 protected:
  CliMachineDrives() : MachineFolderTest("cli-drives") {}

  // The fixture's App Paths (missing.exe on C:, cdrom.exe on the CD), plus
  // one program on a letter the machine has no drive for, and settings
  // values on both.
  void AddValues() {
    std::ofstream(dir_ / "zz-drives.reg", std::ios::binary)
        << "Windows Registry Editor Version 5.00\r\n\r\n"
           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App "
           "Paths\\qtool.exe]\r\n@=\"Q:\\\\Tools\\\\qtool.exe\"\r\n\r\n"
           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme]\r\n"
           "\"Tool\"=\"C:\\\\Acme\\\\acmetool.exe\"\r\n"
           "\"Remote\"=\"Q:\\\\Acme\\\\acmeq.exe\"\r\n";
  }
  // The fixture's facts with these [Drives] lines; none leaves the section out.
  void WriteIni(const char* drives) {
    std::ofstream(dir_ / "machine.ini", std::ios::binary)
        << "[System]\r\nversion=6.1\r\nplatform=4\r\nwindows=C:\\Windows\r\n"
           "program=C:\\Program Files\\Corvane\r\n"
        << (drives ? std::string("[Drives]\r\n") + drives : std::string());
  }
};

TEST_F(CliMachineDrives, FilesOnADriveTheFolderDoesNotHoldAreNotMissing) {
  struct Case {
    const char* name;
    bool c_folder;       // drives/C is kept
    const char* drives;  // machine.ini's [Drives] lines
    bool reported;       // the missing files on C: are found
    bool q_reported;     // the missing files on Q:, which no drive has, are found
    bool note;           // the user is told C: was left out
  } cases[] = {
      {"C: held", true, "C=fixed\r\nD=cdrom\r\n", true, true, false},
      {"no drives folder", false, "C=fixed\r\nD=cdrom\r\n", false, true, true},
      // Without [Drives] the folder tells only the drives it holds.
      {"C: defaulted, no folder", false, nullptr, false, false, true},
      {"C: held, drives not declared", true, nullptr, true, false, false},
      // C=none: the machine has no C:, so what is named there is missing.
      {"C=none, folder kept", true, "C=none\r\nD=cdrom\r\n", true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    SetUp();
    AddValues();
    if (!c.c_folder) fs::remove_all(dir_ / "drives");
    WriteIni(c.drives);

    const auto [code, out] = Run({"scan", "--sections", "2,15"});
    ASSERT_EQ(code, 0) << out;
    EXPECT_EQ(Count(out, "missing.exe\""), c.reported ? 1u : 0u) << out;
    EXPECT_EQ(Count(out, "bare.exe\""), c.reported ? 1u : 0u) << out;  // Path puts it on C:
    EXPECT_EQ(Count(out, "acmetool.exe"), c.reported ? 1u : 0u) << out;
    EXPECT_EQ(Count(out, "qtool.exe\""), c.q_reported ? 1u : 0u) << out;
    EXPECT_EQ(Count(out, "acmeq.exe"), c.q_reported ? 1u : 0u) << out;
    // The CD drive: never.
    EXPECT_EQ(Count(out, "cdrom.exe"), 0u) << out;
    EXPECT_EQ(Count(out, "note: drive C: is not part of this machine folder"), c.note ? 1u : 0u)
        << out;
    EXPECT_EQ(Count(out, "note:"), c.note ? 1u : 0u) << out;
    // A scan reads the folder; it makes no drive in it.
    EXPECT_EQ(fs::exists(dir_ / "drives" / "C"), c.c_folder);
  }
}

TEST_F(CliMachineDrives, OneNoteNamesEveryDriveLeftOut) {
  fs::remove_all(dir_ / "drives");
  WriteIni("C=fixed\r\nD=fixed\r\nE=cdrom\r\nF=fixed\r\n");
  const auto [code, out] = Run({"scan", "--sections", "2"});
  ASSERT_EQ(code, 0) << out;
  EXPECT_EQ(Count(out, "note:"), 1u) << out;
  EXPECT_NE(out.find("corvane-cli: note: drives C:, D:, F: are not part of this machine folder"),
            std::string::npos)
      << out;
}

}  // namespace
}  // namespace corvane::headless
