#include "platform/sim/reg_tree.h"

#include <algorithm>

namespace corvane::platform::sim {

bool RegNodeLess::operator()(const RegNodePtr& a, const RegNodePtr& b) const {
  return FoldCompare(a->name, b->name) < 0;
}
bool RegNodeLess::operator()(const RegNodePtr& a, std::string_view b) const {
  return FoldCompare(a->name, b) < 0;
}
bool RegNodeLess::operator()(std::string_view a, const RegNodePtr& b) const {
  return FoldCompare(a, b->name) < 0;
}

RegNodePtr RegNode::Entry(std::string_view child_name) const {
  auto it = children.find(child_name);
  return it == children.end() ? nullptr : *it;
}

RegNodePtr RegNode::Child(std::string_view child_name) const {
  RegNodePtr entry = Entry(child_name);
  if (!entry || !entry->alias) return entry;
  RegNodePtr to = entry->target.lock();
  return to && !to->deleted ? to : nullptr;
}

RegNodePtr RegNode::AddChild(std::string_view child_name) {
  auto it = children.lower_bound(child_name);
  if (it != children.end() && FoldEquals((*it)->name, child_name)) return *it;
  return *children.insert(it, std::make_shared<RegNode>(child_name));
}

bool RegNode::RemoveChild(std::string_view child_name) {
  auto it = children.find(child_name);
  if (it == children.end()) return false;
  (*it)->MarkDeleted();
  children.erase(it);
  return true;
}

size_t RegNode::LowerBound(std::string_view value_name) const {
  auto it = std::lower_bound(by_name.begin(), by_name.end(), value_name,
                             [this](uint32_t index, std::string_view n) {
                               return FoldCompare(values[index].name, n) < 0;
                             });
  return static_cast<size_t>(it - by_name.begin());
}

const RegValueEntry* RegNode::FindValue(std::string_view value_name) const {
  size_t pos = LowerBound(value_name);
  if (pos < by_name.size() && FoldEquals(values[by_name[pos]].name, value_name))
    return &values[by_name[pos]];
  return nullptr;
}

void RegNode::SetValue(std::string_view value_name, const RawValue& value) {
  size_t pos = LowerBound(value_name);
  if (pos < by_name.size() && FoldEquals(values[by_name[pos]].name, value_name)) {
    values[by_name[pos]].value = value;
    return;
  }
  values.push_back({std::string(value_name), value});
  by_name.insert(by_name.begin() + static_cast<std::ptrdiff_t>(pos),
                 static_cast<uint32_t>(values.size() - 1));
}

bool RegNode::EraseValue(std::string_view value_name) {
  size_t pos = LowerBound(value_name);
  if (pos >= by_name.size() || !FoldEquals(values[by_name[pos]].name, value_name)) return false;
  uint32_t index = by_name[pos];
  values.erase(values.begin() + index);
  by_name.erase(by_name.begin() + static_cast<std::ptrdiff_t>(pos));
  for (auto& i : by_name)
    if (i > index) --i;
  return true;
}

bool RegNode::IsValueLocked(std::string_view value_name) const {
  if (!locked_values) return false;
  for (const auto& n : *locked_values)
    if (FoldEquals(n, value_name)) return true;
  return false;
}

void RegNode::MarkDeleted() {
  deleted = true;
  for (const auto& c : children) c->MarkDeleted();
}

bool RegNode::AnyDenyDelete() const {
  if (deny_delete) return true;
  for (const auto& c : children)
    if (c->AnyDenyDelete()) return true;
  return false;
}

}  // namespace corvane::platform::sim
