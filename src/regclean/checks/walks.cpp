#include "regclean/checks/walks.h"

namespace corvane::regclean {
namespace {

void WalkBelow(CheckContext& ctx, core::RootKey root, const std::string& path,
               platform::RegKey& key, const TreeWalk& walk, const std::string& root_prefix) {
  key.ForEachSubkey([&](std::string_view name) {
    if (ctx.Stopped()) return false;
    const std::string child = platform::JoinKeyPath(path, name);
    if (ctx.progress.CountWalkedKey()) ctx.progress.Show(root_prefix + child);
    ctx.progress.Tick();
    if (walk.enter && !walk.enter(child, name)) return true;
    auto sub = key.OpenSubkeyNoLink(name);  // a link key's target is walked where it lives
    if (!sub) return true;
    if (walk.visit) walk.visit(child, *sub);
    if (ctx.Stopped()) return false;
    if (!walk.descend || walk.descend(child)) WalkBelow(ctx, root, child, *sub, walk, root_prefix);
    return !ctx.Stopped();
  });
}

}  // namespace

bool WalkSubkeys(CheckContext& ctx, core::RootKey root, std::string_view path,
                 const std::function<void(std::string_view name)>& visit) {
  auto key = ctx.registry().OpenRead(root, path);
  if (!key) return false;
  key->ForEachSubkey([&](std::string_view name) {
    if (ctx.Stopped()) return false;
    visit(name);
    return !ctx.Stopped();
  });
  return true;
}

void WalkKeyTree(CheckContext& ctx, core::RootKey root, std::string_view start_path,
                 const TreeWalk& walk) {
  const std::string start(platform::TrimKeyPath(start_path));
  auto key = ctx.registry().OpenRead(root, start);
  if (!key) return;
  if (walk.descend && !walk.descend(start)) return;
  WalkBelow(ctx, root, start, *key, walk, std::string(core::RootKeyName(root)) + "\\");
}

std::unique_ptr<platform::RegKey> OpenBelow(CheckContext& ctx, core::RootKey root,
                                            platform::RegKey* parent, std::string_view parent_path,
                                            std::string_view sub) {
  if (parent && !sub.empty() && sub.find('\\') == std::string_view::npos)
    return parent->OpenSubkey(sub);
  std::string path(parent_path);
  if (!path.empty()) path += '\\';
  path += sub;
  return ctx.registry().OpenRead(root, path);
}

void ForEachValue(
    CheckContext& ctx, platform::RegKey& key,
    const std::function<void(const std::string& name, const core::RawValue& value)>& visit) {
  if (ctx.Stopped()) return;
  key.ForEachNamedValue([&](const std::string& name, const core::RawValue& value) {
    visit(name, value);
    return !ctx.Stopped();
  });
}

}  // namespace corvane::regclean
