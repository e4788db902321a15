#pragma once

#include <span>
#include <string_view>

namespace corvane::junk {

// One row of the junk pattern list: a file mask and what the files it
// catches are.
struct JunkPattern {
  std::string_view mask;
  std::string_view description;
};

// The 44 patterns in the order the types list shows them. "chklist.*" is in
// twice, with two descriptions; a file it catches is still listed once.
std::span<const JunkPattern> JunkPatterns();

}  // namespace corvane::junk
