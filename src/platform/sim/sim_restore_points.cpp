/*
 * Simulates System Restore over an in-memory vector of points that Create, Restore and Remove
 * search by parsing each point's sequence-number text. Each call checks availability first, then
 * its failure switch, which answers with an Ok Status carrying the switch's result, and only then
 * touches the list. Load and Save map the list to and from INI sections.
 */
#include "platform/sim/sim_restore_points.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace corvane::platform::sim {
namespace {

std::optional<uint32_t> Number(const std::string& text) {
  // Accepts only a whole string of decimal digits that fits in uint32_t. Empty text, 7a and
  // out-of-range numbers give nullopt, so such points are never matched or counted.
  uint32_t n = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return n;
}

RestorePointCall Missing() {
  return {Status::Error(kErrorNotSupported), 0};
}

}  // namespace

Status SimRestorePoints::List(std::vector<RestorePoint>& points) {
  // Cleared first, so the caller gets no points when System Restore is missing.
  points.clear();
  if (!available_) return Status::Error(kErrorNotSupported);
  points = points_;
  return Status::Ok();
}

std::string SimRestorePoints::CreationStamp() const {
  if (!creation_time_.empty()) return creation_time_;
  // A set stamp wins over any clock, and without a clock a default SimClock supplies the time. The
  // layout is a four-digit year, two digits each for month, day, hour, minute and second, then
  // zero microseconds and a zero offset.
  const DateTime t = clock_ ? clock_->UtcNow() : SimClock().UtcNow();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d.000000+000", t.year, t.month, t.day,
                t.hour, t.minute, t.second);
  return stamp;
}

RestorePointCall SimRestorePoints::Create(const std::string& description) {
  if (!available_) return Missing();
  if (create_result_ != 0) return {Status::Ok(), create_result_};
  // next is one past the highest parseable sequence number and at least 1: points numbered 3, x
  // and 7 give 8.
  uint32_t next = 1;
  for (const auto& p : points_)
    if (auto n = Number(p.sequence_number)) next = std::max(next, *n + 1);
  // CreateRestorePoint's event type 100 begins a system change; type 0 is an
  // application install, as the class records it.
  points_.push_back({description, CreationStamp(), "0", std::to_string(next)});
  return {Status::Ok(), 0};
}

RestorePointCall SimRestorePoints::Restore(uint32_t sequence) {
  if (!available_) return Missing();
  if (restore_result_ != 0) return {Status::Ok(), restore_result_};
  const bool known = std::any_of(points_.begin(), points_.end(), [&](const RestorePoint& p) {
    return Number(p.sequence_number) == sequence;
  });
  // An unknown number gives result 1 and records nothing.
  if (!known) return {Status::Ok(), 1};
  restored_.push_back(sequence);
  return {Status::Ok(), 0};
}

RestorePointCall SimRestorePoints::Remove(uint32_t sequence) {
  if (!available_) return Missing();
  if (remove_result_ != 0) return {Status::Ok(), remove_result_};
  auto it = std::find_if(points_.begin(), points_.end(), [&](const RestorePoint& p) {
    return Number(p.sequence_number) == sequence;
  });
  // SRRemoveRestorePoint answers ERROR_INVALID_DATA for an unknown number.
  if (it == points_.end()) return {Status::Ok(), kErrorInvalidData};
  // Only the first point with that number is removed.
  points_.erase(it);
  return {Status::Ok(), 0};
}

Status SimRestorePoints::Reboot() {
  ++reboots_;
  return Status::Ok();
}

void SimRestorePoints::Load(const formats::IniFile& ini) {
  points_.clear();
  // Sections not starting with "Point " are skipped. The number after it is never read, so points
  // take the order Sections() gives.
  available_ = ini.ReadBool("SystemRestore", "Available", true);
  for (const auto& section : ini.Sections()) {
    if (section.rfind("Point ", 0) != 0) continue;
    points_.push_back({ini.ReadString(section, "Description"),
                       ini.ReadString(section, "CreationTime"), ini.ReadString(section, "Type"),
                       ini.ReadString(section, "SequenceNumber")});
  }
}

formats::IniFile SimRestorePoints::Save() const {
  formats::IniFile ini;
  // Available is written only when false, matching Load's default of true. Sections are numbered
  // by position from 1, not by sequence number.
  if (!available_) ini.WriteBool("SystemRestore", "Available", false);
  int n = 0;
  for (const auto& p : points_) {
    const std::string section = "Point " + std::to_string(++n);
    ini.WriteString(section, "Description", p.description);
    ini.WriteString(section, "CreationTime", p.creation_time);
    ini.WriteString(section, "Type", p.type);
    ini.WriteString(section, "SequenceNumber", p.sequence_number);
  }
  return ini;
}

}  // namespace corvane::platform::sim
