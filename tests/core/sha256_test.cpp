#include "core/sha256.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane::core {
namespace {

TEST(Sha256Test, StandardVectors) {
  struct Case {
    std::string message;
    const char* digest;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) {
    Sha256 hash;
    hash.Update(c.message);
    EXPECT_EQ(hash.HexDigest(), c.digest) << c.message.size() << " bytes";
  }
}

// A download is hashed piece by piece: every split, including pieces that
// straddle the 64-byte blocks and the padding boundary at 56, gives the same digest.
TEST(Sha256Test, PiecesGiveTheDigestOfTheWhole) {
  for (size_t length : {55u, 56u, 63u, 64u, 65u, 119u, 200u}) {
    std::vector<uint8_t> data(length);
    for (size_t i = 0; i < length; ++i) data[i] = uint8_t(i * 7 + 3);
    const std::string whole = Sha256Hex(data);
    for (size_t piece : {1u, 3u, 17u, 64u}) {
      Sha256 hash;
      for (size_t pos = 0; pos < length; pos += piece)
        hash.Update(std::span(data).subspan(pos, std::min(piece, length - pos)));
      EXPECT_EQ(hash.HexDigest(), whole) << length << " in pieces of " << piece;
    }
  }
}

TEST(Sha256Test, HexFormCheck) {
  EXPECT_TRUE(IsSha256Hex(std::string(64, 'a')));
  EXPECT_TRUE(IsSha256Hex("BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"));
  EXPECT_FALSE(IsSha256Hex(std::string(63, 'a')));
  EXPECT_FALSE(IsSha256Hex(std::string(65, 'a')));
  EXPECT_FALSE(IsSha256Hex(std::string(63, 'a') + "g"));
  EXPECT_FALSE(IsSha256Hex(""));
}

}  // namespace
}  // namespace corvane::core
