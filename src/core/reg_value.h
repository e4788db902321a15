#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::core {

// Registry root keys with the handle values Windows gives them.
enum class RootKey : uint32_t {
  ClassesRoot = 0x80000000u,
  CurrentUser = 0x80000001u,
  LocalMachine = 0x80000002u,
  Users = 0x80000003u,
  CurrentConfig = 0x80000005u,
};

inline constexpr RootKey kAllRootKeys[] = {RootKey::ClassesRoot, RootKey::CurrentUser,
                                           RootKey::LocalMachine, RootKey::Users,
                                           RootKey::CurrentConfig};

// "HKEY_CLASSES_ROOT" and so on.
std::string_view RootKeyName(RootKey root);
// Exact, case-sensitive match on the long names; nullopt otherwise.
std::optional<RootKey> RootKeyFromName(std::string_view name);

// Raw Windows value types.
enum RegType : uint32_t {
  kRegNone = 0,
  kRegSz = 1,
  kRegExpandSz = 2,
  kRegBinary = 3,
  kRegDword = 4,
  kRegDwordBigEndian = 5,
  kRegLink = 6,
  kRegMultiSz = 7,
  kRegResourceList = 8,
  kRegFullResourceDescriptor = 9,
  kRegResourceRequirementsList = 10,
  kRegQword = 11,
};

// The four-way type classification the checks test against.
enum class DataType { Unknown = 0, String = 1, ExpandString = 2, Integer = 3, Binary = 4 };
DataType DataTypeOf(uint32_t raw_type);

// A value exactly as Windows stores it: the raw type and the raw bytes
// (strings as UTF-16LE with their terminator, DWORDs as 4 little-endian bytes).
struct RawValue {
  uint32_t type = kRegNone;
  std::vector<uint8_t> data;

  DataType data_type() const { return DataTypeOf(type); }

  // Decoders survive odd data: a string without terminator or with an odd
  // byte count, a DWORD shorter than 4 bytes (missing bytes read as zero).
  std::string AsString() const;  // UTF-8, up to the first NUL
  std::vector<std::string> AsMultiString() const;
  uint32_t AsDword() const;
  uint64_t AsQword() const;

  static RawValue String(std::string_view utf8, uint32_t type = kRegSz);
  static RawValue ExpandString(std::string_view utf8) { return String(utf8, kRegExpandSz); }
  static RawValue Dword(uint32_t value);
  static RawValue Qword(uint64_t value);
  static RawValue Binary(std::vector<uint8_t> bytes, uint32_t type = kRegBinary);
  static RawValue MultiString(const std::vector<std::string>& items);

  friend bool operator==(const RawValue&, const RawValue&) = default;
};

}  // namespace corvane::core
