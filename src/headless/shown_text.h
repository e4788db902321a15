#pragma once

#include <string>
#include <string_view>

namespace corvane::headless {

// Text from the machine (registry names and data, file names) as the CLI's
// text output shows it: control characters (C0, DEL, C1), bytes that are no
// UTF-8 and the Unicode marks that reorder or break lines are written as
// \n, \r, \t, \xNN or \uNNNN, so a name can neither fake rows of a listing
// nor send the terminal escape sequences. JSON output escapes on its own.
std::string ShownText(std::string_view text);

// A name or word the user gave, quoted for a message that refuses it: shown
// as above and cut after kShownNameLength characters with "…" and its length,
// so a megabyte-long operand does not come back as a megabyte-long line.
inline constexpr size_t kShownNameLength = 80;
std::string QuotedName(std::string_view text);

}  // namespace corvane::headless
