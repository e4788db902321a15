#include "platform/win32/win32_restore_points.h"

#include "platform/win32/win.h"

#include <wbemidl.h>

#include "platform/win32/handles.h"
#include "platform/win32/sched_com.h"
#include "platform/win32/wide.h"

namespace corvane::platform::win32 {
namespace {

constexpr wchar_t kClass[] = L"SystemRestore";

// A VARIANT filled by a WMI call, cleared when it goes.
struct OutVariant {
  VARIANT v;
  OutVariant() { VariantInit(&v); }
  OutVariant(const OutVariant&) = delete;
  OutVariant& operator=(const OutVariant&) = delete;
  ~OutVariant() { VariantClear(&v); }
};

// A property as text, as a script sees it: numbers in decimal, null as "".
std::string PropertyText(IWbemClassObject* object, const wchar_t* name) {
  OutVariant value;
  if (FAILED(object->Get(name, 0, &value.v, nullptr, nullptr))) return {};
  if (value.v.vt == VT_NULL || value.v.vt == VT_EMPTY) return {};
  if (FAILED(VariantChangeType(&value.v, &value.v, 0, VT_BSTR)) || value.v.bstrVal == nullptr)
    return {};
  return FromWide(std::wstring(value.v.bstrVal, SysStringLen(value.v.bstrVal)));
}

// Errors meaning the class or its namespace is not there.
bool IsMissing(HRESULT hr) {
  return hr == static_cast<HRESULT>(WBEM_E_INVALID_CLASS) ||
         hr == static_cast<HRESULT>(WBEM_E_INVALID_NAMESPACE) ||
         hr == static_cast<HRESULT>(WBEM_E_NOT_FOUND) ||
         hr == static_cast<HRESULT>(REGDB_E_CLASSNOTREG) ||
         hr == static_cast<HRESULT>(WBEM_E_INVALID_METHOD);
}

Status FromHresult(HRESULT hr) {
  if (IsMissing(hr)) return Status::Error(kErrorNotSupported);
  const uint32_t code =
      HRESULT_FACILITY(hr) == FACILITY_WIN32 ? HRESULT_CODE(hr) : static_cast<uint32_t>(hr);
  return Status::Error(code == 0 ? kErrorInvalidData : code);
}

// One connection to root\default, with COM joined for as long as it lives.
class WmiSession {
 public:
  WmiSession() {
    hr_ = apartment_.result();
    if (FAILED(hr_)) return;
    // Security may already be set by the program; that is fine.
    CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_DEFAULT,
                         RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE, nullptr);
    ComPtr<IWbemLocator> locator;
    hr_ = CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                           reinterpret_cast<void**>(locator.put()));
    if (FAILED(hr_)) return;
    Bstr space(L"\\\\.\\root\\default");
    hr_ = locator->ConnectServer(space.get(), nullptr, nullptr, nullptr, 0, nullptr, nullptr,
                                 services_.put());
    if (FAILED(hr_)) return;
    CoSetProxyBlanket(services_.get(), RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr,
                      RPC_C_AUTHN_LEVEL_CALL, RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE);
  }

  HRESULT result() const { return hr_; }
  IWbemServices* services() const { return services_.get(); }

  // The class object: fails where the machine has no System Restore. Wine
  // has the class but not its methods and no restore points behind it, so
  // a class without CreateRestorePoint counts as missing too.
  HRESULT Class(ComPtr<IWbemClassObject>& type) {
    if (FAILED(hr_)) return hr_;
    Bstr class_name(kClass);
    HRESULT hr = services_->GetObject(class_name.get(), 0, nullptr, type.put(), nullptr);
    if (FAILED(hr)) return hr;
    ComPtr<IWbemClassObject> signature;
    hr = type->GetMethod(L"CreateRestorePoint", 0, signature.put(), nullptr);
    if (FAILED(hr) || !signature) return static_cast<HRESULT>(WBEM_E_INVALID_METHOD);
    return S_OK;
  }

