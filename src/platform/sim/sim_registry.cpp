/*
 * Keeps the simulated registry as two physical node trees, HKEY_LOCAL_MACHINE and HKEY_USERS, and
 * resolves every root key onto them through RootNodes. Locate walks a path from those nodes and
 * yields a Located: a primary and a secondary side with their parents, which is how a merged
 * HKEY_CLASSES_ROOT key is carried. Open wraps that pair in a SimKey, while DeleteKeyTree, the
 * fault switches and MakeLink act on the nodes Locate finds. DenyDelete and DeleteKeyTree share
 * deny_delete_count_, and KeyCount and ValueCount walk both trees.
 */
#include "platform/sim/sim_registry.h"

#include "core/utf.h"
#include "platform/sim/defaults.h"
#include "platform/sim/sim_reg_key.h"

namespace corvane::platform::sim {
namespace {

// Calls f for each non-empty backslash-separated component of path.
template <typename F>
bool ForEachComponent(std::string_view path, F&& f) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start && !f(path.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}

// Makes each missing component as a plain child and returns the last node, or `from` itself for an
// empty path.
RegNodePtr CreatePath(const RegNodePtr& from, std::string_view path) {
  RegNodePtr node = from;
  ForEachComponent(path, [&](std::string_view c) {
    RegNodePtr next = node->Child(c);  // through a link to where it leads
    node = next ? next : node->AddChild(c);
    return true;
  });
  return node;
}

// Whether `inner` is `outer` or lies below it (both trimmed, same root).
bool SameOrBelow(std::string_view inner, std::string_view outer) {
  // The separator check keeps mere prefixes out: with outer Soft and inner Software the first four
  // characters match case-folded, but the next one is not a backslash, so the answer is false.
  return inner.size() >= outer.size() && FoldEquals(inner.substr(0, outer.size()), outer) &&
         (inner.size() == outer.size() || inner[outer.size()] == '\\');
}

// Counts the node itself plus its whole subtree, so a fresh registry has two keys: the two roots.
void Count(const RegNode& node, size_t& keys, size_t& values) {
  ++keys;
  values += node.values.size();
  for (const auto& c : node.children) Count(*c, keys, values);
}

}  // namespace

SimRegistry::SimRegistry()
    : hklm_(std::make_shared<RegNode>("HKEY_LOCAL_MACHINE")),
      hku_(std::make_shared<RegNode>("HKEY_USERS")),
      sid_(kDefaultUserSid) {}

// HKEY_CURRENT_USER and HKEY_CURRENT_CONFIG get their backing keys on demand. For
// HKEY_CLASSES_ROOT the per-user side is only looked up and never made, so primary stays null
// until the user has Software\Classes. The machine side is always made, so found() is still true.
// An unlisted root returns an empty Located, which Locate reports as invalid parameter.
SimRegistry::Located SimRegistry::RootNodes(RootKey root) {
  switch (root) {
    case RootKey::LocalMachine:
      return {hklm_};
    case RootKey::Users:
      return {hku_};
    case RootKey::CurrentUser:
      return {hku_->AddChild(sid_)};
    case RootKey::CurrentConfig:
      return {CreatePath(hklm_, "SYSTEM\\CurrentControlSet\\Hardware Profiles\\Current")};
    case RootKey::ClassesRoot: {
      RegNodePtr user = hku_->Child(sid_);
      if (user) user = user->Child("Software");
      if (user) user = user->Child("Classes");
      return {user, CreatePath(hklm_, "SOFTWARE\\Classes")};
    }
  }
  return {};
}

SimRegistry::Located SimRegistry::Locate(RootKey root, std::string_view path, bool create,
                                         Status& error) {
  Located at = RootNodes(root);
  if (!at.found()) {
    error = Status::Error(kErrorInvalidParameter);
    return {};
  }
  // depth counts only non-empty components, so a path deeper than kMaxDepth fails with invalid
  // parameter before any further key is made.
  size_t depth = 0;
  bool ok = ForEachComponent(path, [&](std::string_view c) {
    if (++depth > kMaxDepth) {
      error = Status::Error(kErrorInvalidParameter);
      return false;
    }
    // Each side is walked on its own. Once a component exists on one side only, the other side
    // stays null for the rest of the path, so below a key that only the machine has, only the
    // machine tree is searched.
    RegNodePtr p = at.primary ? at.primary->Child(c) : nullptr;
    RegNodePtr s = at.secondary ? at.secondary->Child(c) : nullptr;
    if (!p && !s) {
      // A link whose target is gone leads nowhere, and nothing is made behind it.
      const bool dead_link =
          (at.primary && at.primary->Entry(c)) || (at.secondary && at.secondary->Entry(c));
      if (!create || dead_link) {
        error = Status::Error(kErrorFileNotFound);
        return false;
      }
      // Windows makes no key with a longer name; a machine should not either.
      if (core::Utf8ToUtf16(c).size() > kMaxKeyNameLength) {
        error = Status::Error(kErrorInvalidParameter);
        return false;
      }
      // A new key goes beside its parent; under a merged parent that exists
      // in both places, into the machine's classes.
      if (at.secondary)
        s = at.secondary->AddChild(c);
      else
        p = at.primary->AddChild(c);
    }
    // The previous nodes become the parents, which DeleteKeyTree needs to unlink the last
    // component.
    at = {p, s, at.primary, at.secondary};
    return true;
  });
  // On failure the result is empty and error holds the cause. Keys already created earlier in the
  // walk stay.
  if (!ok) return {};
  error = Status::Ok();
  return at;
}

std::unique_ptr<RegKey> SimRegistry::Open(RootKey root, std::string_view path, KeyAccess access,
                                          bool create, RegView /*view*/, Status* error) {
  Status status;
  Located at = Locate(root, path, create, status);
  // Only the final key's deny_open counts, so a key below a denied one still opens.
  if (at.found() &&
      ((at.primary && at.primary->deny_open) || (at.secondary && at.secondary->deny_open)))
    status = Status::Error(kErrorAccessDenied);
  // error is optional. The key comes back writable only for ReadWrite access.
  if (error) *error = status;
  if (!status.ok()) return nullptr;
  return std::make_unique<SimKey>(at.primary, at.secondary, access == KeyAccess::ReadWrite);
}

Status SimRegistry::DeleteKeyTree(RootKey root, std::string_view path, RegView /*view*/) {
  path = TrimKeyPath(path);
  if (path.empty()) return Status::Error(kErrorAccessDenied);  // a root is not deletable
  Status status;
  Located at = Locate(root, path, false, status);
  if (!status.ok()) return status;
  // The entries the parents hold: a link goes by itself, never taking the
  // key it points at with it.
  const std::string_view name = path.substr(path.rfind('\\') + 1);
  // name is the last component: for a one-component path rfind gives npos and npos + 1 wraps to 0,
  // so both Foo and Software\Foo yield Foo. Entry, unlike Child, does not follow a link, so the
  // link node itself is removed.
  const RegNodePtr primary = at.primary ? at.primary_parent->Entry(name) : nullptr;
  const RegNodePtr secondary = at.secondary ? at.secondary_parent->Entry(name) : nullptr;
  // deny_delete_count_ is non-zero only while some flag is set, so the subtree walk of
  // AnyDenyDelete is skipped otherwise. The refusal comes before either side is removed, so
  // nothing is deleted.
  if (deny_delete_count_ > 0 &&
      ((primary && primary->AnyDenyDelete()) || (secondary && secondary->AnyDenyDelete())))
    return Status::Error(kErrorAccessDenied);
  // For a merged HKEY_CLASSES_ROOT key, both the per-user and the machine side go.
  if (primary) at.primary_parent->RemoveChild(name);
  if (secondary) at.secondary_parent->RemoveChild(name);
  return Status::Ok();
}

bool SimRegistry::DenyOpen(RootKey root, std::string_view path, bool deny) {
  Status status;
  Located at = Locate(root, path, false, status);
  // Locate's status is ignored. A missing key sets nothing and gives false.
  for (const auto& n : {at.primary, at.secondary})
    if (n) n->deny_open = deny;
  return at.found();
}

bool SimRegistry::MarkLink(RootKey root, std::string_view path) {
  Status status;
  Located at = Locate(root, path, false, status);
  // Only the link flag is set, not alias or target, so the key keeps its contents and export still
  // writes it.
  for (const auto& n : {at.primary, at.secondary})
    if (n) n->link = true;
  return at.found();
}

bool SimRegistry::MakeLink(RootKey root, std::string_view path, RootKey target_root,
                           std::string_view target_path) {
  path = TrimKeyPath(path);
  target_path = TrimKeyPath(target_path);
  // Only the physical roots take part, so view roots such as HKEY_CURRENT_USER are refused on
  // either side.
  const bool physical = (root == RootKey::LocalMachine || root == RootKey::Users) &&
                        (target_root == RootKey::LocalMachine || target_root == RootKey::Users);
  // A path without a backslash has no parent component to hold the link.
  const size_t cut = path.rfind('\\');
  if (!physical || cut == std::string_view::npos || target_path.empty()) return false;
  // A link inside its own target, or over it, would make the tree endless.
  if (root == target_root && (SameOrBelow(path, target_path) || SameOrBelow(target_path, path)))
    return false;
  Status status;
  // The target must already exist, and the link's parent is created only after the target is
  // found.
  const Located to = Locate(target_root, target_path, false, status);
  if (!to.primary) return false;
  const Located parent = Locate(root, path.substr(0, cut), true, status);
  const std::string_view name = path.substr(cut + 1);
  // Entry, unlike Child, also sees a link whose target is gone, so any existing entry blocks the
  // name.
  if (!parent.primary || parent.primary->Entry(name)) return false;
  // alias is what export skips, and target is where reads and writes through the link go.
  RegNodePtr link = parent.primary->AddChild(name);
  link->link = true;
  link->alias = true;
  link->target = to.primary;
  return true;
}

bool SimRegistry::DenyDelete(RootKey root, std::string_view path, bool deny) {
  Status status;
  Located at = Locate(root, path, false, status);
  for (const auto& n : {at.primary, at.secondary}) {
    // The count moves only when a flag really flips, so repeating a call leaves it unchanged.
    if (!n || n->deny_delete == deny) continue;
    n->deny_delete = deny;
    deny ? ++deny_delete_count_ : --deny_delete_count_;
  }
  return at.found();
}

bool SimRegistry::LockValue(RootKey root, std::string_view path, std::string_view value_name,
                            bool lock) {
  Status status;
  Located at = Locate(root, path, false, status);
  for (const auto& n : {at.primary, at.secondary}) {
    if (!n) continue;
    if (!n->locked_values) n->locked_values = std::make_unique<std::vector<std::string>>();
    auto& names = *n->locked_values;
    // Any case-folded match is dropped first, so each name is listed at most once, and unlocking
    // only drops it. The list is made on first use, even by an unlock.
    std::erase_if(names, [&](const std::string& s) { return FoldEquals(s, value_name); });
    if (lock) names.emplace_back(value_name);
  }
  return at.found();
}

// Both counters walk the two whole trees and include the two roots as keys.
size_t SimRegistry::KeyCount() const {
  size_t keys = 0, values = 0;
  Count(*hklm_, keys, values);
  Count(*hku_, keys, values);
  return keys;
}

size_t SimRegistry::ValueCount() const {
  size_t keys = 0, values = 0;
  Count(*hklm_, keys, values);
  Count(*hku_, keys, values);
  return values;
}

}  // namespace corvane::platform::sim
