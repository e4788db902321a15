#include <string_view>

#include "app/shared_functions.h"
#include "regclean/checks/section_checks.h"
#include "regclean/checks/walks.h"

namespace corvane::regclean {
namespace {

// Hives are walked completely only when their name is short: the service
// accounts' (S-1-5-18, S-1-5-19, S-1-5-20 and their _Classes hives). A
// user's own hive, with its long security identifier, is visited only at its
// top key.
constexpr size_t kLongestWalkedHive = 22;

// Keys Windows keeps empty on purpose.
constexpr std::string_view kKeptEmpty[] = {"S-1-5-20\\Software\\Classes", "S-1-5-19_Classes",
                                           "S-1-5-19\\Software\\Classes", "S-1-5-20_Classes"};

bool Enters(std::string_view path) {
  if (path == ".DEFAULT") return false;
  const size_t sep = path.find('\\');
  return sep == std::string_view::npos || sep <= kLongestWalkedHive;
}

// A key without subkeys or values (a set default value counts as a value).
void TestEmpty(CheckContext& ctx, const std::string& path) {
  for (std::string_view kept : kKeptEmpty)
    if (path == kept) return;
  if (app::ContainsText(path, "mime")) return;

  const std::string key_path = "HKEY_USERS\\" + path;
  ProblemRecord* rec = ctx.Record(key_path, "default");
  if (!rec) return;
  rec->KeyName = path;
  rec->Description = "Value \"(Default)\" seems to not be used";
}

}  // namespace

// Keys below the users root that hold neither subkeys nor values.
void ScanEmptyKeys(CheckContext& ctx) {
  if (!ctx.root) return;
  const std::string prefix = std::string(core::RootKeyName(*ctx.root)) + "\\";
  TreeWalk walk;
  walk.enter = [&](const std::string& path, std::string_view) {
    ctx.progress.Show(prefix + path);
    return Enters(path);
  };
  walk.visit = [&](const std::string& path, platform::RegKey& key) {
    const auto info = key.Info();
    if (info.subkey_count == 0 && info.value_count == 0) TestEmpty(ctx, path);
  };
  WalkKeyTree(ctx, *ctx.root, ctx.start_path, walk);
}

ChangeStep RepairEmptyKeys(const ProblemRecord& record) {
  return DeleteKeyStep(record.KeyPath, record.KeyPath);
}

}  // namespace corvane::regclean
