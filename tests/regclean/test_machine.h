#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "formats/ini_file.h"
#include "platform/machine.h"
#include "platform/sim/key_planter.h"
#include "platform/sim/scratch_dir.h"
#include "platform/sim/sim_file_system.h"
#include "platform/sim/sim_registry.h"
#include "regclean/checks/path_functions.h"

namespace corvane::regclean::test {

// A small simulated PC for the engine's tests: drive C: fixed (a scratch
// folder), D: CD-ROM, E: removable; Windows in C:\Windows; the program in
// C:\Program Files\Corvane; "ProgramFilesDir" = C:\Program Files.
class TestMachine {
 public:
  TestMachine();
  ~TestMachine();

  platform::Machine& machine() { return *machine_; }
  platform::sim::SimRegistry& registry() { return registry_; }
  platform::sim::SimFileSystem& files() { return files_; }

  platform::sim::KeyPlanter Key(platform::RootKey root, const std::string& path) {
    return platform::sim::KeyPlanter(registry_, root, path);
  }
  void PlantFile(const std::string& path);
  void WriteText(const std::string& path, const std::string& text);
  platform::DateTime Now();
  PathEnv Paths();
  formats::IniFile ScanResult();

  // Every key of the physical roots with its values (sorted by name).
  using Snap = std::map<std::string, std::map<std::string, platform::RawValue>>;
  Snap Snapshot();
  // Applies a .reg file as "regedit /s" does; a file that does not parse fails the test.
  void Import(const std::vector<uint8_t>& reg_file);

 private:
  struct Parts;
  platform::sim::ScratchDir scratch_;
  platform::sim::SimRegistry registry_;
  platform::sim::SimFileSystem files_;
  std::unique_ptr<Parts> parts_;
  std::unique_ptr<platform::Machine> machine_;
};

}  // namespace corvane::regclean::test
