#include "core/reg_value.h"
#include "core/utf.h"

#include <cstring>

namespace corvane::core {
namespace {

struct RootName {
  RootKey root;
  std::string_view name;
};

constexpr RootName kRootNames[] = {
    {RootKey::ClassesRoot, "HKEY_CLASSES_ROOT"},     {RootKey::CurrentUser, "HKEY_CURRENT_USER"},
    {RootKey::LocalMachine, "HKEY_LOCAL_MACHINE"},   {RootKey::Users, "HKEY_USERS"},
    {RootKey::CurrentConfig, "HKEY_CURRENT_CONFIG"},
};

std::u16string Utf16FromBytes(const std::vector<uint8_t>& data, size_t begin, size_t end) {
  std::u16string out;
  out.reserve((end - begin) / 2);
  for (size_t i = begin; i + 1 < end; i += 2)
    out.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  return out;
}

void AppendUtf16(std::vector<uint8_t>& out, std::u16string_view text) {
  for (char16_t c : text) {
    out.push_back(static_cast<uint8_t>(c & 0xFF));
    out.push_back(static_cast<uint8_t>(c >> 8));
  }
}

uint64_t LittleEndian(const std::vector<uint8_t>& data, size_t bytes) {
  uint64_t v = 0;
  for (size_t i = 0; i < bytes && i < data.size(); ++i)
    v |= static_cast<uint64_t>(data[i]) << (8 * i);
  return v;
}

}  // namespace

std::string_view RootKeyName(RootKey root) {
  for (const auto& r : kRootNames)
    if (r.root == root) return r.name;
  return {};
}

std::optional<RootKey> RootKeyFromName(std::string_view name) {
  for (const auto& r : kRootNames)
    if (r.name == name) return r.root;
  return std::nullopt;
}

DataType DataTypeOf(uint32_t raw_type) {
  switch (raw_type) {
    case kRegSz:
      return DataType::String;
    case kRegExpandSz:
      return DataType::ExpandString;
    case kRegDword:
      return DataType::Integer;
    case kRegBinary:
      return DataType::Binary;
    default:
      return DataType::Unknown;
  }
}

std::string RawValue::AsString() const {
  // Most strings are plain ASCII; those are copied across unit by unit.
  std::string ascii;
  ascii.reserve(data.size() / 2);
  size_t i = 0;
  for (; i + 1 < data.size(); i += 2) {
    if (data[i + 1] != 0 || data[i] >= 0x80) break;
    if (data[i] == 0) return ascii;
    ascii.push_back(static_cast<char>(data[i]));
  }
  if (i + 1 >= data.size()) return ascii;
  std::u16string text = Utf16FromBytes(data, 0, data.size());
  auto nul = text.find(u'\0');
  if (nul != std::u16string::npos) text.resize(nul);
  return Utf16ToUtf8(text);
}

std::vector<std::string> RawValue::AsMultiString() const {
  std::u16string text = Utf16FromBytes(data, 0, data.size());
  std::vector<std::string> items;
  size_t start = 0;
  while (start < text.size()) {
    size_t nul = text.find(u'\0', start);
    if (nul == std::u16string::npos) nul = text.size();
    if (nul == start) break;  // the empty string ends the list
    items.push_back(Utf16ToUtf8(std::u16string_view(text).substr(start, nul - start)));
    start = nul + 1;
  }
  return items;
}

uint32_t RawValue::AsDword() const {
  if (type == kRegDwordBigEndian) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | (i < data.size() ? data[i] : 0);
    return v;
  }
  return static_cast<uint32_t>(LittleEndian(data, 4));
}

uint64_t RawValue::AsQword() const {
  return LittleEndian(data, 8);
}

RawValue RawValue::String(std::string_view utf8, uint32_t type) {
  RawValue v;
  v.type = type;
  AppendUtf16(v.data, Utf8ToUtf16(utf8));
  v.data.push_back(0);
  v.data.push_back(0);
  return v;
}

RawValue RawValue::Dword(uint32_t value) {
  RawValue v;
  v.type = kRegDword;
  for (int i = 0; i < 4; ++i) v.data.push_back(static_cast<uint8_t>(value >> (8 * i)));
  return v;
}

RawValue RawValue::Qword(uint64_t value) {
  RawValue v;
  v.type = kRegQword;
  for (int i = 0; i < 8; ++i) v.data.push_back(static_cast<uint8_t>(value >> (8 * i)));
  return v;
}

RawValue RawValue::Binary(std::vector<uint8_t> bytes, uint32_t type) {
  RawValue v;
  v.type = type;
  v.data = std::move(bytes);
  return v;
}

RawValue RawValue::MultiString(const std::vector<std::string>& items) {
  RawValue v;
  v.type = kRegMultiSz;
  for (const auto& item : items) {
    AppendUtf16(v.data, Utf8ToUtf16(item));
    v.data.push_back(0);
    v.data.push_back(0);
  }
  v.data.push_back(0);
  v.data.push_back(0);
  return v;
}

}  // namespace corvane::core
