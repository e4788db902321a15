#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "formats/ini_file.h"
#include "platform/machine.h"
#include "platform/path_functions.h"
#include "platform/sim/scratch_dir.h"
#include "platform/sim/sim_machine.h"

namespace corvane::regclean::test {

// A small simulated PC for the engine's tests: drive C: fixed (a scratch
// folder), D: CD-ROM, E: removable; Windows in C:\Windows; the program in
// C:\Program Files\Corvane; "ProgramFilesDir" = C:\Program Files.
class TestMachine {
 public:
  TestMachine();

  platform::Machine& machine() { return sim_.machine(); }
  platform::sim::SimMachine& sim() { return sim_; }
  platform::sim::SimRegistry& registry() { return sim_.registry(); }
  platform::sim::SimFileSystem& files() { return sim_.files(); }

  platform::sim::KeyPlanter Key(core::RootKey root, const std::string& path) {
    return sim_.Key(root, path);
  }
  void PlantFile(const std::string& path);
  void WriteText(const std::string& path, const std::string& text);
  core::DateTime Now();
  platform::PathEnv Paths();
  formats::IniFile ScanResult();

  // Every key of the physical roots with its values (sorted by name).
  using Snap = std::map<std::string, std::map<std::string, core::RawValue>>;
  Snap Snapshot();
  // Applies a .reg file as "regedit /s" does; a file that does not parse fails the test.
  void Import(const std::vector<uint8_t>& reg_file);

 private:
  platform::sim::ScratchDir scratch_;
  platform::sim::SimMachine sim_;
};

}  // namespace corvane::regclean::test
