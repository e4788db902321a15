/*
 * Writes the two physical trees depth-first through RegWriter, giving each key's values before its
 * subkeys and skipping the links MakeLink made.
 */
#include "platform/sim/sim_registry.h"

namespace corvane::platform::sim {
namespace {

void ExportNode(const RegNode& node, RootKey root, std::string& path, formats::RegWriter& writer) {
  writer.Key(root, path);
  for (const auto& v : node.values) writer.Value(v.name, v.value);
  for (const auto& child : node.children) {
    if (child->alias) continue;  // made again when the machine is loaded
    // path is one shared buffer: each child appends its name and is cut back afterwards, so
    // siblings start from the parent's path.
    size_t length = path.size();
    if (!path.empty()) path += '\\';
    path += child->name;
    ExportNode(*child, root, path, writer);
    path.resize(length);
  }
}

}  // namespace

void SimRegistry::ExportPhysical(formats::RegWriter& writer) const {
  std::string path;
  ExportNode(*hklm_, RootKey::LocalMachine, path, writer);
  ExportNode(*hku_, RootKey::Users, path, writer);
}

}  // namespace corvane::platform::sim
