#include "formats/ini_file.h"
#include "platform/ini_files.h"
#include "platform/sim/scratch_dir.h"
#include "platform/sim/sim_file_system.h"

#include <gtest/gtest.h>

#include <map>

namespace corvane::formats {
namespace {

using core::DateTime;
using platform::Status;

std::vector<uint8_t> Bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

TEST(IniFile, ParsesTolerantlyAndReadsWithDefaults) {
  IniFile ini =
      IniFile::Parse(Bytes("orphan=ignored before any section\r\n"
                           "  [ Scan ]  \r\n"
                           "Registry = C:\\x = y  \r\n"
                           "no equals sign here\n"
                           "; comment=not a key\n"
                           "Count=42\n"
                           "Neg=-7\n"
                           "Hex=$1F\n"
                           "Bad=12abc\n"
                           "On=1\n"
                           "Off=0\n"
                           "When=2009-03-12 17:45:02\n"
                           "Broken=yesterday\n"
                           "count=second copy is not read\n"
                           "=no key\n"
                           "[Other]\r"
                           "Empty=\n"));
  EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"Scan", "Other"}));
  EXPECT_EQ(ini.ReadString("scan", "REGISTRY"), " C:\\x = y  ");
  EXPECT_EQ(ini.ReadString("Scan", "orphan", "def"), "def");
  EXPECT_EQ(ini.ReadString("Missing", "x", "def"), "def");
  EXPECT_EQ(ini.ReadString("Other", "Empty", "def"), "");
  EXPECT_EQ(ini.ReadInteger("Scan", "Count", 5), 42);
  EXPECT_EQ(ini.ReadInteger("Scan", "Neg"), -7);
  EXPECT_EQ(ini.ReadInteger("Scan", "Hex"), 31);
  EXPECT_EQ(ini.ReadInteger("Scan", "Bad", 5), 5);
  EXPECT_EQ(ini.ReadInteger("Scan", "Missing", 5), 5);
  EXPECT_TRUE(ini.ReadBool("Scan", "On", false));
  EXPECT_FALSE(ini.ReadBool("Scan", "Off", true));
  EXPECT_TRUE(ini.ReadBool("Scan", "Missing", true));
  EXPECT_TRUE(ini.ReadBool("Scan", "Broken", true));
  const DateTime def{2000, 1, 1, 0, 0, 0, 0};
  EXPECT_EQ(ini.ReadDateTime("Scan", "When", def), (DateTime{2009, 3, 12, 17, 45, 2, 0}));
  EXPECT_EQ(ini.ReadDateTime("Scan", "Broken", def), def);
  EXPECT_EQ(ini.Keys("SCAN"), (std::vector<std::string>{"Registry", "Count", "Neg", "Hex", "Bad",
                                                        "On", "Off", "When", "Broken"}));
}

TEST(IniFile, DecodesEveryTextEncoding) {
  const std::vector<std::vector<uint8_t>> files = {
      Bytes("[S]\r\nName=caf\xC3\xA9\r\n"),
      Bytes("\xEF\xBB\xBF[S]\r\nName=caf\xC3\xA9\r\n"),
      Bytes("[S]\r\nName=caf\xE9\r\n"),  // Windows-1252
      {0xFF, 0xFE, '[', 0, 'S', 0, ']', 0, '\n', 0, 'N', 0, 'a',  0,
       'm',  0,    'e', 0, '=', 0, 'c', 0, 'a',  0, 'f', 0, 0xE9, 0},
  };
  for (const auto& bytes : files)
    EXPECT_EQ(IniFile::Parse(bytes).ReadString("S", "Name"), "caf\u00E9");
}

TEST(IniFile, WritesEditsAndRoundTripsInOrder) {
  IniFile ini;
  ini.WriteString("Evidence", "Address Bar History", "x");
  ini.WriteBool("Evidence", "Cookies", true);
  ini.WriteInteger("Result", "Faults", -12);
  ini.WriteDateTime("Result", "LastScan", DateTime{2024, 1, 2, 3, 4, 5, 0});
  ini.WriteString("EVIDENCE", "address bar history", "replaced");
  ini.WriteString("Evidence", "Injected", "a\r\n[Other]\r\nb=c");
  EXPECT_EQ(ini.ToText(),
            "[Evidence]\r\nAddress Bar History=replaced\r\nCookies=1\r\n"
            "Injected=a  [Other]  b=c\r\n"
            "\r\n[Result]\r\nFaults=-12\r\nLastScan=2024-01-02 03:04:05\r\n");
  IniFile back = IniFile::Parse(Bytes(ini.ToText()));
  EXPECT_EQ(back.ToText(), ini.ToText());
  EXPECT_EQ(back.ReadDateTime("Result", "LastScan", {}), (DateTime{2024, 1, 2, 3, 4, 5, 0}));
  EXPECT_FALSE(back.SectionExists("Other"));

  ini.DeleteKey("evidence", "COOKIES");
  EXPECT_FALSE(ini.ValueExists("Evidence", "Cookies"));
  EXPECT_TRUE(ini.ValueExists("Evidence", "Injected"));
  ini.EraseSection("result");
  EXPECT_FALSE(ini.SectionExists("Result"));
  EXPECT_EQ(ini.Sections(), std::vector<std::string>{"Evidence"});
}

TEST(IniFile, SaveReplacesTheFileOnlyWhenTheWriteSucceeds) {
  platform::sim::ScratchDir dir;
  platform::sim::SimFileSystem fs;
  fs.MountDrive('C', dir.path());
  const std::string path = "C:\\Corvane\\ScanSection.ini";
  ASSERT_TRUE(fs.CreateDirectory("C:\\Corvane").ok());
  IniFile ini;
  ini.WriteString("S", "k", "old");
  ASSERT_TRUE(platform::SaveIniFile(fs, path, ini).ok());
  EXPECT_EQ(platform::LoadIniFile(fs, path).ReadString("S", "k"), "old");
  EXPECT_FALSE(fs.Exists(path + ".tmp"));

  // The disk fills half-way through the write: the old file stays whole.
  ini.WriteString("S", "k", std::string(64, 'n'));
  fs.SetFreeSpace('C', 8);
  EXPECT_EQ(platform::SaveIniFile(fs, path, ini).error, platform::kErrorDiskFull);
  fs.SetDiskFull('C', false);
  EXPECT_EQ(platform::LoadIniFile(fs, path).ReadString("S", "k"), "old");
  EXPECT_FALSE(fs.Exists(path + ".tmp"));

  // The written file cannot take the old one's place.
  fs.DenyAccess(path);
  EXPECT_EQ(platform::SaveIniFile(fs, path, ini).error, platform::kErrorAccessDenied);
  fs.DenyAccess(path, false);
  EXPECT_EQ(platform::LoadIniFile(fs, path).ReadString("S", "k"), "old");
  EXPECT_FALSE(fs.Exists(path + ".tmp"));

  ASSERT_TRUE(platform::SaveIniFile(fs, path, ini).ok());
  EXPECT_EQ(platform::LoadIniFile(fs, path).ReadString("S", "k"), std::string(64, 'n'));
  EXPECT_TRUE(platform::LoadIniFile(fs, "C:\\missing.ini").Sections().empty());
}

}  // namespace
}  // namespace corvane::formats
