// The simulated machine's running processes: a snapshot, opening with the
// rights each process grants, and working-set trims that are recorded.

#include "platform/sim/sim_processes.h"

namespace corvane::platform::sim {

class SimProcesses::SimOpenedProcess final : public OpenedProcess {
 public:
  SimOpenedProcess(SimProcesses& owner, uint32_t id, ProcessAccess access)
      : owner_(owner), id_(id), access_(access) {
    ++owner_.open_handles_;
  }
  ~SimOpenedProcess() override { --owner_.open_handles_; }

  Status TrimWorkingSet() override {
    // Changing the working set needs more than query and read rights.
    if (access_ != ProcessAccess::All) return Status::Error(kErrorAccessDenied);
    owner_.trimmed_.push_back(id_);
    return Status::Ok();
  }

 private:
  SimProcesses& owner_;
  uint32_t id_;
  ProcessAccess access_;
};

void SimProcesses::AddRunning(uint32_t id, std::string exe_name, SimProcessRights rights) {
  running_.push_back({{id, std::move(exe_name)}, rights});
}

Status SimProcesses::Snapshot(std::vector<ProcessEntry>& processes) {
  processes.clear();
  if (snapshot_error_ != 0) return Status::Error(snapshot_error_);
  for (const Running& r : running_) processes.push_back(r.entry);
  return Status::Ok();
}

std::unique_ptr<OpenedProcess> SimProcesses::Open(uint32_t id, ProcessAccess access,
                                                  Status* error) {
  auto fail = [error](uint32_t code) -> std::unique_ptr<OpenedProcess> {
    if (error) *error = Status::Error(code);
    return nullptr;
  };
  for (const Running& r : running_) {
    if (r.entry.id != id) continue;
    const bool granted =
        r.rights == SimProcessRights::All ||
        (r.rights == SimProcessRights::QueryAndRead && access == ProcessAccess::QueryAndRead);
    if (!granted) return fail(kErrorAccessDenied);
    if (error) *error = Status::Ok();
    return std::make_unique<SimOpenedProcess>(*this, id, access);
  }
  return fail(kErrorInvalidParameter);  // as Windows answers for an id that runs nothing
}

}  // namespace corvane::platform::sim
