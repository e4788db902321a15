// The memory files of the Startup Manager: what is written must read back the
// same, and lines as earlier versions wrote them stay readable and unchanged.
#include <gtest/gtest.h>

#include "managers/startup_lines.h"

namespace corvane::managers {
namespace {

using core::RawValue;

constexpr const char* kRun = "HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// Each case formats the entry, compares the text where one is given, and parses it back. The
// expected lines show the form location#name|data. A plain string whose location and name need
// nothing escaped is written bare, like earlier lines. Once a '#', '|' or '%' in the location or
// name is written as %23, %7C or %25, the line gains a tab and a REG_SZ tag. In these cases the
// data is left as it is, so "x|y#z" stays whole after the first '|'.
TEST(StartupLines, EntriesReadBackTheSame) {
  const struct {
    const char* what;
    EntryLine entry;
    std::string line;  // what is written; "" when only the round trip matters
  } cases[] = {
      {"a plain string stays in the given form",
       {kRun, "Tool", RawValue::String("C:\\Tool\\tool.exe /min")},
       std::string(kRun) + "#Tool|C:\\Tool\\tool.exe /min"},
      {"an expandable string keeps its type",
       {kRun, "Tool", RawValue::ExpandString("%ProgramFiles%\\Tool\\tool.exe")},
       std::string(kRun) + "#Tool|%ProgramFiles%\\Tool\\tool.exe\tREG_EXPAND_SZ"},
      {"a DWORD keeps its type",
       {kRun, "Flag", RawValue::Dword(7)},
       std::string(kRun) + "#Flag|7\tREG_DWORD"},
      {"'#' and '|' in the name",
       {kRun, "a#b|c", RawValue::String("x|y#z")},
       std::string(kRun) + "#a%23b%7Cc|x|y#z\tREG_SZ"},
      {"'#' in the key path",
       {"HKEY_LOCAL_MACHINE\\SOFTWARE\\C#\\Run", "n%1", RawValue::String("d")},
       "HKEY_LOCAL_MACHINE\\SOFTWARE\\C%23\\Run#n%251|d\tREG_SZ"},
      {"binary data keeps its bytes",
       {kRun, "Bin", RawValue::Binary({0, 0xff, 0x10})},
       std::string(kRun) + "#Bin|00,ff,10\thex(3)"},
      {"a string with a line break keeps its bytes", {kRun, "Two", RawValue::String("a\r\nb")}, ""},
      {"a tab in the data", {kRun, "Tab", RawValue::String("a\tREG_DWORD")}, ""},
      {"a string without terminator", {kRun, "Odd", RawValue{core::kRegSz, {'a', 0}}}, ""},
  };
  for (const auto& c : cases) {
    const std::string line = FormatEntryLine(c.entry);
    if (!c.line.empty()) {
      EXPECT_EQ(line, c.line) << c.what;
    }
    // The round-trip-only cases must still parse to the same entry. A CR LF in the data must not
    // break the line-based file. Data ending in "\tREG_DWORD" must not be taken for a type tag. A
    // string whose bytes lack the terminator must keep exactly those bytes.
    const auto back = ParseEntryLine(line);
    ASSERT_TRUE(back) << c.what;
    EXPECT_EQ(back->location, c.entry.location) << c.what;
    EXPECT_EQ(back->name, c.entry.name) << c.what;
    // RawValue equality covers both the type and the raw bytes, so a value that came back as a
    // different type, or without its terminator, fails here.
    EXPECT_EQ(back->value, c.entry.value) << c.what;
  }
}

// A line with no type tag is read as a plain string taken literally. Everything after the first
// '|' is data, '%' is not decoded, and a text after a tab that is no known tag stays in the data.
// With no '|' at all the data is empty.
TEST(StartupLines, EarlierLinesReadAsStrings) {
  const struct {
    const char* line;
    const char* location;
    const char* name;
    const char* data;
  } cases[] = {
      {"HKEY_CURRENT_USER\\Run#Tool|C:\\t.exe", "HKEY_CURRENT_USER\\Run", "Tool", "C:\\t.exe"},
      {"HKEY_CURRENT_USER\\Run#Tool|%windir%\\x.exe a|b", "HKEY_CURRENT_USER\\Run", "Tool",
       "%windir%\\x.exe a|b"},
      {"HKEY_CURRENT_USER\\Run#NoData", "HKEY_CURRENT_USER\\Run", "NoData", ""},
      {"HKEY_CURRENT_USER\\Run#Tab|a\tunknown tag", "HKEY_CURRENT_USER\\Run", "Tab",
       "a\tunknown tag"},
  };
  for (const auto& c : cases) {
    const auto e = ParseEntryLine(c.line);
    ASSERT_TRUE(e) << c.line;
    EXPECT_EQ(e->location, c.location);
    EXPECT_EQ(e->name, c.name);
    EXPECT_EQ(e->value, RawValue::String(c.data)) << c.line;
  }
  // Without a '#' there is no location to split off, so parsing fails.
  EXPECT_FALSE(ParseEntryLine("no separator at all"));
}

// A file line is startup_path#copy_path. A true disabled flag adds "|E". When a path held a '#'
// that was written as %23, the line ends in "\tescaped", so older unescaped lines are not decoded.
TEST(StartupLines, FileLines) {
  const struct {
    FileLine entry;
    std::string line;
  } cases[] = {
      {{"C:\\Startup\\a.lnk", "C:\\RB\\del\\a.lnk", true},
       "C:\\Startup\\a.lnk#C:\\RB\\del\\a.lnk|E"},
      {{"C:\\Startup\\a.lnk", "C:\\RB\\del\\a.lnk", false},
       "C:\\Startup\\a.lnk#C:\\RB\\del\\a.lnk"},
      {{"C:\\Startup\\C# tool.lnk", "C:\\RB\\del\\C# tool.lnk", true},
       "C:\\Startup\\C%23 tool.lnk#C:\\RB\\del\\C%23 tool.lnk|E\tescaped"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFileLine(c.entry), c.line);
    const auto back = ParseFileLine(c.line);
    ASSERT_TRUE(back) << c.line;
    EXPECT_EQ(back->startup_path, c.entry.startup_path);
    EXPECT_EQ(back->copy_path, c.entry.copy_path);
    EXPECT_EQ(back->disabled, c.entry.disabled);
  }
}

// Lines are compared after trimming, so " x#y|z " matches and is the one removed. The later exact
// copy stays. False is returned when no line matches.
TEST(StartupLines, RemoveLineTakesTheFirstEqualOnceTrimmed) {
  std::vector<std::string> lines = {"a#b|c", " x#y|z ", "x#y|z"};
  EXPECT_TRUE(RemoveLine(lines, "x#y|z"));
  EXPECT_EQ(lines, (std::vector<std::string>{"a#b|c", "x#y|z"}));
  EXPECT_FALSE(RemoveLine(lines, "q#r|s"));
}

}  // namespace
}  // namespace corvane::managers
