#pragma once

#include "platform/win32/win.h"

namespace corvane::platform::win32 {

// Owns one Win32 handle. Traits name the "no handle" value and the close call.
// Closing keeps the thread's last error, so a failed call can be cleaned up
// before its error code is read.
template <typename Traits>
class UniqueHandle {
 public:
  using Type = typename Traits::Type;

  UniqueHandle() = default;
  explicit UniqueHandle(Type handle) : handle_(handle) {}
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ~UniqueHandle() { reset(); }

  Type get() const { return handle_; }
  // For out-parameters: closes the current handle and hands out its slot.
  Type* put() {
    reset();
    return &handle_;
  }
  Type release() {
    Type h = handle_;
    handle_ = Traits::Invalid();
    return h;
  }
  void reset(Type handle = Traits::Invalid()) {
    if (handle_ != Traits::Invalid()) {
      const DWORD error = GetLastError();
      Traits::Close(handle_);
      SetLastError(error);
    }
    handle_ = handle;
  }
  explicit operator bool() const { return handle_ != Traits::Invalid(); }

 private:
  Type handle_ = Traits::Invalid();
};

struct KeyTraits {
  using Type = HKEY;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) { RegCloseKey(h); }
};

// Process, thread and token handles (null when absent).
struct KernelTraits {
  using Type = HANDLE;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) { CloseHandle(h); }
};

// File handles (INVALID_HANDLE_VALUE when absent).
struct FileTraits {
  using Type = HANDLE;
  static Type Invalid() { return INVALID_HANDLE_VALUE; }
  static void Close(Type h) { CloseHandle(h); }
};

struct FindTraits {
  using Type = HANDLE;
  static Type Invalid() { return INVALID_HANDLE_VALUE; }
  static void Close(Type h) { FindClose(h); }
};

struct ModuleTraits {
  using Type = HMODULE;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) { FreeLibrary(h); }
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
