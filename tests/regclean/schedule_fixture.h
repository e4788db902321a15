#pragma once

// A small machine for the scheduled-scan tests: the simulated scheduler, a
// simulated drive C: (whose fault switches make writes fail), a settable
// clock and the few facts of the system the jobs need.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/sim/scratch_dir.h"
#include "platform/sim/sim_file_system.h"
#include "platform/sim/sim_scheduler.h"
#include "platform/system_info.h"
#include "regclean/schedule_jobs.h"

namespace corvane::regclean::testing {

class FixedSystem final : public platform::SystemInfo {
 public:
  std::string program_dir = "C:\\Program Files\\Corvane";
  std::string user = "Alice";

  platform::PlatformFamily Platform() override { return platform::PlatformFamily::WindowsNT; }
  platform::WindowsVersion Version() override { return {}; }
  bool Is64BitWindows() override { return true; }
  std::string SystemDirectory() override { return "C:\\Windows\\system32"; }
  std::string WindowsDirectory() override { return "C:\\Windows"; }
  std::string TempDirectory() override { return "C:\\Temp"; }
  std::string UserName() override { return user; }
  std::string UserSid() override { return "S-1-5-21-1-2-3-1001"; }
  platform::DriveType GetDriveType(char) override { return platform::DriveType::Fixed; }
  std::string ProgramDirectory() override { return program_dir; }
  std::string CurrentDirectory() override { return program_dir; }
  std::optional<std::string> EnvironmentVariable(const std::string&) override {
    return std::nullopt;
  }
  std::vector<std::string> CommandLineParams() override { return {}; }
};

class SetClock final : public platform::Clock {
 public:
  core::DateTime now{2024, 3, 15, 9, 30, 12};
  core::DateTime Now() override { return now; }
  uint64_t TickCountMs() override { return 0; }
  void SleepMs(uint32_t) override {}
};

// Three sections are enough to tell the keys apart.
inline std::vector<std::string> TestCaptions() {
  return {"Application Paths", "Font Entries", "Sounds Section"};
}

struct ScheduleMachine {
  platform::sim::SimScheduler scheduler;
  platform::sim::ScratchDir drive;
  platform::sim::SimFileSystem files;
  FixedSystem system;
  SetClock clock;
  ScheduledJobs jobs{scheduler, files, system, TestCaptions()};

  ScheduleMachine() {
    files.MountDrive('C', drive.path());
    EXPECT_TRUE(files.CreateDirectory("C:\\Program Files").ok());
    EXPECT_TRUE(files.CreateDirectory(system.program_dir).ok());
  }

  std::string IniPath() const { return "C:\\Program Files\\Corvane\\ScanSection.ini"; }
  std::string IniText() {
    auto bytes = files.ReadFile(IniPath());
    return bytes ? std::string(bytes->begin(), bytes->end()) : "";
  }
  void WriteIni(std::string_view text) { ASSERT_TRUE(files.PlantFile(IniPath(), text).ok()); }
  // A job of any program, put straight into the scheduler.
  void PlantJob(const std::string& name, const std::string& application,
                platform::TriggerKind kind = platform::TriggerKind::Daily) {
    platform::ScheduledJob job;
    job.name = name;
    job.application = application;
    job.parameters = name;
    platform::JobTrigger t;
    t.kind = kind;
    t.begin = {2024, 1, 1, 8, 0};
    t.days_interval = t.weeks_interval = 1;
    t.days_of_week = platform::kFriday;
    t.days_of_month = 1;
    t.months = platform::kEveryMonth;
    job.triggers.push_back(t);
    scheduler.Connect();
    ASSERT_TRUE(scheduler.CreateJob(job).ok());
  }
};

}  // namespace corvane::regclean::testing
