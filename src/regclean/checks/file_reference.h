#pragma once

#include <string>
#include <string_view>

namespace corvane::regclean {

// The description of a value that names a missing file:
// "Value "$dll " has invalid file reference: C:\x\gone.dll".
std::string InvalidFileReferenceText(std::string_view file);

// True when the trimmed text has ":\" as its second and third characters.
bool HasDriveRoot(std::string_view text);

}  // namespace corvane::regclean
