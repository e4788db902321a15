/*
 * Writes a .lnk shortcut through the shell's COM objects. It creates a ShellLink inside a COM
 * apartment, sets the target and the non-empty optional fields, and saves it through the object's
 * IPersistFile interface. Any failing step ends the call with a gtest assertion.
 */
#include "wine/shortcut_files.h"

#include <gtest/gtest.h>

#include "platform/win32/win.h"

#include <shlguid.h>
#include <shobjidl.h>

#include "platform/win32/sched_com.h"
#include "platform/win32/wide.h"

namespace corvane::wine_tests {

using platform::win32::ToWide;

void SaveShortcut(const std::string& lnk, const LinkSpec& spec) {
  // Declared first, so it is destroyed after link and file have released their interfaces.
  platform::win32::ComApartment com;
  ASSERT_TRUE(SUCCEEDED(com.result()));
  platform::win32::ComPtr<IShellLinkW> link;
  ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                         IID_IShellLinkW, reinterpret_cast<void**>(link.put()))));
  HRESULT hr = link->SetPath(ToWide(spec.target).c_str());
  if (SUCCEEDED(hr) && !spec.arguments.empty())
    hr = link->SetArguments(ToWide(spec.arguments).c_str());
  if (SUCCEEDED(hr) && !spec.working_dir.empty())
    hr = link->SetWorkingDirectory(ToWide(spec.working_dir).c_str());
  if (SUCCEEDED(hr) && !spec.description.empty())
    hr = link->SetDescription(ToWide(spec.description).c_str());
  ASSERT_TRUE(SUCCEEDED(hr)) << std::hex << hr;
  platform::win32::ComPtr<IPersistFile> file;
  ASSERT_TRUE(SUCCEEDED(link.As(IID_IPersistFile, file)));
  // TRUE makes the saved path the object's current file.
  ASSERT_TRUE(SUCCEEDED(file->Save(ToWide(lnk).c_str(), TRUE)));
}

}  // namespace corvane::wine_tests
