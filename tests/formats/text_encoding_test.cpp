#include "formats/text_encoding.h"
#include "core/utf.h"

#include <gtest/gtest.h>

namespace corvane::formats {
namespace {

std::vector<uint8_t> Bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

TEST(TextEncoding, DecodesEveryEncodingTheProgramMeets) {
  struct Case {
    std::vector<uint8_t> bytes;
    TextEncoding encoding;
    std::string text;
  };
  const Case cases[] = {
      {{0xFF, 0xFE, 'a', 0, 0x2D, 0x4E, 0x3D, 0xD8, 0x00, 0xDE},
       TextEncoding::Utf16Le,
       "a\u4E2D\U0001F600"},
      {{0xFE, 0xFF, 0, 'a', 0x4E, 0x2D}, TextEncoding::Utf16Be, "a\u4E2D"},
      {{0xFF, 0xFE, 'a', 0, 'b'}, TextEncoding::Utf16Le, "a"},  // odd byte dropped
      {Bytes("\xEF\xBB\xBF"
             "caf\xC3\xA9"),
       TextEncoding::Utf8Bom, "caf\u00E9"},
      {Bytes("caf\xC3\xA9 \xE4\xB8\xAD"), TextEncoding::Utf8, "caf\u00E9 \u4E2D"},
      {Bytes("plain ascii"), TextEncoding::Utf8, "plain ascii"},
      {Bytes("caf\xE9 \x80"), TextEncoding::Cp1252, "caf\u00E9 \u20AC"},
      {Bytes("\xC0\xAF"), TextEncoding::Cp1252, "\u00C0\u00AF"},  // overlong form
      {Bytes("\xE4\xB8"), TextEncoding::Cp1252, "\u00E4\u00B8"},  // cut sequence
      {Bytes("\xF4\x90\x80\x80"), TextEncoding::Cp1252, "\u00F4\u0090\u20AC\u20AC"},  // > U+10FFFF
      {{}, TextEncoding::Utf8, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DetectEncoding(c.bytes), c.encoding) << c.text;
    EXPECT_EQ(DecodeText(c.bytes), c.text);
  }
}

TEST(TextEncoding, Cp1252TableRoundTripsEveryByte) {
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  std::string utf8 = Cp1252ToUtf8(all);
  EXPECT_TRUE(core::IsValidUtf8(utf8));
  EXPECT_EQ(Utf8ToCp1252(utf8), all);
  EXPECT_EQ(Cp1252ToUtf8("\x80\x8A\x99\x9F\xA0\xFF"), "\u20AC\u0160\u2122\u0178\u00A0\u00FF");
  EXPECT_EQ(Cp1252ToUtf8("\x81\x8D\x8F\x90\x9D"), "\u0081\u008D\u008F\u0090\u009D");
}

TEST(TextEncoding, CharactersOutside1252BecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToCp1252("a\u4E2Db\U0001F600c\u20AC"), "a?b?c\x80");
  EXPECT_EQ(Utf8ToCp1252("x\xFFy\xC3"), "x?y?");  // broken UTF-8
}

TEST(TextEncoding, SplitLinesAtAnyLineEnd) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (Lines{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitLines("a\r\n"), (Lines{"a"}));
  EXPECT_EQ(SplitLines("a\n\n\r\nb"), (Lines{"a", "", "", "b"}));
  EXPECT_EQ(SplitLines("\r\n"), (Lines{""}));
  EXPECT_EQ(SplitLines(""), Lines{});
}

}  // namespace
}  // namespace corvane::formats
