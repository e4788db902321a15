#pragma once

#include <type_traits>
#include <utility>

namespace corvane::core {

// Owns one resource: a handle, a pointer, a token. Traits name its type, the
// "nothing held" value and the release call:
//   struct Traits { using Type = ...; static Type Invalid(); static void Close(Type); };
// Every owned handle of the program (registry keys, files, GDI objects, DCs,
// image lists, COM pointers) is one of these. Move-only.
template <typename Traits>
class UniqueResource {
 public:
  using Type = typename Traits::Type;

  UniqueResource() = default;
  explicit UniqueResource(Type handle) : handle_(handle) {}
  UniqueResource(const UniqueResource&) = delete;
  UniqueResource& operator=(const UniqueResource&) = delete;
  UniqueResource(UniqueResource&& other) noexcept : handle_(other.release()) {}
  UniqueResource& operator=(UniqueResource&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ~UniqueResource() { reset(); }

  Type get() const { return handle_; }
  // For out-parameters: releases what is held and hands out the slot.
  Type* put() {
    reset();
    return &handle_;
  }
  Type release() { return std::exchange(handle_, Traits::Invalid()); }
  void reset(Type handle = Traits::Invalid()) {
    if (handle_ != Traits::Invalid()) Traits::Close(handle_);
    handle_ = handle;
  }
  explicit operator bool() const { return handle_ != Traits::Invalid(); }

  // Pointer resources (COM interfaces) are used through the holder.
  template <typename T = Type, typename = std::enable_if_t<std::is_pointer_v<T>>>
  T operator->() const {
    return handle_;
  }

 private:
  Type handle_ = Traits::Invalid();
};

// Interface pointers released through their own Release (COM).
template <typename T>
struct ReleasedPointer {
  using Type = T*;
  static Type Invalid() { return nullptr; }
  static void Close(Type p) { p->Release(); }
};
template <typename T>
using ReleasedPtr = UniqueResource<ReleasedPointer<T>>;

// Runs a function when the scope ends, unless dismissed: the release half of
// an acquire/release pair that has no handle of its own to own.
template <typename F>
class ScopeGuard {
 public:
  explicit ScopeGuard(F f) : f_(std::move(f)) {}
  ScopeGuard(const ScopeGuard&) = delete;
  ScopeGuard& operator=(const ScopeGuard&) = delete;
  ~ScopeGuard() {
    if (armed_) f_();
  }
  void Dismiss() { armed_ = false; }

 private:
  F f_;
  bool armed_ = true;
};

}  // namespace corvane::core
