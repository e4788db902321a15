#pragma once

#include "platform/services.h"

namespace corvane::platform::win32 {

// The live services through the service control manager. Each call opens
// the manager and the service with only the rights it needs and closes them
// again.
class Win32Services final : public Services {
 public:
  Status QueryStartType(std::string_view name, uint32_t& start_type) override;
  Status QueryState(std::string_view name, ServiceState& state) override;
  Status SetStartType(std::string_view name, uint32_t start_type) override;
  Status Start(std::string_view name) override;
  Status Stop(std::string_view name) override;
};

}  // namespace corvane::platform::win32
