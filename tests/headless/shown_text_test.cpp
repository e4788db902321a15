/*
 * Checks ShownText, which escapes text before it reaches a terminal, and QuotedName, which quotes
 * a name and cuts it to kShownNameLength characters with its full length added.
 */
#include "headless/shown_text.h"

#include <gtest/gtest.h>

namespace corvane::headless {
namespace {

TEST(ShownText, ControlCharactersAndLayoutMarksAreEscaped) {
  const struct {
    std::string in;
    std::string shown;
  } cases[] = {
      {"plain C:\\Program Files\\x.exe", "plain C:\\Program Files\\x.exe"},
      {"Grüße \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80", "Grüße 日本 😀"},
      {"a\nb\r\tc", "a\\nb\\r\\tc"},
      {"\x1B]52;c;ZXZpbA==\x07\x1B[2J", "\\x1b]52;c;ZXZpbA==\\x07\\x1b[2J"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"del\x7F", "del\\x7f"},
      {"c1 \xC2\x9B"
       "31m",
       "c1 \\x9b31m"},                                    // the one-character CSI
      {"bad \xFF\xC3 end", "bad \\xff\\xc3 end"},         // no UTF-8
      {"over \xC0\xAF long", "over \\xc0\\xaf long"},     // an overlong '/'
      {"evil\xE2\x80\xAEtxt.exe", "evil\\u202etxt.exe"},  // right-to-left override
      {"line\xE2\x80\xA8sep", "line\\u2028sep"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownText(c.in), c.shown) << c.in;
}

TEST(ShownText, QuotedNamesAreCutWithTheirLength) {
  EXPECT_EQ(QuotedName("7x"), "\"7x\"");
  EXPECT_EQ(QuotedName("a\nb"), "\"a\\nb\"");
  const std::string exact(kShownNameLength, 'x');
  EXPECT_EQ(QuotedName(exact), "\"" + exact + "\"");
  // 1 << 20 = 1048576 one-byte characters, so the length printed equals the byte count here.
  const std::string huge(1 << 20, 'y');
  EXPECT_EQ(QuotedName(huge),
            "\"" + std::string(kShownNameLength, 'y') + "…\" (1048576 characters)");
  // Cut between characters, never inside one.
  std::string wide;
  // Each é is two bytes, but the count in parentheses counts characters: kShownNameLength + 5 is
  // printed as 85, so this case holds only while kShownNameLength is 80.
  for (size_t i = 0; i < kShownNameLength + 5; ++i) wide += "é";
  std::string kept;
  for (size_t i = 0; i < kShownNameLength; ++i) kept += "é";
  EXPECT_EQ(QuotedName(wide), "\"" + kept + "…\" (85 characters)");
}

}  // namespace
}  // namespace corvane::headless
