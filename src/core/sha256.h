#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace corvane::core {

// SHA-256 (FIPS 180-4), fed in pieces so a download can be hashed as it
// arrives. Digest() may be called once; the object is then spent.
class Sha256 {
 public:
  Sha256();
  void Update(std::span<const uint8_t> data);
  void Update(std::string_view text) {
    Update(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  }
  std::array<uint8_t, 32> Digest();
  // The digest as 64 lower-case hex digits.
  std::string HexDigest();

 private:
  void Block(const uint8_t* block);
  std::array<uint32_t, 8> state_;
  std::array<uint8_t, 64> buffer_{};
  size_t buffered_ = 0;
  uint64_t length_ = 0;  // bytes fed so far
};

std::string Sha256Hex(std::span<const uint8_t> data);

// True when text is 64 hex digits (either case).
bool IsSha256Hex(std::string_view text);

}  // namespace corvane::core
