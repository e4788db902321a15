#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/name_fold.h"
#include "platform/value_types.h"

namespace corvane::platform::sim {

struct RegNode;
using RegNodePtr = std::shared_ptr<RegNode>;

// Orders child keys by folded name; looks them up by a plain name without
// building a key object.
struct RegNodeLess {
  using is_transparent = void;
  bool operator()(const RegNodePtr& a, const RegNodePtr& b) const;
  bool operator()(const RegNodePtr& a, std::string_view b) const;
  bool operator()(std::string_view a, const RegNodePtr& b) const;
};

struct RegValueEntry {
  std::string name;
  RawValue value;
};

// One key of the in-memory registry. Nodes are shared with open handles, so
// a handle to a deleted key keeps its node alive and sees `deleted`.
struct RegNode {
  explicit RegNode(std::string_view n) : name(n) {}

  std::string name;
  std::set<RegNodePtr, RegNodeLess> children;
  std::vector<RegValueEntry> values;  // insertion order, as Windows enumerates
  std::vector<uint32_t> by_name;      // indexes into values, sorted by folded name
  bool deleted = false;
  bool deny_open = false;
  bool deny_delete = false;
  // Stands for a symbolic link key, which walks over the whole tree pass
  // over. Either the link's target tree is held here as a copy (a read-only
  // machine's view), or, with alias set, the node holds nothing and every
  // way through it leads to `target`, so a write through the link changes
  // the key it points at, as on Windows.
  bool link = false;
  bool alias = false;
  std::weak_ptr<RegNode> target;
  std::unique_ptr<std::vector<std::string>> locked_values;  // rarely used fault switch

  // The child key of that name; a link that is an alias gives its target
  // (nullptr when the target is gone).
  RegNodePtr Child(std::string_view child_name) const;
  // The child entry itself, a link as the link.
  RegNodePtr Entry(std::string_view child_name) const;
  RegNodePtr AddChild(std::string_view child_name);  // the existing one if present
  bool RemoveChild(std::string_view child_name);

  const RegValueEntry* FindValue(std::string_view value_name) const;
  // Replaces in place (keeping its position and spelling) or appends.
  void SetValue(std::string_view value_name, const RawValue& value);
  bool EraseValue(std::string_view value_name);
  bool IsValueLocked(std::string_view value_name) const;

  // Marks this key and everything below it deleted, for open handles.
  void MarkDeleted();
  // True when this key or a key below it refuses deletion.
  bool AnyDenyDelete() const;

 private:
  // Position in by_name of the first entry not less than value_name.
  size_t LowerBound(std::string_view value_name) const;
};

}  // namespace corvane::platform::sim