  // Calls a static method of SystemRestore; the arguments are set by fill.
  template <typename Fill>
  RestorePointCall CallMethod(const wchar_t* method, Fill fill) {
    ComPtr<IWbemClassObject> type;
    HRESULT hr = Class(type);
    if (FAILED(hr)) return {FromHresult(hr), 0};
    Bstr class_name(kClass);
    ComPtr<IWbemClassObject> signature;
    hr = type->GetMethod(method, 0, signature.put(), nullptr);
    if (FAILED(hr) || !signature)
      return {FromHresult(FAILED(hr) ? hr : static_cast<HRESULT>(WBEM_E_INVALID_METHOD)), 0};
    ComPtr<IWbemClassObject> in;
    hr = signature->SpawnInstance(0, in.put());
    if (FAILED(hr)) return {FromHresult(hr), 0};
    hr = fill(in.get());
    if (FAILED(hr)) return {FromHresult(hr), 0};
    Bstr method_name{std::wstring(method)};
    ComPtr<IWbemClassObject> out;
    hr = services_->ExecMethod(class_name.get(), method_name.get(), 0, nullptr, in.get(), out.put(),
                               nullptr);
    if (FAILED(hr)) return {FromHresult(hr), 0};
    OutVariant value;
    if (!out || FAILED(out->Get(L"ReturnValue", 0, &value.v, nullptr, nullptr)) ||
        FAILED(VariantChangeType(&value.v, &value.v, 0, VT_UI4)))
      return {Status::Error(kErrorInvalidData), 0};
    return {Status::Ok(), value.v.ulVal};
  }

 private:
  ComApartment apartment_;
  ComPtr<IWbemServices> services_;
  HRESULT hr_ = S_OK;
};

HRESULT Put(IWbemClassObject* object, const wchar_t* name, const Variant& value) {
  return object->Put(name, 0, const_cast<VARIANT*>(&value.get()), 0);
}

}  // namespace

Status Win32RestorePoints::List(std::vector<RestorePoint>& points) {
  points.clear();
  WmiSession wmi;
  ComPtr<IWbemClassObject> type;
  HRESULT hr = wmi.Class(type);
  if (FAILED(hr)) return FromHresult(hr);
  Bstr class_name(kClass);
  ComPtr<IEnumWbemClassObject> instances;
  hr = wmi.services()->CreateInstanceEnum(class_name.get(),
                                          WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY,
                                          nullptr, instances.put());
  if (FAILED(hr)) return FromHresult(hr);
  for (;;) {
    ComPtr<IWbemClassObject> point;
    ULONG got = 0;
    hr = instances->Next(static_cast<LONG>(WBEM_INFINITE), 1, point.put(), &got);
    if (FAILED(hr)) return FromHresult(hr);
    if (got == 0) break;
    points.push_back({PropertyText(point.get(), L"Description"),
                      PropertyText(point.get(), L"CreationTime"),
                      PropertyText(point.get(), L"RestorePointType"),
                      PropertyText(point.get(), L"SequenceNumber")});
  }
  return Status::Ok();
}

RestorePointCall Win32RestorePoints::Create(const std::string& description) {
  WmiSession wmi;
  return wmi.CallMethod(L"CreateRestorePoint", [&](IWbemClassObject* in) {
    HRESULT hr = Put(in, L"Description", Variant(ToWide(description)));
    if (SUCCEEDED(hr)) hr = Put(in, L"RestorePointType", Variant(LONG{0}));
    if (SUCCEEDED(hr)) hr = Put(in, L"EventType", Variant(LONG{100}));
    return hr;
  });
}

RestorePointCall Win32RestorePoints::Restore(uint32_t sequence) {
  WmiSession wmi;
  return wmi.CallMethod(L"Restore", [&](IWbemClassObject* in) {
    return Put(in, L"SequenceNumber", Variant(static_cast<LONG>(sequence)));
  });
}

RestorePointCall Win32RestorePoints::Remove(uint32_t sequence) {
  {
    // The client library alone does not tell that System Restore is there:
    // the class decides, as it does for the other calls.
    WmiSession wmi;
    ComPtr<IWbemClassObject> type;
    if (const HRESULT hr = wmi.Class(type); FAILED(hr)) return {FromHresult(hr), 0};
  }
  UniqueModule library(LoadLibraryW(L"SrClient.dll"));
  if (!library) return {Status::Error(kErrorNotSupported), 0};
  using RemoveFn = DWORD(WINAPI*)(DWORD);
  auto remove = reinterpret_cast<RemoveFn>(
      reinterpret_cast<void*>(GetProcAddress(library.get(), "SRRemoveRestorePoint")));
  if (!remove) return {Status::Error(kErrorNotSupported), 0};
  return {Status::Ok(), remove(sequence)};
}

Status Win32RestorePoints::Reboot() {
  // Restarting needs the shutdown privilege switched on in our token.
  HANDLE raw = nullptr;
  if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &raw)) {
    UniqueKernelHandle token(raw);
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &privileges.Privileges[0].Luid))
      AdjustTokenPrivileges(token.get(), FALSE, &privileges, 0, nullptr, nullptr);
  }
  if (!ExitWindowsEx(EWX_REBOOT | EWX_FORCE, SHTDN_REASON_MAJOR_OTHER | SHTDN_REASON_FLAG_PLANNED))
    return Status::Error(GetLastError());
  return Status::Ok();
}

}  // namespace corvane::platform::win32
