#pragma once

// Small owners for the COM objects the task scheduler hands out, and the two
// trigger interfaces mingw-w64's taskschd.h leaves out.

#include "core/unique_resource.h"
#include "platform/win32/win.h"

#include <objbase.h>
#include <oleauto.h>
#include <taskschd.h>

#include <string>
#include <string_view>

namespace corvane::platform::win32 {

// Owns one interface pointer: released on destruction, never copied.
template <typename T>
class ComPtr : public core::ReleasedPtr<T> {
 public:
  // QueryInterface for another interface of the same object.
  template <typename U>
  HRESULT As(const IID& iid, ComPtr<U>& out) const {
    if (!*this) return E_POINTER;
    return this->get()->QueryInterface(iid, reinterpret_cast<void**>(out.put()));
  }
};

template <typename U>
HRESULT QueryAs(IUnknown* object, const IID& iid, ComPtr<U>& out) {
  if (object == nullptr) return E_POINTER;
  return object->QueryInterface(iid, reinterpret_cast<void**>(out.put()));
}

// Owns one BSTR.
class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(const std::wstring& text)
      : s_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  ~Bstr() { SysFreeString(s_); }

  BSTR get() const { return s_; }
  BSTR* put() {
    SysFreeString(s_);
    s_ = nullptr;
    return &s_;
  }
  std::wstring str() const { return s_ ? std::wstring(s_, SysStringLen(s_)) : std::wstring(); }

 private:
  BSTR s_ = nullptr;
};

// Owns one VARIANT (cleared on destruction).
class Variant {
 public:
  Variant() { VariantInit(&v_); }
  explicit Variant(const std::wstring& text) : Variant() {
    if (!text.empty()) {
      v_.vt = VT_BSTR;
      v_.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    }
  }
  explicit Variant(LONG value) : Variant() {
    v_.vt = VT_I4;
    v_.lVal = value;
  }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  ~Variant() { VariantClear(&v_); }

  const VARIANT& get() const { return v_; }

 private:
  VARIANT v_;
};

// Joins the calling thread to COM for the owner's lifetime. A thread already
// in another apartment keeps it; COM is usable either way.
class ComApartment {
 public:
  ComApartment() {
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    joined_ = SUCCEEDED(hr);
    result_ = hr == RPC_E_CHANGED_MODE ? S_OK : hr;
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  ~ComApartment() {
    if (joined_) CoUninitialize();
  }
  HRESULT result() const { return result_; }

 private:
  bool joined_ = false;
  HRESULT result_ = S_OK;
};

// The weekly and monthly triggers, as the Windows SDK declares them.
inline constexpr IID kIidWeeklyTrigger = {
    0x5038fc98, 0x82ff, 0x436d, {0x87, 0x28, 0xa5, 0x12, 0xa5, 0x7c, 0x9d, 0xc1}};
inline constexpr IID kIidMonthlyTrigger = {
    0x97c45ef1, 0x6b02, 0x4a1a, {0x9c, 0x0e, 0x1e, 0xbf, 0xba, 0x15, 0x00, 0xac}};

struct WeeklyTrigger : public ITrigger {
  virtual HRESULT STDMETHODCALLTYPE get_DaysOfWeek(short* days) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_DaysOfWeek(short days) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_WeeksInterval(short* weeks) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_WeeksInterval(short weeks) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_RandomDelay(BSTR* delay) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_RandomDelay(BSTR delay) = 0;
};

struct MonthlyTrigger : public ITrigger {
  virtual HRESULT STDMETHODCALLTYPE get_DaysOfMonth(LONG* days) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_DaysOfMonth(LONG days) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_MonthsOfYear(short* months) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_MonthsOfYear(short months) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_RunOnLastDayOfMonth(VARIANT_BOOL* last_day) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_RunOnLastDayOfMonth(VARIANT_BOOL last_day) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_RandomDelay(BSTR* delay) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_RandomDelay(BSTR delay) = 0;
};

}  // namespace corvane::platform::win32
