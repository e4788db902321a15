// corvane_make_machine DIR [--scale S] [--missing P] [--seed N] [--sid SID] [--registry-only]
// Writes a synthetic machine folder for benchmarks (see gen/machine_gen.h).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "gen/machine_gen.h"

int main(int argc, char** argv) {
  corvane::bench::GenOptions options;
  std::string dir;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--scale") {
      options.scale = std::atof(next());
    } else if (a == "--missing") {
      options.missing = std::atof(next());
    } else if (a == "--registry-only") {
      options.registry_only = true;
    } else if (a == "--sid") {
      options.sid = next();
    } else if (a == "--seed") {
      options.seed = std::strtoull(next(), nullptr, 10);
    } else if (!a.empty() && a[0] != '-' && dir.empty()) {
      dir = a;
    } else {
      std::fprintf(stderr,
                   "usage: corvane_make_machine DIR [--scale S] [--missing P] [--seed N] [--sid "
                   "SID] [--registry-only]\n");
      return 2;
    }
  }
  if (dir.empty() || options.scale <= 0 || options.missing < 0 || options.missing > 1) {
    std::fprintf(stderr,
                 "usage: corvane_make_machine DIR [--scale S] [--missing P] [--seed N] [--sid SID] "
                 "[--registry-only]\n");
    return 2;
  }
  std::error_code ec;
  if (!options.registry_only && std::filesystem::exists(dir, ec) &&
      !std::filesystem::is_empty(dir, ec)) {
    std::fprintf(stderr, "corvane_make_machine: %s exists and is not empty\n", dir.c_str());
    return 2;
  }
  auto start = std::chrono::steady_clock::now();
  corvane::bench::GenStats stats;
  try {
    stats = corvane::bench::MachineGen(dir, options).Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "corvane_make_machine: %s\n", e.what());
    return 1;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "%s: %llu key sections, %llu values, %.1f MB registry.reg, %llu files (%llu shortcuts) "
      "in %.1f s\n",
      dir.c_str(), static_cast<unsigned long long>(stats.keys),
      static_cast<unsigned long long>(stats.values), stats.reg_bytes / 1e6,
      static_cast<unsigned long long>(stats.files),
      static_cast<unsigned long long>(stats.shortcuts), seconds);
  return 0;
}
