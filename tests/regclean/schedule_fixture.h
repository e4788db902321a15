#pragma once

// A small machine for the scheduled-scan tests: the simulated scheduler, files
// in memory (with a switch that makes writes fail), a settable clock and the
// few facts of the system the jobs need.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/sim/link_target.h"
#include "platform/sim/sim_scheduler.h"
#include "platform/system_info.h"
#include "regclean/schedule_jobs.h"

namespace corvane::regclean::testing {

class MemoryFiles final : public platform::FileSystem {
 public:
  std::map<std::string, std::vector<uint8_t>> files;
  bool fail_writes = false;

  std::optional<uint32_t> GetAttributes(std::string_view path) override {
    if (files.count(std::string(path))) return platform::kAttrArchive;
    return std::nullopt;
  }
  platform::Status SetAttributes(std::string_view, uint32_t) override { return {}; }
  bool ForEachEntry(std::string_view,
                    const std::function<bool(const platform::DirEntry&)>&) override {
    return false;
  }
  std::optional<uint64_t> FileSize(std::string_view path) override {
    auto it = files.find(std::string(path));
    if (it == files.end()) return std::nullopt;
    return it->second.size();
  }
  std::optional<std::vector<uint8_t>> ReadLimited(std::string_view path, uint64_t,
                                                  platform::Status*) override {
    auto it = files.find(std::string(path));
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  platform::Status WriteFile(std::string_view path, const std::vector<uint8_t>& data) override {
    if (fail_writes) return platform::Status::Error(platform::kErrorDiskFull);
    files[std::string(path)] = data;
    return {};
  }
  platform::Status AppendFile(std::string_view path, const std::vector<uint8_t>& data) override {
    if (fail_writes) return platform::Status::Error(platform::kErrorDiskFull);
    auto& f = files[std::string(path)];
    f.insert(f.end(), data.begin(), data.end());
    return {};
  }
  platform::Status CopyFile(std::string_view, std::string_view, bool) override {
    return platform::Status::Error(platform::kErrorAccessDenied);
  }
  platform::Status MoveFile(std::string_view from, std::string_view to) override {
    auto it = files.find(std::string(from));
    if (it == files.end()) return platform::Status::Error(platform::kErrorFileNotFound);
    auto data = std::move(it->second);
    files.erase(it);
    files[std::string(to)] = std::move(data);
    return {};
  }
  platform::Status DeleteFile(std::string_view path) override {
    return files.erase(std::string(path)) ? platform::Status::Ok()
                                          : platform::Status::Error(platform::kErrorFileNotFound);
  }
  platform::Status CreateDirectory(std::string_view) override { return {}; }
  platform::Status RemoveDirectory(std::string_view) override { return {}; }
  platform::Status DeleteToRecycleBin(std::string_view path) override { return DeleteFile(path); }
  platform::Status OverwriteFile(std::string_view, uint64_t, const std::vector<uint8_t>&) override {
    return platform::Status::Error(platform::kErrorAccessDenied);
  }
  std::optional<platform::FileVersionInfo> VersionInfo(std::string_view) override {
    return std::nullopt;
  }
  std::optional<std::string> ShortcutTarget(std::string_view path) override {
    return platform::ReadLinkTarget(*this, path);
  }
};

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
  MemoryFiles files;
  FixedSystem system;
  SetClock clock;
  ScheduledJobs jobs{scheduler, files, system, TestCaptions()};

  std::string IniPath() const { return "C:\\Program Files\\Corvane\\ScanSection.ini"; }
  std::string IniText() {
    auto it = files.files.find(IniPath());
    return it == files.files.end() ? "" : std::string(it->second.begin(), it->second.end());
  }
  void WriteIni(std::string_view text) {
    files.files[IniPath()] = std::vector<uint8_t>(text.begin(), text.end());
  }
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
