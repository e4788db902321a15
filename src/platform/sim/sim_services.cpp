#include "platform/sim/sim_services.h"

namespace corvane::platform::sim {
namespace {

constexpr std::string_view kServicesKey = "SYSTEM\\CurrentControlSet\\Services";

}  // namespace

Status SimServices::OpenKey(std::string_view name, KeyAccess access, std::unique_ptr<RegKey>& key) {
  // A name with a backslash would reach some other key.
  if (name.empty() || name.find('\\') != std::string_view::npos)
    return Status::Error(kErrorServiceDoesNotExist);
  if (auto it = failures_.find(name); it != failures_.end()) return Status::Error(it->second);
  Status error;
  key = registry_.Open(RootKey::LocalMachine, JoinKeyPath(kServicesKey, name), access, false,
                       RegView::Default, &error);
  if (key) return Status::Ok();
  return error.not_found() || error.ok() ? Status::Error(kErrorServiceDoesNotExist) : error;
}

Status SimServices::QueryStartType(std::string_view name, uint32_t& start_type) {
  std::unique_ptr<RegKey> key;
  if (Status s = OpenKey(name, KeyAccess::Read, key); !s.ok()) return s;
  auto start = key->ReadDword("Start");
  if (!start) return Status::Error(kErrorInvalidData);  // no service the manager would load
  start_type = *start;
  return Status::Ok();
}

Status SimServices::QueryState(std::string_view name, ServiceState& state) {
  std::unique_ptr<RegKey> key;
  if (Status s = OpenKey(name, KeyAccess::Read, key); !s.ok()) return s;
  auto it = running_.find(name);
  state = it != running_.end() && it->second ? ServiceState::Running : ServiceState::Stopped;
  return Status::Ok();
}

Status SimServices::SetStartType(std::string_view name, uint32_t start_type) {
  if (start_type > kServiceDisabled) return Status::Error(kErrorInvalidParameter);
  std::unique_ptr<RegKey> key;
  if (Status s = OpenKey(name, KeyAccess::ReadWrite, key); !s.ok()) return s;
  return key->WriteDword("Start", start_type);
}

Status SimServices::Start(std::string_view name) {
  uint32_t start_type = 0;
  if (Status s = QueryStartType(name, start_type); !s.ok()) return s;
  if (start_type == kServiceDisabled) return Status::Error(kErrorServiceDisabled);
  bool& running = running_[std::string(name)];
  if (running) return Status::Error(kErrorServiceAlreadyRunning);
  running = true;
  return Status::Ok();
}

Status SimServices::Stop(std::string_view name) {
  std::unique_ptr<RegKey> key;
  if (Status s = OpenKey(name, KeyAccess::Read, key); !s.ok()) return s;
  auto it = running_.find(name);
  if (it == running_.end() || !it->second) return Status::Error(kErrorServiceNotActive);
  if (auto refusal = stop_refusals_.find(name); refusal != stop_refusals_.end())
    return Status::Error(refusal->second);
  it->second = false;
  return Status::Ok();
}

void SimServices::SetRunning(std::string_view name, bool running) {
  running_[std::string(name)] = running;
}

void SimServices::FailCalls(std::string_view name, uint32_t error) {
  if (error == 0)
    failures_.erase(std::string(name));
  else
    failures_[std::string(name)] = error;
}

void SimServices::RefuseStop(std::string_view name, uint32_t error) {
  if (error == 0)
    stop_refusals_.erase(std::string(name));
  else
    stop_refusals_[std::string(name)] = error;
}

}  // namespace corvane::platform::sim
