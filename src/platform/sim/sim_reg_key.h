#pragma once

#include "platform/registry.h"
#include "platform/sim/reg_tree.h"

namespace corvane::platform::sim {

// Windows' answer for any operation on a handle whose key was deleted.
inline constexpr uint32_t kErrorKeyDeleted = 1018;

// An open key of the simulated registry. Most keys have one node; a key of
// HKEY_CLASSES_ROOT has up to two, the per-user one (primary) and the machine
// one (secondary), and shows their merge: per-user names win, enumeration is
// the sorted union, writes go to the per-user key when it exists.
class SimKey final : public RegKey {
 public:
  SimKey(RegNodePtr primary, RegNodePtr secondary, bool writable)
      : primary_(std::move(primary)), secondary_(std::move(secondary)), writable_(writable) {}

  KeyInfo Info() override;
  void ForEachSubkey(const std::function<bool(std::string_view name)>& visit) override;
  std::unique_ptr<RegKey> OpenSubkey(std::string_view name) override;
  std::unique_ptr<RegKey> OpenSubkeyNoLink(std::string_view name) override;
  std::vector<std::string> ValueNames() override;
  void ForEachNamedValue(
      const std::function<bool(const std::string& name, const RawValue& value)>& visit) override;
  bool ValueExists(std::string_view name) override;
  std::optional<RawValue> Read(std::string_view name) override;
  Status Write(std::string_view name, const RawValue& value) override;
  Status DeleteValue(std::string_view name) override;

 private:
  RegNode* Primary() const { return primary_ && !primary_->deleted ? primary_.get() : nullptr; }
  RegNode* Secondary() const {
    return secondary_ && !secondary_->deleted ? secondary_.get() : nullptr;
  }
  const RegValueEntry* Find(std::string_view name) const;
  // Calls visit for each value of the merged key: the primary's in order,
  // then the secondary's that the primary does not override.
  template <typename F>
  void ForEachValue(F&& visit) const;

  RegNodePtr primary_;
  RegNodePtr secondary_;
  bool writable_;
};

}  // namespace corvane::platform::sim
