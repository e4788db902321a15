#include "platform/ini_files.h"
#include "regclean/home_summary.h"

#include "app/shared_functions.h"
#include "regclean/scan_result.h"

namespace corvane::regclean {

HomeFigures ComputeHomeFigures(const formats::IniFile& result, const core::DateTime& now) {
  HomeFigures f;
  f.last_scan = result.ReadDateTime("Scan Time", "Last Scan", now);
  auto keys = result.Keys("Scan");
  for (size_t i = 0; i < keys.size(); ++i) {
    int64_t open = result.ReadInteger("Scan", keys[i], 0) - result.ReadInteger("Clean", keys[i], 0);
    f.total_open += open;
    if (i < f.open.size()) f.open[i] = open;
  }
  f.last_days = app::TimeAgoText(f.last_scan, now);
  f.last_scanned = app::LongDateText(f.last_scan);
  f.health = regclean::HealthRating(result);
  regclean::HealthDisplay display = regclean::HealthDisplayFor(f.health);
  f.stars = display.stars;
  f.unknown_visible = display.unknown_visible;
  f.health_label = display.label;
  return f;
}

HomeFigures LoadHomeFigures(platform::Machine& machine) {
  std::string path = platform::JoinPath(machine.system.ProgramDirectory(), "ScanResult");
  return ComputeHomeFigures(platform::LoadIniFile(machine.files, path), machine.clock.Now());
}

}  // namespace corvane::regclean
