#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "formats/reg_file.h"

namespace corvane::bench {

// How big a generated machine is. Scale 1 is the large machine (over
// 500,000 keys, 1,000,000 values and 300,000 files); counts scale linearly.
struct GenOptions {
  double scale = 1.0;
  double missing = 0.1;  // share of path values that name missing files
  uint64_t seed = 20240501;
  // The current user (a Wine prefix's own user for machines imported there).
  std::string sid = "S-1-5-21-3623811015-3361044348-30300820-1013";
  // Rewrites machine.ini and registry.reg only; the files stay as they are
  // (they come out the same for the same seed and scale).
  bool registry_only = false;
};

struct GenStats {
  uint64_t keys = 0;
  uint64_t values = 0;
  uint64_t files = 0;
  uint64_t shortcuts = 0;
  uint64_t reg_bytes = 0;
};

// Writes a synthetic machine folder: machine.ini, registry.reg (regedit 5,
// UTF-16) and drives/C with the files the registry names (all but the
// missing share), program trees, user documents and shortcuts.
class MachineGen {
 public:
  MachineGen(std::filesystem::path dir, GenOptions options);
  ~MachineGen();
  GenStats Run();

 private:
  // Counts at the current scale (at least 1).
  int N(double at_scale_one) const;
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  // Rare broken entries draw from their own stream, so adding one leaves the
  // rest of a machine (and its files on disk) as it was.
  bool Fault(double p) { return std::uniform_real_distribution<double>(0, 1)(fault_rng_) < p; }
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  std::string Guid() { return Guid(rng_); }
  std::string Guid(std::mt19937_64& rng);
  std::string Word();
  std::string Title();

  // Registry output.
  void Key(core::RootKey root, const std::string& path);
  void Str(std::string_view name, std::string_view text);
  void Expand(std::string_view name, std::string_view text);
  void Dword(std::string_view name, uint32_t v);
  void Binary(std::string_view name, size_t size);
  void Multi(std::string_view name, const std::vector<std::string>& items);

  // Files. `Path` returns the Windows path of a file that exists (created
  // now) or, by the missing share, one that does not.
  void PlantFile(const std::string& windows_path, std::string_view content = {});
  void PlantShortcut(const std::string& windows_path, const std::string& target);
  std::string FileRef(const std::string& windows_path);

  void MachineIni();
  void SystemFolders();
  void Products();
  void Classes();
  void FileTypes();
  void WindowsLists();
  void Services();
  void Users();
  void UserProfile(const std::string& sid, const std::string& name, bool current);

  std::filesystem::path dir_;
  GenOptions options_;
  std::mt19937_64 rng_;
  std::mt19937_64 fault_rng_;
  GenStats stats_;
  std::FILE* reg_out_ = nullptr;
  std::unique_ptr<formats::RegWriter> writer_;

  struct Product {
    std::string vendor, name, folder;  // folder: "C:\Program Files\Vendor\Name"
    std::vector<std::string> dlls;     // existing or not, as FileRef gave them
    std::string exe;
  };
  std::vector<Product> products_;
  std::vector<std::string> clsids_;
  std::vector<std::string> progids_;
  std::vector<std::string> typelibs_;
  std::vector<std::string> extensions_;
  std::vector<std::string> system_dlls_;
};

}  // namespace corvane::bench
