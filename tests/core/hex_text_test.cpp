#include "core/hex_text.h"

#include <gtest/gtest.h>

namespace corvane::core {
namespace {

TEST(HexText, BytesInEitherCaseWithOrWithoutSeparator) {
  const std::vector<uint8_t> bytes{0x0A, 0xFF, 0x00, 0x9c};
  EXPECT_EQ(HexBytes(bytes), "0a,ff,00,9c");
  EXPECT_EQ(HexBytes(bytes, "", true), "0AFF009C");
  EXPECT_EQ(HexBytes(bytes, ", "), "0a, ff, 00, 9c");
  EXPECT_EQ(HexBytes({}), "");
  EXPECT_EQ(HexBytes({0x7f}), "7f");
}

}  // namespace
}  // namespace corvane::core
