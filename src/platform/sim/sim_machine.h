#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/sim/key_planter.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_file_system.h"
#include "platform/sim/sim_processes.h"
#include "platform/sim/sim_registry.h"
#include "platform/sim/sim_restore_points.h"
#include "platform/sim/sim_scheduler.h"
#include "platform/sim/sim_services.h"
#include "platform/sim/sim_system_info.h"
#include "platform/sim/sim_system_load.h"
#include "platform/sim/sim_url_cache.h"

namespace corvane::platform::sim {

// A whole simulated PC: registry, files, system facts, clock, processes,
// services (kept in its registry) and task scheduler,
// handed to engines as a platform::Machine. The Registry Editor's command
// lines are acted out on it (see regedit_emulation.h).
class SimMachine {
 public:
  // Default facts and an empty registry. No drive is mounted until
  // files().MountDrive is called; LoadMachineFolder mounts a folder's drives.
  SimMachine() : SimMachine(SimSystemConfig{}) {}
  explicit SimMachine(SimSystemConfig config);
  SimMachine(const SimMachine&) = delete;
  SimMachine& operator=(const SimMachine&) = delete;

  Machine& machine() { return machine_; }
  SimRegistry& registry() { return registry_; }
  SimFileSystem& files() { return files_; }
  SimSystemInfo& system() { return system_; }
  SimClock& clock() { return clock_; }
  SimProcesses& processes() { return processes_; }
  SimServices& services() { return services_; }
  SimScheduler& scheduler() { return scheduler_; }
  SimSystemLoad& load() { return load_; }
  SimUrlCache& url_cache() { return url_cache_; }
  // System Restore sits beside the Machine, not in it: only the backup tools use it.
  SimRestorePoints& restore_points() { return restore_points_; }

  // The machine folder it was loaded from; empty when built in code.
  const std::filesystem::path& folder() const { return folder_; }
  // The letters machine.ini gives (or leaves) as fixed drives that the
  // machine folder holds no folder for, in letter order. They read as no
  // drive, and are left out (SystemInfo::IsDriveLeftOut), so nothing on them
  // is called missing.
  const std::vector<char>& unavailable_drives() const { return unavailable_drives_; }

  // Planting shortcuts for tests.
  KeyPlanter Key(RootKey root, std::string_view path) {
    return KeyPlanter(registry_, root, std::string(path));
  }
  Status File(std::string_view path, std::string_view content = {}) {
    return files_.PlantFile(path, content);
  }
  // Changes the user in both the facts and the registry's HKEY_CURRENT_USER.
  void SetUserSid(const std::string& sid);

  // Writes HKEY_LOCAL_MACHINE and HKEY_USERS to registry.reg in the machine
  // folder (regedit version 5), through a temporary file so a failed save
  // leaves the old one. Other .reg files of the folder are left as they are
  // and are applied again over it at the next load.
  bool SaveRegistry(std::string& error);
  // Writes the restore points to restore_points.ini in the machine folder.
  bool SaveRestorePoints(std::string& error);

 private:
  friend std::unique_ptr<SimMachine> LoadMachineFolder(const std::filesystem::path& dir,
                                                       std::string& error);

  std::filesystem::path folder_;
  std::vector<char> unavailable_drives_;
  SimRegistry registry_;
  SimFileSystem files_;
  SimSystemInfo system_;
  SimClock clock_;
  SimProcesses processes_;
  SimServices services_{registry_};
  SimScheduler scheduler_;
  SimRestorePoints restore_points_;
  SimSystemLoad load_;
  SimUrlCache url_cache_{files_};
  Machine machine_{registry_, files_,     system_, clock_,    processes_,
                   services_, scheduler_, load_,   url_cache_};
};

// Loads a machine folder:
//   machine.ini    the facts (see ReadMachineIni); defaults when missing
//   registry.reg   the registry, then every other *.reg in name order; then
//                  the links Windows makes (see MakeStandardLinks)
//   drives/<L>/    the files of drive L:, which is a fixed drive unless machine.ini
//                  says otherwise; a drive without a folder (or given as "none") is
//                  not there, and loading never makes one. A fixed drive without its
//                  folder is left out; so is every letter without a folder when
//                  machine.ini has no [Drives] section
//   restore_points.ini  the System Restore points (see SimRestorePoints::Load)
//   url_cache.txt  the browser cache entries (see SimUrlCache)
//   program/       the program's folder, mounted at the program directory (created if missing)
// nullptr when the folder is missing or a file is bad; error names the file
// (and for a .reg file the line).
std::unique_ptr<SimMachine> LoadMachineFolder(const std::filesystem::path& dir, std::string& error);

}  // namespace corvane::platform::sim
