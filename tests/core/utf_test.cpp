#include "core/utf.h"

#include <gtest/gtest.h>

namespace corvane::core {
namespace {

TEST(Utf8Decoder, EachRuleSetTakesWhatItAllows) {
  struct Case {
    std::string_view bytes;
    uint32_t shape;  // code point under each rule set; 0 when refused
    uint32_t well_formed;
    uint32_t scalar;
  };
  const Case cases[] = {
      {"a", 'a', 'a', 'a'},
      {"\xC3\xA9", 0xE9, 0xE9, 0xE9},
      {"\xF0\x9F\x98\x80", 0x1F600, 0x1F600, 0x1F600},
      {"\xC0\xAF", 0x2F, 0, 0},              // overlong slash
      {"\xED\xA0\x80", 0xD800, 0xD800, 0},   // encoded lone surrogate
      {"\xF4\x90\x80\x80", 0x110000, 0, 0},  // past U+10FFFF
      {"\xE4\xB8", 0, 0, 0},                 // cut short
      {"\xE4"
       "a"
       "\xAD",
       0, 0, 0},                          // broken continuation
      {"\x80", 0, 0, 0},                  // stray continuation
      {"\xF8\x88\x80\x80\x80", 0, 0, 0},  // five-byte lead
  };
  for (const auto& c : cases) {
    const uint32_t expected[] = {c.shape, c.well_formed, c.scalar};
    const Utf8Rules rules[] = {Utf8Rules::Shape, Utf8Rules::WellFormed, Utf8Rules::Scalar};
    for (int r = 0; r < 3; ++r) {
      const Utf8Sequence seq = DecodeUtf8(c.bytes, 0, rules[r]);
      SCOPED_TRACE(testing::Message() << "case " << (&c - cases) << " rules " << r);
      EXPECT_EQ(seq.code_point, expected[r]);
      EXPECT_EQ(seq.length, expected[r] ? c.bytes.size() : 0u);
    }
  }
}

TEST(Utf8Decoder, BadBytesBecomeTheChosenUnitAndTheTextGoesOn) {
  // A sequence cut short in the middle of the text leaves what follows it.
  EXPECT_EQ(Utf8ToUtf16("a\xE4"
                        "b"),
            u"a\uFFFDb");
  EXPECT_EQ(Utf8ToUtf16("a\xE4"
                        "b",
                        BadByte::Latin1),
            u"a\u00E4b");
  EXPECT_EQ(Utf8ToUtf16("\xC0\xAF", BadByte::Latin1, Utf8Rules::WellFormed), u"\u00C0\u00AF");
  EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"/");
  // Lone surrogates round-trip through their 3-byte form.
  const std::u16string lone = {u'x', char16_t{0xDC01}, u'y'};
  EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(lone)), lone);
  EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x98\x80"), u"\U0001F600");
}

}  // namespace
}  // namespace corvane::core
