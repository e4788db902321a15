#include "formats/update_ini.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane::formats {
namespace {

std::vector<uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

const std::string kDigestA(64, 'a');
const std::string kDigestB(64, 'b');

TEST(UpdateIniTest, ReadsVersionFilesAndDigests) {
  const auto ini =
      ParseUpdateIni(Bytes("\xEF\xBB\xBF[Version]\r\nVer = 5.1\r\n"
                           "[HTTP]\r\nFile1=https://www.corvane.com/update/Corvane.exe\r\n"
                           "File2=https://www.corvane.com/update/CorvaneUpdate.exe\r\n"
                           "File2=https://www.corvane.com/update/Readme.txt\r\n"
                           "[sha256]\r\ncorvane.EXE=" +
                           std::string(64, 'A') + "\r\nCorvaneUpdate.exe=" + kDigestB +
                           "\r\nReadme.txt=not-a-digest\r\n"));
  EXPECT_EQ(ini.offered_version, "5.1");
  ASSERT_EQ(ini.files.size(), 3u);  // a repeated key is another line, in file order
  EXPECT_EQ(ini.files[0].address, "https://www.corvane.com/update/Corvane.exe");
  EXPECT_EQ(ini.files[0].file_name, "Corvane.exe");
  EXPECT_EQ(ini.files[0].sha256, kDigestA);  // names and hex in any case
  EXPECT_EQ(ini.files[1].sha256, kDigestB);
  EXPECT_EQ(ini.files[2].file_name, "Readme.txt");
  EXPECT_FALSE(ini.files[2].sha256);  // a malformed digest is no digest
  for (const auto& f : ini.files) EXPECT_EQ(f.name_refusal, "") << f.file_name;
}

TEST(UpdateIniTest, GarbageAndMissingSections) {
  struct Case {
    const char* label;
    std::string text;
    const char* version;
    size_t files;
  };
  const Case cases[] = {
      {"empty", "", "", 0},
      {"no [Version]", "[HTTP]\nA=https://h/x.exe\n", "", 1},
      {"no [HTTP]", "[Version]\nVer=5.1\n", "5.1", 0},
      {"binary", std::string("\x00\xff\x10[\x01]==\n\n", 9), "", 0},
      {"lines before any section", "Ver=9.9\nA=https://h/x.exe\n[Version]\n", "", 0},
      {"unclosed section", "[Version\nVer=9.9\n", "", 0},
  };
  for (const Case& c : cases) {
    const auto ini = ParseUpdateIni(Bytes(c.text));
    EXPECT_EQ(ini.offered_version, c.version) << c.label;
    EXPECT_EQ(ini.files.size(), c.files) << c.label;
  }
}

// A line's file name is what follows its last "/", the whole line without one.
TEST(UpdateIniTest, FileNamesOfLines) {
  const auto ini = ParseUpdateIni(
      Bytes("[HTTP]\nA=https://h/update/..\\Corvane.exe\nB=https://h/update/\nC=Corvane.exe\n"
            "D=https://h/update/x:y.exe\nE=https://h/C:\\Windows\\evil.exe\n"));
  ASSERT_EQ(ini.files.size(), 5u);
  EXPECT_EQ(ini.files[0].file_name, "..\\Corvane.exe");
  EXPECT_NE(ini.files[0].name_refusal, "");
  EXPECT_EQ(ini.files[1].file_name, "");
  EXPECT_NE(ini.files[1].name_refusal, "");
  EXPECT_EQ(ini.files[2].file_name, "C=Corvane.exe");
  EXPECT_EQ(ini.files[2].address, "Corvane.exe");
  EXPECT_NE(ini.files[3].name_refusal, "");
  EXPECT_NE(ini.files[4].name_refusal, "");
}

TEST(UpdateIniTest, FileNameRefusals) {
  const char* refused[] = {"",        ".",       "..",        "..\\x.exe", "a\\b.exe",
                           "a/b.exe", "C:x.exe", "x.exe:alt", "x?.exe",    "x*.exe",
                           "x.exe.",  "x.exe ",  "CON",       "nul.txt",   "com1.dll",
                           "a\tb",    "a|b",     "\"quoted\""};
  for (const char* name : refused) EXPECT_NE(FileNameRefusal(name), "") << name;
  const char* allowed[] = {"Corvane.exe", "CorvaneUpdate.exe", "readme",        ".hidden",
                           "console.exe", "COM10.dll",         "Übersicht.txt", "a b.exe"};
  for (const char* name : allowed) EXPECT_EQ(FileNameRefusal(name), "") << name;
}

}  // namespace
}  // namespace corvane::formats
