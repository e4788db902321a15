#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace corvane::platform::sim {

// Case-insensitive name comparison the way Windows compares registry key,
// value and file names: both sides upper-cased code point by code point
// (ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic), then ordered by
// code point. Works on UTF-8 without allocating.
int FoldCompare(std::string_view a, std::string_view b);
inline bool FoldEquals(std::string_view a, std::string_view b) {
  return FoldCompare(a, b) == 0;
}

// The upper-cased form, for use as a map key.
std::string FoldUpper(std::string_view text);

// Length in UTF-16 code units, which is what Windows counts name lengths in.
size_t Utf16Length(std::string_view utf8);

// Orders names as Windows enumerates registry subkeys; usable as a
// transparent comparator.
struct FoldLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return FoldCompare(a, b) < 0; }
};

}  // namespace corvane::platform::sim
