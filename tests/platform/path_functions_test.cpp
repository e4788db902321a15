#include "platform/path_functions.h"

#include <gtest/gtest.h>

#include "regclean/test_machine.h"

namespace corvane::platform {
namespace {

class PathFunctions : public ::testing::Test {
 protected:
  regclean::test::TestMachine tm;
  PathEnv env = tm.Paths();
};

TEST_F(PathFunctions, PassesPathScreen) {
  // D: is a CD-ROM drive and E: a removable one on the test machine.
  const struct {
    const char* text;
    bool passes;
  } cases[] = {
      {"C:\\Apps\\app.exe", true},
      {"\\\\server\\share\\app.exe", false},  // network path
      {"C:\\x\\\\y.exe", false},              // two backslashes anywhere
      {"A:\\setup.exe", false},               // floppy
      {"C:\\data\\a:b", false},               // "A:" anywhere, any case
      {"D:\\setup.exe", false},               // CD-ROM
      {"C:\\x.exe /log=e:\\log.txt", false},  // a non-fixed drive inside an argument
      {"app.exe", true},
  };
  for (const auto& c : cases) EXPECT_EQ(PassesPathScreen(env, c.text), c.passes) << c.text;
}

TEST_F(PathFunctions, ExtractCommandPath) {
  tm.PlantFile("C:\\Odd\\app.exe -x");
  const std::string win = env.windows_dir;  // "C:\Windows\"
  const struct {
    std::string command;
    std::string path;
  } cases[] = {
      {"C:\\Program Files\\App\\app.exe /min", "C:\\Program Files\\App\\app.exe"},
      {"rundll32.exe C:\\WINDOWS\\x.dll,Run", "C:\\WINDOWS\\x.dll"},
      {"C:\\a\\b.exe D:\\data", "C:\\a\\b.exe"},
      {"@%SystemRoot%\\system32\\shell32.dll,-21", win + "SYSTEM32\\SHELL32.DLL"},
      {"\"C:\\Program Files\\App\\app.exe\" -x", "C:\\Program Files\\App\\app.exe"},
      // A file that exists under the whole text is taken as it is.
      {"C:\\Odd\\app.exe -x", "C:\\Odd\\app.exe -x"},
      {"C:\\Other\\app.exe -x", "C:\\Other\\app.exe"},
      {"notepad.exe %1", "notepad.exe"},
      {"C:\\a\\b.exe", "C:\\a\\b.exe"},
      {"", ""},
      // Cut before a second drive; a name without extension is kept as cut.
      {"C:\\x\\y.txt E:\\z", "C:\\x\\y.txt"},
      {"C:\\x\\file E:\\z", "C:\\x\\file E"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExtractCommandPath(env, c.command), c.path) << c.command;
}

TEST_F(PathFunctions, ExpandPathVariables) {
  const struct {
    std::string text;
    std::string expanded;
  } cases[] = {
      {"\"%SystemRoot%\\system32\\x.dll\"", "C:\\WINDOWS\\SYSTEM32\\X.DLL"},
      {"%windir%\\notepad.exe", "C:\\WINDOWS\\NOTEPAD.EXE"},
      {"%ProgramFiles%\\App\\a.exe", "C:\\PROGRAM FILES\\APP\\A.EXE"},
      {"C:\\plain\\Path.exe", "C:\\plain\\Path.exe"},  // untouched, case kept
      {"\"quoted", "quoted"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandPathVariables(env, c.text), c.expanded) << c.text;
}

TEST(PathTexts, IsPlausibleFilePath) {
  const struct {
    const char* text;
    bool plausible;
  } cases[] = {
      {"C:\\dir\\file.txt", true},
      {"file.txt", false},          // no drive
      {"C:\\dir\\file", false},     // no extension
      {"C:\\dir\\a:b.txt", false},  // a second colon
      {"C:\\dir\\f*.txt", false},   // wildcard
      {"C:\\dir\\file.txt,1", false},
      {"C:\\dir\\file.t%t", false},
      {"\"C:\\dir\\file.txt\"", false},  // quotes become blanks, so no drive at the start
      {"c:\\x.y", true},
      {"1:\\x.y", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsPlausibleFilePath(c.text), c.plausible) << c.text;
}

TEST(PathTexts, IsPlainPathText) {
  EXPECT_TRUE(IsPlainPathText("C:\\Program Files\\Some Folder"));
  for (const char* text : {"C:\\a.b", "C:\\a-b", "a+b", "a&b", "a@b", "a!b", "a,b", "%x%", "a/b",
                           "a;b", "a|b", "a<b", "a?b", "a*b", "\"a\""})
    EXPECT_FALSE(IsPlainPathText(text)) << text;
  EXPECT_TRUE(IsPlainPathText(std::string(260, 'x')));
  EXPECT_FALSE(IsPlainPathText(std::string(261, 'x')));
  // Characters, not bytes, are counted.
  std::string accented;
  for (int i = 0; i < 200; ++i) accented += "\xC3\xA9";
  EXPECT_TRUE(IsPlainPathText(accented));
}

TEST(PathTexts, SplitClassNames) {
  std::vector<std::string> names = {".txt",      "txtfile",        "*",
                                    "Directory", ".doc",           "Folder",
                                    "Drive",     "UnknownType",    "AllFilesystemObjects",
                                    "directory", "Word.Document.8"};
  std::vector<std::string> extensions = {".pre"};
  SplitClassNames(names, extensions);
  // Matching is case-sensitive: "directory" stays.
  EXPECT_EQ(names, (std::vector<std::string>{"txtfile", "AllFilesystemObjects", "directory",
                                             "Word.Document.8"}));
  EXPECT_EQ(extensions, (std::vector<std::string>{".pre", ".txt", ".doc"}));
}

}  // namespace
}  // namespace corvane::platform
