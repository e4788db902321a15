#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/registry.h"
#include "platform/services.h"
#include "platform/sim/name_fold.h"

namespace corvane::platform::sim {

// The services of a simulated machine. A service is installed when its key
// HKLM\SYSTEM\CurrentControlSet\Services\<name> exists; its start type is
// that key's "Start" value, so a machine folder's registry.reg describes its
// services. Whether a service runs is kept in memory: every service starts
// out stopped unless SetRunning says otherwise.
class SimServices final : public Services {
 public:
  explicit SimServices(Registry& registry) : registry_(registry) {}

  Status QueryStartType(std::string_view name, uint32_t& start_type) override;
  Status QueryState(std::string_view name, ServiceState& state) override;
  Status SetStartType(std::string_view name, uint32_t start_type) override;
  Status Start(std::string_view name) override;
  Status Stop(std::string_view name) override;

  void SetRunning(std::string_view name, bool running = true);
  // Fault switch: every call on the service fails with error (0 clears it).
  void FailCalls(std::string_view name, uint32_t error);
  // Fault switch: the running service refuses the stop control, as services
  // that cannot be stopped while Windows runs do (0 clears it).
  void RefuseStop(std::string_view name, uint32_t error = kErrorServiceCannotAcceptControl);

 private:
  // Opens the service's key; a missing one reports kErrorServiceDoesNotExist.
  Status OpenKey(std::string_view name, KeyAccess access, std::unique_ptr<RegKey>& key);

  Registry& registry_;
  std::map<std::string, bool, FoldLess> running_;
  std::map<std::string, uint32_t, FoldLess> failures_;
  std::map<std::string, uint32_t, FoldLess> stop_refusals_;
};

}  // namespace corvane::platform::sim
