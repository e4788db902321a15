#pragma once

// The machine a corvane-cli run in a test opens: a simulated machine the test
// holds (or one loaded from a machine folder, which the handle then keeps),
// with what Save does, how often it ran, and the machine's notes, read-only
// reason, System Restore and web server as each test needs them.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "headless/cli_runner.h"
#include "platform/sim/offline_target.h"
#include "platform/sim/sim_machine.h"

namespace corvane::headless::test {

class SimHandle final : public MachineHandle {
 public:
  explicit SimHandle(platform::Machine& machine) : machine_(machine) {}

  // A machine loaded from a folder, kept while the handle lives: Save writes
  // its registry back (a machine with hive files mounted is never written).
  explicit SimHandle(std::shared_ptr<platform::sim::OfflineTarget> target)
      : machine_(target->sim->machine()), target_(std::move(target)) {
    save = [target = target_.get()] {
      if (!target->hives.empty()) return platform::Status::Ok();
      std::string error;
      return target->sim->SaveRegistry(error)
                 ? platform::Status::Ok()
                 : platform::Status::Error(platform::kErrorAccessDenied);
    };
  }

  // What Save does (nothing, successfully, unless set); each call counts in
  // *saves when given.
  std::function<platform::Status()> save;
  int* saves = nullptr;
  std::string read_only_reason;
  std::vector<std::string> notes;
  platform::RestorePoints* restore = nullptr;
  std::function<platform::Status()> save_restore;
  platform::Http* web = nullptr;

  platform::Machine& machine() override { return machine_; }
  platform::Status Save() override {
    if (saves) ++*saves;
    return save ? save() : platform::Status::Ok();
  }
  std::string ReadOnlyReason() override { return read_only_reason; }
  std::vector<std::string> Notes() override { return notes; }
  platform::RestorePoints* restore_points() override { return restore; }
  platform::Status SaveRestorePoints() override {
    return save_restore ? save_restore() : platform::Status::Ok();
  }
  platform::Http* http() override { return web; }

 private:
  platform::Machine& machine_;
  std::shared_ptr<platform::sim::OfflineTarget> target_;
};

// A Save that fails as a full disk does.
inline platform::Status FullDisk() {
  return platform::Status::Error(platform::kErrorDiskFull);
}

}  // namespace corvane::headless::test
