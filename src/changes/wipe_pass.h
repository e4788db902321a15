#pragma once

#include <cstdint>

namespace corvane::changes {

// What one overwrite pass of a file wipe writes over every byte.
enum class WipePass : uint8_t {
  ZeroOneText,  // "0" "1" again and again, whole pairs: a file of odd size grows by one byte
  Zeros,        // 0x00
  Ones,         // 0xFF
  Random,       // bytes of a random generator, new for every pass
};

}  // namespace corvane::changes
