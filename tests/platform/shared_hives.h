#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/sim/scratch_dir.h"

namespace corvane::testing_hives {

// The real hive files live outside the repository, in shared/data/hives
// beside the checkout (../shared in CI). Searched upwards from the source
// folder so a worktree nested deeper finds it too.
inline std::optional<std::filesystem::path> SharedHivesDir() {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path dir = fs::absolute(CORVANE_SOURCE_DIR, ec);
  for (fs::path p = dir.parent_path(); !p.empty(); p = p.parent_path()) {
    fs::path candidate = p / "shared" / "data" / "hives";
    if (fs::exists(candidate / "NTUSER.DAT.xz", ec)) return candidate;
    if (p == p.root_path()) break;
  }
  return std::nullopt;
}

// Decompresses name.xz from the shared folder into dir; the path of the
// result, or nullopt (with reason set) when that is not possible.
inline std::optional<std::filesystem::path> UnpackHive(const std::string& name,
                                                       const std::filesystem::path& dir,
                                                       std::string& reason) {
  auto shared = SharedHivesDir();
  if (!shared) {
    reason = "shared/data/hives was not found above " + std::string(CORVANE_SOURCE_DIR);
    return std::nullopt;
  }
  std::filesystem::path out = dir / name;
  std::string command =
      "xz -dc '" + (*shared / (name + ".xz")).string() + "' > '" + out.string() + "'";
  if (std::system(command.c_str()) != 0) {
    reason = "cannot decompress " + name + ".xz (is xz installed?)";
    return std::nullopt;
  }
  return out;
}

}  // namespace corvane::testing_hives

// Skips the running test with a printed reason when a hive cannot be had.
#define CORVANE_UNPACK_HIVE_OR_SKIP(var, name, dir)                     \
  std::filesystem::path var;                                            \
  do {                                                                  \
    std::string reason_;                                                \
    auto got_ = corvane::testing_hives::UnpackHive(name, dir, reason_); \
    if (!got_) GTEST_SKIP() << reason_;                                 \
    var = *got_;                                                        \
  } while (0)
