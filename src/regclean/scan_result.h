#pragma once

#include <array>
#include <string>
#include <string_view>

#include "formats/ini_file.h"
#include "core/date_time.h"
#include "platform/file_system.h"
#include "regclean/records.h"

namespace corvane::regclean {

// The outcome of the last scan and repair ("ScanResult" beside the program):
// [Scan] and [Clean] hold one count per section caption, [Scan Time]
// "Last Scan" and [Last Clean] "Last Time" the times.

// After a scan: every [Scan] count, [Clean] all 0, "Last Scan" = the scan's start.
platform::Status WriteScanOutcome(platform::FileSystem& fs, std::string_view file,
                                  const SectionContents& contents,
                                  const core::DateTime& scan_start);

// After a repair: every [Scan] count (the collections' sizes), [Clean] = the
// problems of each section really repaired, "Last Time" = now.
platform::Status WriteRepairOutcome(platform::FileSystem& fs, std::string_view file,
                                    const SectionContents& contents,
                                    const std::array<int, kSectionCount>& repaired,
                                    const core::DateTime& now);

// True when the last repair ended 4 whole hours ago or less.
bool IsRecentlyCleaned(const formats::IniFile& result, const core::DateTime& now);

// 0..100: the weights of the sections whose problems were all repaired (or
// that found none), read in the file's order of [Scan].
double HealthRating(const formats::IniFile& result);
double SectionWeight(int position);  // 0-based position in [Scan]

// How the health is shown: lit stars (0..5), the "unknown" picture, the label.
struct HealthDisplay {
  int stars = 0;
  bool unknown_visible = true;
  std::string label;  // "97.5"; empty when the health is 0
};
HealthDisplay HealthDisplayFor(double health);
// The shortest decimal text of a health figure: 100, 97.5.
std::string HealthText(double health);

}  // namespace corvane::regclean
