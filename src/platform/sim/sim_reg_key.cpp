/*
 * Reads and writes one simulated registry key that may be made of two nodes, a primary and a
 * secondary, shown as a single key. Values and subkeys of the primary come first and hide
 * same-named ones of the secondary. Reads look through both sides, while writes go to the primary
 * when there is one. A single side is walked through WalkChildren and two sides through a merged,
 * name-ordered walk, and both walks survive the visitor changing the registry under them.
 */
#include "platform/sim/sim_reg_key.h"

#include <algorithm>

#include "core/utf.h"

namespace corvane::platform::sim {
namespace {

// Walks one node's children. The visitor may change the registry, so after
// each call the walk re-finds its place when the current child went away.
void WalkChildren(const RegNodePtr& node, const std::function<bool(std::string_view name)>& visit) {
  auto& set = node->children;
  auto it = set.begin();
  while (it != set.end()) {
    // Holding current keeps the child's node alive, so its name can still be looked up after the
    // visitor deleted it; upper_bound then resumes at the next child.
    RegNodePtr current = *it;
    if (!visit(current->name) || node->deleted) return;
    if (!current->deleted)
      ++it;
    else
      it = set.upper_bound(std::string_view(current->name));
  }
}

RegNodePtr NextAfter(const RegNode* node, const RegNodePtr& last) {
  if (!node) return nullptr;
  auto it =
      last ? node->children.upper_bound(std::string_view(last->name)) : node->children.begin();
  return it == node->children.end() ? nullptr : *it;
}

}  // namespace

template <typename F>
void SimKey::ForEachValue(F&& visit) const {
  const RegNode* p = Primary();
  const RegNode* s = Secondary();
  if (p)
    for (const auto& v : p->values) visit(v);
  // Secondary values are shown only where the primary has none of that name, the same precedence
  // Find uses.
  if (s)
    for (const auto& v : s->values)
      if (!p || !p->FindValue(v.name)) visit(v);
}

KeyInfo SimKey::Info() {
  KeyInfo info;
  ForEachSubkey([&](std::string_view name) {
    ++info.subkey_count;
    info.max_subkey_name = std::max<uint32_t>(info.max_subkey_name, Utf16Length(name));
    return true;
  });
  ForEachValue([&](const RegValueEntry& v) {
    ++info.value_count;
    info.max_value_name = std::max<uint32_t>(info.max_value_name, Utf16Length(v.name));
    info.max_value_data = std::max<uint32_t>(info.max_value_data, v.value.data.size());
  });
  return info;
}

void SimKey::ForEachSubkey(const std::function<bool(std::string_view name)>& visit) {
  if (!Secondary()) {
    if (Primary()) WalkChildren(primary_, visit);
    return;
  }
  if (!Primary()) {
    WalkChildren(secondary_, visit);
    return;
  }
  // Merged walk: the next name after the last one visited, from either side.
  RegNodePtr last;
  // Both sides are re-read at every step, so a key removed by the visitor ends the walk. The
  // smaller of the two next names is visited, the primary's on a FoldCompare tie, and the
  // following step starts after that name on both sides.
  for (;;) {
    const RegNode* p = Primary();
    const RegNode* s = Secondary();
    if (!p && !s) return;
    RegNodePtr a = NextAfter(p, last);
    RegNodePtr b = NextAfter(s, last);
    if (!a && !b) return;
    last = !b ? a : !a ? b : FoldCompare(a->name, b->name) <= 0 ? a : b;
    if (!visit(last->name)) return;
  }
}

std::unique_ptr<RegKey> SimKey::OpenSubkey(std::string_view name) {
  // Both sides of a merged key, as a walk from the root would find them.
  const RegNode* p = Primary();
  const RegNode* s = Secondary();
  RegNodePtr child_p = p ? p->Child(name) : nullptr;
  RegNodePtr child_s = s ? s->Child(name) : nullptr;
  if (!child_p && !child_s) return nullptr;
  // A deny_open mark on either side refuses the whole key, even when the other side would open.
  if ((child_p && child_p->deny_open) || (child_s && child_s->deny_open)) return nullptr;
  return std::make_unique<SimKey>(std::move(child_p), std::move(child_s), false);
}

std::unique_ptr<RegKey> SimKey::OpenSubkeyNoLink(std::string_view name) {
  const RegNode* p = Primary();
  const RegNode* s = Secondary();
  for (const RegNode* side : {p, s}) {
    const RegNodePtr child = side ? side->Entry(name) : nullptr;
    // Each side's entry for the name is checked through Entry; a link on either side refuses the
    // open, and anything else opens as OpenSubkey does.
    if (child && child->link) return nullptr;
  }
  return OpenSubkey(name);
}

void SimKey::ForEachNamedValue(
    const std::function<bool(const std::string& name, const RawValue& value)>& visit) {
  bool go_on = true;
  ForEachValue([&](const RegValueEntry& v) {
    // ForEachValue cannot stop early, so once the visitor returns false the remaining values are
    // skipped instead.
    if (go_on) go_on = visit(v.name, v.value);
  });
}

std::vector<std::string> SimKey::ValueNames() {
  std::vector<std::string> names;
  ForEachValue([&](const RegValueEntry& v) { names.push_back(v.name); });
  return names;
}

const RegValueEntry* SimKey::Find(std::string_view name) const {
  if (const RegNode* p = Primary())
    if (const auto* v = p->FindValue(name)) return v;
  if (const RegNode* s = Secondary()) return s->FindValue(name);
  return nullptr;
}

bool SimKey::ValueExists(std::string_view name) {
  return Find(name) != nullptr;
}

std::optional<RawValue> SimKey::Read(std::string_view name) {
  const auto* v = Find(name);
  if (!v) return std::nullopt;
  return v->value;
}

Status SimKey::Write(std::string_view name, const RawValue& value) {
  if (!writable_) return Status::Error(kErrorAccessDenied);
  // Only the primary is written when both sides exist, so a secondary value of the same name is
  // hidden rather than changed.
  RegNode* target = Primary() ? Primary() : Secondary();
  if (!target) return Status::Error(kErrorKeyDeleted);
  if (target->IsValueLocked(name)) return Status::Error(kErrorAccessDenied);
  // The limit is counted in UTF-16 units. The checks run in order: write access, then a side to
  // write to, then a lock, then name length.
  if (core::Utf8ToUtf16(name).size() > kMaxValueNameLength)
    return Status::Error(kErrorInvalidParameter);
  target->SetValue(name, value);
  return Status::Ok();
}

Status SimKey::DeleteValue(std::string_view name) {
  if (!writable_) return Status::Error(kErrorAccessDenied);
  RegNode* p = Primary();
  RegNode* s = Secondary();
  if (!p && !s) return Status::Error(kErrorKeyDeleted);
  // A merged value is removed from both sides; otherwise the machine's copy
  // would show through and the delete would report success for a value that
  // is still there.
  bool in_p = p && p->FindValue(name);
  bool in_s = s && s->FindValue(name);
  if (!in_p && !in_s) return Status::Error(kErrorFileNotFound);
  // A lock on either side refuses before anything is erased, so the delete removes both copies or
  // neither.
  if ((in_p && p->IsValueLocked(name)) || (in_s && s->IsValueLocked(name)))
    return Status::Error(kErrorAccessDenied);
  if (in_p) p->EraseValue(name);
  if (in_s) s->EraseValue(name);
  return Status::Ok();
}

}  // namespace corvane::platform::sim
