#pragma once

#include "core/unique_resource.h"
#include "platform/win32/win.h"

namespace corvane::platform::win32 {

// Closes a handle without touching the thread's last error, so a failed
// call can be cleaned up before its error code is read.
template <typename F>
void CloseKeepingError(F close) {
  const DWORD error = GetLastError();
  close();
  SetLastError(error);
}

// One owned Win32 handle; Traits name the "no handle" value and the close call.
template <typename Traits>
using UniqueHandle = core::UniqueResource<Traits>;

struct KeyTraits {
  using Type = HKEY;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) {
    CloseKeepingError([h] { RegCloseKey(h); });
  }
};

// Process, thread and token handles (null when absent).
struct KernelTraits {
  using Type = HANDLE;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) {
    CloseKeepingError([h] { CloseHandle(h); });
  }
};

// File handles (INVALID_HANDLE_VALUE when absent).
struct FileTraits {
  using Type = HANDLE;
  static Type Invalid() { return INVALID_HANDLE_VALUE; }
  static void Close(Type h) {
    CloseKeepingError([h] { CloseHandle(h); });
  }
};

struct FindTraits {
  using Type = HANDLE;
  static Type Invalid() { return INVALID_HANDLE_VALUE; }
  static void Close(Type h) {
    CloseKeepingError([h] { FindClose(h); });
  }
};

struct ModuleTraits {
  using Type = HMODULE;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) {
    CloseKeepingError([h] { FreeLibrary(h); });
  }
};

// Memory the system hands out with LocalAlloc (string SIDs, argv arrays).
template <typename T>
struct LocalTraits {
  using Type = T;
  static Type Invalid() { return nullptr; }
  static void Close(Type p) { LocalFree(reinterpret_cast<HLOCAL>(p)); }
};

using UniqueKey = UniqueHandle<KeyTraits>;
using UniqueKernelHandle = UniqueHandle<KernelTraits>;
using UniqueFile = UniqueHandle<FileTraits>;
using UniqueFind = UniqueHandle<FindTraits>;
using UniqueModule = UniqueHandle<ModuleTraits>;
template <typename T>
using UniqueLocal = UniqueHandle<LocalTraits<T>>;

}  // namespace corvane::platform::win32
