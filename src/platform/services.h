#pragma once

#include <cstdint>
#include <string_view>

#include "platform/status.h"

namespace corvane::platform {

// Start types as the service control manager numbers them (the "Start" value
// of a service's key).
inline constexpr uint32_t kServiceBootStart = 0;
inline constexpr uint32_t kServiceSystemStart = 1;
inline constexpr uint32_t kServiceAutoStart = 2;
inline constexpr uint32_t kServiceDemandStart = 3;
inline constexpr uint32_t kServiceDisabled = 4;

// Run states, numbered as the service control manager reports them.
enum class ServiceState : uint32_t {
  Stopped = 1,
  StartPending = 2,
  StopPending = 3,
  Running = 4,
  ContinuePending = 5,
  PausePending = 6,
  Paused = 7,
};

// The machine's services, by service name (the key name under
// HKLM\SYSTEM\CurrentControlSet\Services, compared case-insensitively).
// A service that is not installed reports kErrorServiceDoesNotExist; starting
// a running service kErrorServiceAlreadyRunning, stopping a stopped one
// kErrorServiceNotActive, starting a disabled one kErrorServiceDisabled.
class Services {
 public:
  Services() = default;
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;
  virtual ~Services() = default;

  virtual Status QueryStartType(std::string_view name, uint32_t& start_type) = 0;
  virtual Status QueryState(std::string_view name, ServiceState& state) = 0;
  virtual Status SetStartType(std::string_view name, uint32_t start_type) = 0;
  // Asks the service to start or stop; it may still be on its way when the
  // call returns.
  virtual Status Start(std::string_view name) = 0;
  virtual Status Stop(std::string_view name) = 0;
};

}  // namespace corvane::platform
