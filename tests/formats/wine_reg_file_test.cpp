#include "formats/wine_reg_file.h"

#include <gtest/gtest.h>

namespace corvane::formats {
namespace {

using core::RawValue;

std::vector<uint8_t> Bytes(std::string_view text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

RawValue Units(std::u16string units, uint32_t type) {
  RawValue v;
  v.type = type;
  units.push_back(0);
  for (char16_t u : units) {
    v.data.push_back(static_cast<uint8_t>(u & 0xFF));
    v.data.push_back(static_cast<uint8_t>(u >> 8));
  }
  return v;
}

constexpr std::string_view kHead =
    "WINE REGISTRY Version 2\n;; All keys relative to REGISTRY\\\\Machine\n\n#arch=win64\n\n";

TEST(WineRegFile, KeysMetaLinesAndBase) {
  WineRegFile file;
  RegParseError error;
  ASSERT_TRUE(ParseWineRegFile(
      Bytes(std::string(kHead) + "[Software\\\\Wine\\\\Drives] 1797112641\n"
                                 "#time=1dd8a83c3a055a4\n"
                                 "#class=\"text\"\n"
                                 "\"c:\"=\"hd\"\n\n"
                                 "[Software\\\\Wow6432Node\\\\Classes] 1797112634\n"
                                 "#time=1dd8a83befbf436\n"
                                 "#link\n"
                                 "\"SymbolicLinkValue\"=hex(6):5c,00,52,00\n\n"
                                 "[Control Panel\\\\International\\\\\\xd83c\\xdf0e]\n"
                                 "[Odd\\\\\\]br\\\"acket\\\\\\\\]\r\n"),
      file, error))
      << error.line << ": " << error.message;
  EXPECT_EQ(file.base, "REGISTRY\\Machine");
  EXPECT_EQ(file.arch, "win64");
  ASSERT_EQ(file.keys.size(), 4u);
  EXPECT_EQ(file.keys[0].path, "Software\\Wine\\Drives");
  EXPECT_FALSE(file.keys[0].link);
  ASSERT_EQ(file.keys[0].values.size(), 1u);
  EXPECT_EQ(file.keys[0].values[0].name, "c:");
  EXPECT_EQ(file.keys[0].values[0].value, RawValue::String("hd"));
  EXPECT_EQ(file.keys[0].line, 6);
  EXPECT_TRUE(file.keys[1].link);
  EXPECT_EQ(file.keys[1].values[0].value.type, core::kRegLink);
  // A surrogate pair written as two escapes is one character.
  EXPECT_EQ(file.keys[2].path, "Control Panel\\International\\\xF0\x9F\x8C\x8E");
  // Escaped brackets and quotes are part of the name; doubled separators fold.
  EXPECT_EQ(file.keys[3].path, "Odd\\]br\"acket");
}

TEST(WineRegFile, ValueForms) {
  struct Case {
    std::string line;
    std::string name;
    RawValue value;
  } cases[] = {
      {"@=\"C:\\\\windows\\\\system32\\\\x.dll\"", "",
       RawValue::String("C:\\windows\\system32\\x.dll")},
      {"\"Quote \\\"q\\\"\"=\"a\\tb\\nc\"", "Quote \"q\"", RawValue::String("a\tb\nc")},
      {"\"Esc\"=\"\\x263a\\x41z\\101\\e\\7\"", "Esc",
       Units(u"\u263a"
             u"AzA\x1b\a",
             1)},
      {"\"Exp\"=str(2):\"%SystemRoot%\\\\a\"", "Exp", RawValue::ExpandString("%SystemRoot%\\a")},
      {"\"Multi\"=str(7):\"a b\\0c\\0\"", "Multi", RawValue::MultiString({"a b", "c"})},
      {"\"Plain\"=str:\"x\"", "Plain", RawValue::String("x")},
      {"\"Num\"=dword:0002bf20", "Num", RawValue::Dword(0x2bf20)},
      {"\"Bin\"=hex:1f,00,e0", "Bin", RawValue::Binary({0x1f, 0x00, 0xe0})},
      {"\"Q\"=hex(b):01,00,00,00,00,00,00,00", "Q", RawValue::Qword(1)},
      {"\"Empty\"=hex:", "Empty", RawValue::Binary({})},
      {"\"Long\"=hex(2):41,00,\\\n  42,00,\\\n  00,00", "Long", RawValue::ExpandString("AB")},
      {"\"Raw\"=\"caf\xC3\xA9\"", "Raw", RawValue::String("caf\xC3\xA9")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    WineRegFile file;
    RegParseError error;
    ASSERT_TRUE(ParseWineRegFile(Bytes(std::string(kHead) + "[K]\n" + c.line + "\n"), file, error))
        << error.line << ": " << error.message;
    ASSERT_EQ(file.keys.size(), 1u);
    ASSERT_EQ(file.keys[0].values.size(), 1u);
    EXPECT_EQ(file.keys[0].values[0].name, c.name);
    EXPECT_EQ(file.keys[0].values[0].value, c.value);
  }
}

TEST(WineRegFile, BadInputIsRefusedWithItsLine) {
  struct Case {
    std::string text;
    int line;
  } cases[] = {
      {"REGEDIT4\n[K]\n", 0},
      {"", 0},
      {std::string(kHead) + "\"v\"=\"x\"\n", 6},
      {std::string(kHead) + "[K\n", 6},
      {std::string(kHead) + "[K]\n\"v\"=\"open\n", 7},
      {std::string(kHead) + "[K]\n\"v\"=dword:xyz\n", 7},
      {std::string(kHead) + "[K]\n\"v\"=hex:zz\n", 7},
      {std::string(kHead) + "[K]\n\"v\"=hex:01,\\\n", 7},
      {std::string(kHead) + "[K]\n\"v\"=what:1\n", 7},
      {std::string(kHead) + "[K]\ngarbage\n", 7},
      // A NUL, escaped as Wine writes it, cannot go into a .reg export.
      {std::string(kHead) + "[K\\0Tail]\n", 6},
      {std::string(kHead) + "[K]\n\"a\\x0000b\"=\"x\"\n", 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    WineRegFile file;
    RegParseError error;
    EXPECT_FALSE(ParseWineRegFile(Bytes(c.text), file, error));
    EXPECT_EQ(error.line, c.line);
    EXPECT_FALSE(error.message.empty());
    EXPECT_TRUE(file.keys.empty());
  }
}

}  // namespace
}  // namespace corvane::formats
