#pragma once

// corvane-cli run on a copy of a machine folder: each command is a new run
// that loads the folder (with the notes corvane-cli prints about it) and
// saves what it changed back to it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "headless/cli_runner.h"
#include "headless/sim_handle.h"
#include "platform/sim/folder_lock.h"
#include "platform/sim/offline_target.h"
#include "platform/sim/scratch_dir.h"
#include "platform/sim/sim_machine.h"

namespace corvane::headless::test {

// A copy of the "broken_app_paths" machine folder in a scratch folder.
class MachineFolderTest : public ::testing::Test {
 protected:
  explicit MachineFolderTest(const char* scratch_name) : scratch_(scratch_name) {}

  void SetUp() override {
    std::filesystem::copy(
        std::filesystem::path(CORVANE_SOURCE_DIR) / "tests/fixtures/machines/broken_app_paths",
        dir_, std::filesystem::copy_options::recursive);
  }

  // Runs corvane-cli --machine <the copy> with args; the exit code and what
  // it printed (standard output, then standard error).
  std::pair<int, std::string> Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--machine", dir_.string()});
    std::ostringstream out, err;
    CliIo io{out, err, false};
    auto opener = [this](const std::optional<std::string>& dir,
                         std::string& error) -> std::unique_ptr<MachineHandle> {
      std::shared_ptr<platform::sim::OfflineTarget> target =
          platform::sim::LoadOfflineMachineFolder(*dir, error);
      if (!target) return nullptr;
      auto handle = std::make_unique<SimHandle>(target);
      platform::sim::SimMachine* sim = target->sim.get();
      handle->notes = target->notes;
      handle->restore = &sim->restore_points();
      handle->save_restore = [sim] {
        std::string error;
        return sim->SaveRestorePoints(error)
                   ? platform::Status::Ok()
                   : platform::Status::Error(platform::kErrorAccessDenied);
      };
      if (save_fails_) handle->save = FullDisk;
      return handle;
    };
    // As corvane-cli runs: a command that writes holds the folder. A folder
    // that cannot be written gives a hold of nothing with the reason.
    auto locker = [this](const std::string& dir, std::string& error) -> std::shared_ptr<void> {
      if (folder_read_only_) {
        error = "the machine folder cannot be written (Read-only file system)";
        return std::make_shared<int>(0);
      }
      return platform::sim::FolderLock::Take(dir, error);
    };
    const int code = RunCli(args, opener, io, {}, locker);
    return {code, out.str() + err.str()};
  }

  // Fixes the machine's clock (machine.ini [System] now=).
  void SetMachineClock(const std::string& iso_time) {
    const std::filesystem::path ini = dir_ / "machine.ini";
    std::ifstream in(ini, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = text.find("[System]");
    ASSERT_NE(at, std::string::npos);
    text.insert(text.find('\n', at) + 1, "now=" + iso_time + "\n");
    std::ofstream(ini, std::ios::binary) << text;
  }

  // The folder as the next run will find it.
  std::unique_ptr<platform::sim::SimMachine> Load() {
    std::string error;
    auto m = platform::sim::LoadMachineFolder(dir_, error);
    EXPECT_TRUE(m) << error;
    return m;
  }

  platform::sim::ScratchDir scratch_;
  std::filesystem::path dir_ = scratch_.path() / "machine";
  bool save_fails_ = false;        // the machine's registry cannot be saved
  bool folder_read_only_ = false;  // the folder cannot be written, so it is not held
};

}  // namespace corvane::headless::test
