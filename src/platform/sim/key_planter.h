#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

namespace corvane::platform::sim {

// Builds registry content for tests in one readable chain:
//   KeyPlanter(reg, RootKey::LocalMachine, "SOFTWARE\\Acme")
//       .String("Path", "C:\\Acme").Dword("Runs", 3).Subkey("Plugins").String("", "x");
// The key is created on construction. Setup must not fail quietly, so a key
// that cannot be created or a value that cannot be written throws.
class KeyPlanter {
 public:
  KeyPlanter(Registry& registry, RootKey root, std::string path);

  KeyPlanter& Value(std::string_view name, const RawValue& value);
  KeyPlanter& String(std::string_view name, std::string_view text) {
    return Value(name, RawValue::String(text));
  }
  KeyPlanter& ExpandString(std::string_view name, std::string_view text) {
    return Value(name, RawValue::ExpandString(text));
  }
  KeyPlanter& Dword(std::string_view name, uint32_t v) { return Value(name, RawValue::Dword(v)); }
  KeyPlanter& Qword(std::string_view name, uint64_t v) { return Value(name, RawValue::Qword(v)); }
  KeyPlanter& Binary(std::string_view name, std::vector<uint8_t> bytes) {
    return Value(name, RawValue::Binary(std::move(bytes)));
  }
  KeyPlanter& MultiString(std::string_view name, const std::vector<std::string>& items) {
    return Value(name, RawValue::MultiString(items));
  }

  // A planter for a subkey (created now); this one stays usable.
  KeyPlanter Subkey(std::string_view name) const;

  RootKey root() const { return root_; }
  const std::string& path() const { return path_; }

 private:
  Registry* registry_;
  RootKey root_;
  std::string path_;
  std::unique_ptr<RegKey> key_;
};

}  // namespace corvane::platform::sim
