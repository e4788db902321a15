#include "core/reg_value.h"

#include <gtest/gtest.h>

namespace corvane::core {
namespace {

TEST(RawValue, OddDataDecodesWithoutCrashing) {
  struct Case {
    RawValue value;
    std::string text;
    uint32_t dword;
  };
  const Case cases[] = {
      {RawValue::Binary({'a', 0, 'b', 0}, kRegSz), "ab", 0x00620061},         // no terminator
      {RawValue::Binary({'a', 0, 'b'}, kRegSz), "a", 0x00620061},             // odd length
      {RawValue::Binary({0x01, 0x02, 0x03}, kRegDword), "\u0201", 0x030201},  // 3-byte DWORD
      {RawValue::Binary({}, kRegDword), "", 0},                               // empty
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.AsString(), c.text);
    EXPECT_EQ(c.value.AsDword(), c.dword);
  }
}

TEST(RawValue, TypedRoundTrips) {
  EXPECT_EQ(RawValue::String("C:\\Ünï中").AsString(), "C:\\Ünï中");
  EXPECT_EQ(RawValue::Dword(0xDEADBEEF).AsDword(), 0xDEADBEEFu);
  EXPECT_EQ(RawValue::Qword(0x0102030405060708ull).AsQword(), 0x0102030405060708ull);
  std::vector<std::string> items{"one", "", "three"};
  // An empty item ends a multi-string, as Windows reads it.
  EXPECT_EQ(RawValue::MultiString(items).AsMultiString(), std::vector<std::string>{"one"});
  EXPECT_EQ(RawValue::MultiString({"a", "b"}).AsMultiString(),
            (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(RawValue::String("x").data, (std::vector<uint8_t>{'x', 0, 0, 0}));
}

TEST(RawValue, DataTypeMapping) {
  EXPECT_EQ(DataTypeOf(kRegSz), DataType::String);
  EXPECT_EQ(DataTypeOf(kRegExpandSz), DataType::ExpandString);
  EXPECT_EQ(DataTypeOf(kRegDword), DataType::Integer);
  EXPECT_EQ(DataTypeOf(kRegBinary), DataType::Binary);
  EXPECT_EQ(DataTypeOf(kRegMultiSz), DataType::Unknown);
  EXPECT_EQ(DataTypeOf(kRegQword), DataType::Unknown);
}

TEST(RootKeys, NamesAreExactAndCaseSensitive) {
  for (RootKey r : kAllRootKeys) EXPECT_EQ(RootKeyFromName(RootKeyName(r)), r);
  EXPECT_FALSE(RootKeyFromName("hkey_users").has_value());
  EXPECT_EQ(RootKeyName(static_cast<RootKey>(0x80000004u)), "");
}

}  // namespace
}  // namespace corvane::core
