#include "platform/win32/win32_system_info.h"

#include "platform/win32/win.h"
// windows.h first: these need its types.
#include <sddl.h>
#include <shellapi.h>

#include "platform/file_system.h"
#include "platform/win32/handles.h"
#include "platform/win32/wide.h"

namespace corvane::platform::win32 {
namespace {

// Calls a "fill this buffer" function that returns the length it needs when
// the buffer is too small (GetSystemDirectoryW and friends).
template <typename Fill>
std::string ReadGrowing(Fill fill) {
  std::vector<wchar_t> buffer(MAX_PATH + 1);
  for (int attempt = 0; attempt < 4; ++attempt) {
    const UINT length = fill(buffer.data(), static_cast<UINT>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) return FromWide(buffer.data(), length);
    buffer.resize(length + 1);
  }
  return {};
}

// GetVersionEx lies to programs without a manifest; the kernel's own answer does not.
OSVERSIONINFOEXW KernelVersion() {
  OSVERSIONINFOEXW info{};
  info.dwOSVersionInfoSize = sizeof info;
  using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOEXW*);
  if (HMODULE ntdll = GetModuleHandleW(L"ntdll.dll")) {
    FARPROC proc = GetProcAddress(ntdll, "RtlGetVersion");
    if (proc) {
      reinterpret_cast<RtlGetVersionFn>(reinterpret_cast<void*>(proc))(&info);
      return info;
    }
  }
  info.dwPlatformId = VER_PLATFORM_WIN32_NT;
  return info;
}

}  // namespace

PlatformFamily Win32SystemInfo::Platform() {
  switch (KernelVersion().dwPlatformId) {
    case VER_PLATFORM_WIN32s:
      return PlatformFamily::Win32s;
    case VER_PLATFORM_WIN32_WINDOWS:
      return PlatformFamily::Windows9x;
    default:
      return PlatformFamily::WindowsNT;
  }
}

WindowsVersion Win32SystemInfo::Version() {
  const OSVERSIONINFOEXW info = KernelVersion();
  return {static_cast<int>(info.dwMajorVersion), static_cast<int>(info.dwMinorVersion),
          static_cast<int>(info.dwBuildNumber)};
}

bool Win32SystemInfo::Is64BitWindows() {
#if defined(_WIN64)
  return true;
#else
  BOOL wow64 = FALSE;
  return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
#endif
}

std::string Win32SystemInfo::SystemDirectory() {
  return WithoutTrailingBackslash(ReadGrowing(GetSystemDirectoryW));
}

std::string Win32SystemInfo::WindowsDirectory() {
  return WithoutTrailingBackslash(ReadGrowing(GetWindowsDirectoryW));
}

std::string Win32SystemInfo::TempDirectory() {
  return WithoutTrailingBackslash(
      ReadGrowing([](wchar_t* b, UINT n) { return static_cast<UINT>(GetTempPathW(n, b)); }));
}

std::string Win32SystemInfo::UserName() {
  wchar_t name[257];
  DWORD length = 257;
  if (!GetUserNameW(name, &length) || length == 0) return {};
  return FromWide(name, length - 1);  // length counts the terminator
}

std::string Win32SystemInfo::UserSid() {
  UniqueKernelHandle token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put())) return {};
  DWORD size = 0;
  GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
  if (size == 0) return {};
  std::vector<BYTE> buffer(size);
  if (!GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size)) return {};
  const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer.data());
  UniqueLocal<wchar_t*> text;
  if (!ConvertSidToStringSidW(user->User.Sid, text.put())) return {};
  return FromWide(text.get());
}

DriveType Win32SystemInfo::GetDriveType(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return DriveType::NoRootDir;
  const wchar_t root[] = {static_cast<wchar_t>(letter), L':', L'\\', L'\0'};
  return static_cast<DriveType>(GetDriveTypeW(root));
}

std::string Win32SystemInfo::ProgramDirectory() {
  std::vector<wchar_t> buffer(MAX_PATH + 1);
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) return ExtractFileDir(FromWide(buffer.data(), length));
    if (buffer.size() >= 32768) return {};
    buffer.resize(buffer.size() * 2);
  }
}

std::string Win32SystemInfo::CurrentDirectory() {
  return WithoutTrailingBackslash(ReadGrowing(
      [](wchar_t* b, UINT n) { return static_cast<UINT>(GetCurrentDirectoryW(n, b)); }));
}

std::optional<std::string> Win32SystemInfo::EnvironmentVariable(const std::string& name) {
  const std::wstring wname = ToWide(name);
  std::vector<wchar_t> buffer(256);
  for (int attempt = 0; attempt < 4; ++attempt) {
    SetLastError(ERROR_SUCCESS);
    const DWORD length =
        GetEnvironmentVariableW(wname.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) {
      if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();  // set but empty
    }
    if (length < buffer.size()) return FromWide(buffer.data(), length);
    buffer.resize(length);
  }
  return std::nullopt;
}

std::vector<std::string> Win32SystemInfo::CommandLineParams() {
  int count = 0;
  UniqueLocal<wchar_t**> argv(CommandLineToArgvW(GetCommandLineW(), &count));
  std::vector<std::string> params;
  if (!argv) return params;
  for (int i = 1; i < count; ++i) params.push_back(FromWide(argv.get()[i]));
  return params;
}

}  // namespace corvane::platform::win32
