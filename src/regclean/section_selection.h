#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/status.h"
#include "regclean/records.h"

namespace corvane::regclean {

// Which sections a scan covers, index 0 = section 1.
using SectionSelection = std::array<bool, kSectionCount>;

inline constexpr std::string_view kDefaultSelectionSection = "Scan";

// A scheduled job's name is its creation time, "mm-dd-yyyy_hhnnss". Nothing
// else is accepted as a job name, so a command line cannot pick an arbitrary
// section of the selection file.
bool IsValidJobName(std::string_view name);

// Reads one section of the selection file: one "1"/"0" key per section
// caption; a missing key (or file) counts as selected.
SectionSelection LoadSectionSelection(platform::FileSystem& fs, std::string_view file,
                                      std::string_view ini_section);
platform::Status SaveSectionSelection(platform::FileSystem& fs, std::string_view file,
                                      std::string_view ini_section,
                                      const SectionSelection& selection);

}  // namespace corvane::regclean
