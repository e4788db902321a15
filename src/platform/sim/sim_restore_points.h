#pragma once

#include <string>
#include <vector>

#include "formats/ini_file.h"
#include "platform/restore_points.h"
#include "platform/sim/sim_clock.h"

namespace corvane::platform::sim {

// System Restore of the simulated machine: an in-memory list of points.
// Creation numbers the points on from the highest sequence number. A restore
// is recorded, not carried out; so is a reboot. Failure switches make a
// method return a non-zero result or make System Restore missing altogether.
class SimRestorePoints final : public RestorePoints {
 public:
  Status List(std::vector<RestorePoint>& points) override;
  RestorePointCall Create(const std::string& description) override;
  RestorePointCall Restore(uint32_t sequence) override;
  RestorePointCall Remove(uint32_t sequence) override;
  Status Reboot() override;

  // Adds a point as it stands (any field may be empty or odd).
  void Add(RestorePoint point) { points_.push_back(std::move(point)); }
  const std::vector<RestorePoint>& points() const { return points_; }

  // Failure switches.
  void SetAvailable(bool available) { available_ = available; }
  void FailCreate(uint32_t result) { create_result_ = result; }
  void FailRestore(uint32_t result) { restore_result_ = result; }
  void FailRemove(uint32_t result) { remove_result_ = result; }

  // The stamp given to created points (WMI date-time, UTC offset included).
  void SetCreationTime(std::string wmi_time) { creation_time_ = std::move(wmi_time); }
  // Without a stamp set, created points take this clock's time, in UTC as
  // WMI gives it (the machine's clock, for a loaded machine).
  void UseClock(const SimClock* clock) { clock_ = clock; }

  const std::vector<uint32_t>& restored() const { return restored_; }
  int reboots() const { return reboots_; }

  // The points as machine folders keep them: [Point N] sections with
  // Description, CreationTime, Type and SequenceNumber; [SystemRestore]
  // Available=0 for a machine without System Restore.
  void Load(const formats::IniFile& ini);
  formats::IniFile Save() const;

 private:
  std::string CreationStamp() const;

  std::vector<RestorePoint> points_;
  bool available_ = true;
  uint32_t create_result_ = 0;
  uint32_t restore_result_ = 0;
  uint32_t remove_result_ = 0;
  std::string creation_time_;
  const SimClock* clock_ = nullptr;
  std::vector<uint32_t> restored_;
  int reboots_ = 0;
};

}  // namespace corvane::platform::sim
