#include "platform/win32/win32_services.h"

#include <vector>

#include "platform/win32/handles.h"
#include "platform/win32/wide.h"
#include "platform/win32/win.h"

namespace corvane::platform::win32 {
namespace {

struct ServiceTraits {
  using Type = SC_HANDLE;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) { CloseServiceHandle(h); }
};
using UniqueService = UniqueHandle<ServiceTraits>;

Status LastError() {
  return Status::Error(GetLastError());
}

// The manager and one service opened with the given rights. Both stay open
// for as long as the object lives.
struct ServiceHandles {
  UniqueService manager;
  UniqueService service;
  Status status;

  ServiceHandles(std::string_view name, DWORD rights) {
    manager.reset(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    if (!manager) {
      status = LastError();
      return;
    }
    service.reset(OpenServiceW(manager.get(), ToWide(name).c_str(), rights));
    if (!service) status = LastError();
  }
};

}  // namespace

Status Win32Services::QueryStartType(std::string_view name, uint32_t& start_type) {
  ServiceHandles s(name, SERVICE_QUERY_CONFIG);
  if (!s.status.ok()) return s.status;
  DWORD needed = 0;
  QueryServiceConfigW(s.service.get(), nullptr, 0, &needed);
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return LastError();
  std::vector<uint8_t> buffer(needed);
  auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.data());
  if (!QueryServiceConfigW(s.service.get(), config, needed, &needed)) return LastError();
  start_type = config->dwStartType;
  return Status::Ok();
}

Status Win32Services::QueryState(std::string_view name, ServiceState& state) {
  ServiceHandles s(name, SERVICE_QUERY_STATUS);
  if (!s.status.ok()) return s.status;
  SERVICE_STATUS status{};
  if (!QueryServiceStatus(s.service.get(), &status)) return LastError();
  state = static_cast<ServiceState>(status.dwCurrentState);
  return Status::Ok();
}

Status Win32Services::SetStartType(std::string_view name, uint32_t start_type) {
  if (start_type > kServiceDisabled) return Status::Error(kErrorInvalidParameter);
  ServiceHandles s(name, SERVICE_CHANGE_CONFIG);
  if (!s.status.ok()) return s.status;
  if (!ChangeServiceConfigW(s.service.get(), SERVICE_NO_CHANGE, start_type, SERVICE_NO_CHANGE,
                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr))
    return LastError();
  return Status::Ok();
}

Status Win32Services::Start(std::string_view name) {
  ServiceHandles s(name, SERVICE_START);
  if (!s.status.ok()) return s.status;
  if (!StartServiceW(s.service.get(), 0, nullptr)) return LastError();
  return Status::Ok();
}

Status Win32Services::Stop(std::string_view name) {
  ServiceHandles s(name, SERVICE_STOP);
  if (!s.status.ok()) return s.status;
  SERVICE_STATUS status{};
  if (!ControlService(s.service.get(), SERVICE_CONTROL_STOP, &status)) return LastError();
  return Status::Ok();
}

}  // namespace corvane::platform::win32
