#include "platform/ini_files.h"
#include "regclean/scan_result.h"

#include <charconv>
#include <cmath>

#include "regclean/sections.h"

namespace corvane::regclean {
namespace {

constexpr std::string_view kScan = "Scan";
constexpr std::string_view kClean = "Clean";
constexpr std::string_view kScanTime = "Scan Time";
constexpr std::string_view kLastScan = "Last Scan";
constexpr std::string_view kLastClean = "Last Clean";
constexpr std::string_view kLastTime = "Last Time";

}  // namespace

platform::Status WriteScanOutcome(platform::FileSystem& fs, std::string_view file,
                                  const SectionContents& contents,
                                  const core::DateTime& scan_start) {
  auto ini = platform::LoadIniFile(fs, file);
  for (const auto& s : Sections())
    ini.WriteInteger(kScan, s.caption, contents.Section(s.number).Count());
  ini.WriteDateTime(kScanTime, kLastScan, scan_start);
  for (const auto& s : Sections()) ini.WriteInteger(kClean, s.caption, 0);
  return platform::SaveIniFile(fs, file, ini);
}

platform::Status WriteRepairOutcome(platform::FileSystem& fs, std::string_view file,
                                    const SectionContents& contents,
                                    const std::array<int, kSectionCount>& repaired,
                                    const core::DateTime& now) {
  auto ini = platform::LoadIniFile(fs, file);
  for (const auto& s : Sections())
    ini.WriteInteger(kScan, s.caption, contents.Section(s.number).Count());
  for (const auto& s : Sections())
    ini.WriteInteger(kClean, s.caption, repaired[static_cast<size_t>(s.number - 1)]);
  ini.WriteDateTime(kLastClean, kLastTime, now);
  return platform::SaveIniFile(fs, file, ini);
}

bool IsRecentlyCleaned(const formats::IniFile& result, const core::DateTime& now) {
  const double last = result.ReadDateTime(kLastClean, kLastTime, core::DateTime{}).ToSerial();
  if (!(last > 0)) return false;
  // Whole hours between the two times, as a count of whole seconds first so
  // that 5:00:00 is never read as 4.9999 hours.
  const long long seconds = std::llround(std::fabs(now.ToSerial() - last) * 86400.0);
  return seconds / 3600 <= 4;
}

double SectionWeight(int position) {
  static constexpr double kWeights[kSectionCount] = {10, 10, 2.5, 5, 2.5, 2.5, 5,  2.5, 2.5,
                                                     5,  5,  2.5, 5, 10,  10,  10, 10};
  return position >= 0 && position < kSectionCount ? kWeights[position] : 0;
}

double HealthRating(const formats::IniFile& result) {
  double health = 0;
  int position = 0;
  for (const auto& key : result.Keys(kScan)) {
    if (result.ReadInteger(kScan, key, 0) == result.ReadInteger(kClean, key, 0))
      health += SectionWeight(position);
    ++position;
  }
  return health;
}

HealthDisplay HealthDisplayFor(double health) {
  HealthDisplay d;
  if (!(health > 0)) return d;
  d.unknown_visible = false;
  d.stars = health <= 25 ? 1 : health <= 50 ? 2 : health <= 75 ? 3 : health <= 90 ? 4 : 5;
  d.label = HealthText(health);
  return d;
}

std::string HealthText(double health) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, health);
  return std::string(buf, r.ptr);
}

}  // namespace corvane::regclean
