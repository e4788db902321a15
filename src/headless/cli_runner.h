#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/http.h"
#include "platform/machine.h"
#include "platform/restore_points.h"

namespace corvane::headless {

// The machine a command works on: a simulated machine folder or the live PC.
class MachineHandle {
 public:
  virtual ~MachineHandle() = default;
  virtual platform::Machine& machine() = 0;
  // Keeps changes made by a repair: a machine folder writes its registry back;
  // the live machine has nothing to do.
  virtual platform::Status Save() = 0;
  // The cause of the last failed Save in the host's words ("cannot write
  // registry.reg: No space left on device"); "" when Save's error code says
  // all there is.
  virtual std::string SaveFailureText() { return {}; }
  // Why this machine must not be changed ("" when it may): repairs are then
  // refused with this text. Notes are printed before any command runs.
  virtual std::string ReadOnlyReason() { return {}; }
  virtual std::vector<std::string> Notes() { return {}; }
  // Windows System Restore of this machine (the simulated one for machine
  // folders); nullptr when there is none to reach.
  virtual platform::RestorePoints* restore_points() { return nullptr; }
  // Keeps changed restore points (a machine folder writes them back).
  virtual platform::Status SaveRestorePoints() { return platform::Status::Ok(); }
  // The way to the vendor's web server (a machine folder's "web" folder for
  // machine folders); nullptr when there is none.
  virtual platform::Http* http() { return nullptr; }
};

// Opens the machine of --machine DIR (nullopt: the live machine). Returns
// nullptr with error set when that is not possible.
using MachineOpener = std::function<std::unique_ptr<MachineHandle>(
    const std::optional<std::string>& machine_dir, std::string& error)>;

// Opens the Wine prefix of --wine-prefix DIR (builds that cannot read one pass none).
using WinePrefixOpener =
    std::function<std::unique_ptr<MachineHandle>(const std::string& prefix, std::string& error)>;

// Holds --machine DIR for a run that writes it, before it is loaded; the
// hold ends when the returned object goes. nullptr with error set when
// another run holds the folder. A hold returned with error set means the
// folder cannot be written at all (error says why): a command that only
// reads then runs and saves nothing, any other is refused.
using FolderLocker =
    std::function<std::shared_ptr<void>(const std::string& machine_dir, std::string& error)>;

struct CliIo {
  std::ostream& out;
  std::ostream& err;
  bool progress_line = false;  // stderr is a terminal: show a progress line
};

// Runs one command line (without the program name). Exit status: 0 done,
// 1 some problems could not be repaired or a restore is incomplete, 2 error.
int RunCli(const std::vector<std::string>& argv, const MachineOpener& open_machine, CliIo& io,
           const WinePrefixOpener& open_wine_prefix = {}, const FolderLocker& lock_folder = {});

}  // namespace corvane::headless
