#include "platform/win32/win.h"

#include <shlguid.h>
#include <shobjidl.h>

#include <vector>

#include "platform/win32/sched_com.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_file_system.h"

namespace corvane::platform::win32 {

std::optional<std::string> Win32FileSystem::ShortcutTarget(std::string_view lnk_path) {
  // The caller's thread may not have joined COM yet (the CLI, a worker).
  ComApartment com;
  if (FAILED(com.result())) return std::nullopt;

  ComPtr<IShellLinkW> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(link.put()))))
    return std::nullopt;
  ComPtr<IPersistFile> file;
  if (FAILED(link.As(IID_IPersistFile, file))) return std::nullopt;
  if (FAILED(file->Load(ToWide(lnk_path).c_str(), STGM_READ))) return std::nullopt;

  // Room for any path the link can hold, so a long target is never cut short
  // (a shortened path would look like a missing one).
  std::vector<wchar_t> target(32768, L'\0');
  const HRESULT hr =
      link->GetPath(target.data(), static_cast<int>(target.size()), nullptr, SLGP_RAWPATH);
  if (FAILED(hr)) return std::nullopt;
  target.back() = L'\0';
  return FromWide(target.data());
}

}  // namespace corvane::platform::win32
