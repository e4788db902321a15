#include "cli/offline_machines.h"

#include "platform/sim/folder_lock.h"
#include "platform/sim/offline_target.h"
#include "platform/sim/sim_http.h"
#include "platform/sim/win_path.h"

namespace corvane::cli {
namespace {

namespace platform = corvane::platform;

class OfflineHandle final : public headless::MachineHandle {
 public:
  explicit OfflineHandle(std::unique_ptr<platform::sim::OfflineTarget> target,
                         std::filesystem::path web = {})
      : target_(std::move(target)), web_(std::move(web)) {}
  platform::Machine& machine() override { return target_->sim->machine(); }
  // A read-only machine keeps nothing; saving would copy hive keys into
  // registry.reg or write a prefix that is not ours to write.
  platform::Status Save() override {
    save_failure_.clear();
    if (!target_->read_only_reason.empty()) {
      save_failure_ = target_->read_only_reason;
      return platform::Status::Error(platform::kErrorAccessDenied);
    }
    // The host's own cause (a full disk, a folder that cannot be written)
    // travels as text; the code only says that the write failed.
    if (target_->sim->SaveRegistry(save_failure_)) return platform::Status::Ok();
    return platform::Status::Error(platform::kErrorWriteFault);
  }
  std::string SaveFailureText() override { return save_failure_; }
  std::string ReadOnlyReason() override { return target_->read_only_reason; }
  std::vector<std::string> Notes() override { return target_->notes; }
  platform::RestorePoints* restore_points() override { return &target_->sim->restore_points(); }
  platform::Status SaveRestorePoints() override {
    std::string error;
    return target_->sim->SaveRestorePoints(error)
               ? platform::Status::Ok()
               : platform::Status::Error(platform::kErrorAccessDenied);
  }
  // The vendor's server of a machine folder is its "web" folder.
  platform::Http* http() override {
    if (web_.empty()) return nullptr;
    if (!http_) http_ = std::make_unique<platform::sim::SimHttp>(web_);
    return http_.get();
  }

 private:
  std::unique_ptr<platform::sim::OfflineTarget> target_;
  std::filesystem::path web_;
  std::unique_ptr<platform::sim::SimHttp> http_;
  std::string save_failure_;
};

}  // namespace

std::unique_ptr<headless::MachineHandle> OpenMachineFolder(const std::string& dir,
                                                           std::string& error) {
  auto target = platform::sim::LoadOfflineMachineFolder(platform::sim::HostPath(dir), error);
  if (!target) return nullptr;
  return std::make_unique<OfflineHandle>(std::move(target), platform::sim::HostPath(dir) / "web");
}

std::unique_ptr<headless::MachineHandle> OpenWinePrefix(const std::string& dir,
                                                        std::string& error) {
  auto target = platform::sim::LoadWinePrefix(platform::sim::HostPath(dir), error);
  if (!target) return nullptr;
  return std::make_unique<OfflineHandle>(std::move(target));
}

std::shared_ptr<void> LockMachineFolder(const std::string& dir, std::string& error) {
  return platform::sim::HoldMachineFolder(platform::sim::HostPath(dir), error);
}

}  // namespace corvane::cli
