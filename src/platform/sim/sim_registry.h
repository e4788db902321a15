#pragma once

#include <string>

#include "formats/reg_file.h"
#include "platform/registry.h"
#include "platform/sim/reg_tree.h"

namespace corvane::platform::sim {

// The registry of a simulated machine, held in memory. The physical roots
// are HKEY_LOCAL_MACHINE and HKEY_USERS; the other roots are views on them
// as Windows builds them:
//   HKEY_CURRENT_USER   = HKEY_USERS\<user SID>
//   HKEY_CURRENT_CONFIG = HKLM\SYSTEM\CurrentControlSet\Hardware Profiles\Current
//   HKEY_CLASSES_ROOT   = HKCU\Software\Classes merged over HKLM\SOFTWARE\Classes
// The 32/64-bit view is accepted and ignored.
class SimRegistry final : public Registry {
 public:
  SimRegistry();

  void SetUserSid(std::string sid) { sid_ = std::move(sid); }
  const std::string& user_sid() const { return sid_; }

  std::unique_ptr<RegKey> Open(RootKey root, std::string_view path, KeyAccess access,
                               bool create = false, RegView view = RegView::Default,
                               Status* error = nullptr) override;
  Status DeleteKeyTree(RootKey root, std::string_view path,
                       RegView view = RegView::Default) override;

  // Fault switches for tests. Each applies to an existing key (both sides of
  // a merged HKEY_CLASSES_ROOT key) and returns false when there is none.
  // A key that refuses opening fails Open with access denied; a key that
  // refuses deletion makes DeleteKeyTree of it or any key above it fail with
  // access denied and delete nothing; a locked value refuses writes and
  // deletion with access denied.
  bool DenyOpen(RootKey root, std::string_view path, bool deny = true);
  bool DenyDelete(RootKey root, std::string_view path, bool deny = true);
  bool LockValue(RootKey root, std::string_view path, std::string_view value_name,
                 bool lock = true);
  // Marks an existing key as a symbolic link to another place (see
  // RegNode::link); false when there is none.
  bool MarkLink(RootKey root, std::string_view path);
  // Makes `path` a symbolic link to the existing key target_path, as Windows
  // links CurrentControlSet to a control set: the link holds nothing itself,
  // reads and writes through it reach the target, deleting it removes only
  // the link, and saving the machine leaves it out (loading makes it again).
  // Both in HKEY_LOCAL_MACHINE or HKEY_USERS; the link's parent is created
  // when missing. False when the place is taken, the target is missing, or
  // one lies inside the other.
  bool MakeLink(RootKey root, std::string_view path, RootKey target_root,
                std::string_view target_path);

  // Writes HKEY_LOCAL_MACHINE and HKEY_USERS, everything there is but the
  // links MakeLink made, whatever the fault switches say: the form a machine
  // is saved in.
  void ExportPhysical(formats::RegWriter& writer) const;

  // Keys and values in the physical roots.
  size_t KeyCount() const;
  size_t ValueCount() const;

  // Windows refuses deeper trees.
  static constexpr size_t kMaxDepth = 512;

 private:
  struct Located {
    RegNodePtr primary;
    RegNodePtr secondary;
    RegNodePtr primary_parent;
    RegNodePtr secondary_parent;
    bool found() const { return primary || secondary; }
  };
  // The nodes a root stands for; the standard keys behind the views are
  // created on first use, as they exist on every real machine.
  Located RootNodes(RootKey root);
  // Walks path from the root. With create, missing keys are made where
  // Windows makes them; error is set when the walk fails.
  Located Locate(RootKey root, std::string_view path, bool create, Status& error);

  RegNodePtr hklm_;
  RegNodePtr hku_;
  std::string sid_;
  size_t deny_delete_count_ = 0;
};

}  // namespace corvane::platform::sim
