// scripts/check-includes on small source trees: what it lets through and
// what it refuses, with the offending line named.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/sim/scratch_dir.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

struct CheckRun {
  int code;
  std::string output;
};

// Runs the check on a tree holding one file at `path` with `text`.
CheckRun CheckTreeWith(const std::string& path, const std::string& text) {
  platform::sim::ScratchDir scratch("include-check");
  const fs::path root = scratch.path() / "tree";
  fs::create_directories((root / path).parent_path());
  std::ofstream(root / path) << text;
  const fs::path out = scratch.path() / "out.txt";
  const std::string command = std::string(CORVANE_SOURCE_DIR) + "/scripts/check-includes '" +
                              root.string() + "' >'" + out.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(out);
  return {status, std::string(std::istreambuf_iterator<char>(in), {})};
}

TEST(IncludeCheck, RefusesIncludesAcrossToolsAndOutOfFolders) {
  const struct {
    const char* path;
    const char* text;
    bool refused;
  } cases[] = {
      // A tool's window: its own engine and windows, the kit, the shell's base
      // and the layers below the engines.
      {"src/junk/gui/a.cpp",
       "#include \"junk/junk_delete.h\"\n#include \"junk/gui/b.h\"\n#include \"ui/label.h\"\n"
       "#include \"app/gui/palette.h\"\n#include \"app/settings.h\"\n#include "
       "\"platform/win32/win.h\"\n#include <vector>\n",
       false},
      {"src/junk/gui/a.cpp", "#include \"utilities/gui/ie_plugins_form.h\"\n", true},
      {"src/junk/gui/a.cpp", "#include \"privacy/shredder.h\"\n", true},
      {"src/junk/gui/a.cpp", "#include \"main/tool_table.h\"\n", true},
      {"src/junk/gui/a.cpp", "#include \"platform/win32/live_machine.h\"\n", true},
      // Climbing out of a folder bypasses the views, anywhere.
      {"src/junk/a.cpp", "#include \"../privacy/shredder.h\"\n", true},
      {"tests/junk/a_test.cpp", "#  include \"../../src/junk/a.h\"\n", true},
      // The kit knows nothing of the program.
      {"src/ui/a.cpp", "#include \"ui/form.h\"\n#include \"core/text.h\"\n", false},
      {"src/ui/a.cpp", "#include \"app/gui/palette.h\"\n", true},
      // A tool's declaration: its tool and the command line's layer.
      {"src/junk/tool.cpp", "#include \"junk/tool.h\"\n#include \"headless/cli_commands.h\"\n",
       false},
      {"src/junk/tool.cpp", "#include \"privacy/tool.h\"\n", true},
  };
  for (const auto& c : cases) {
    const CheckRun run = CheckTreeWith(c.path, c.text);
    EXPECT_EQ(run.code != 0, c.refused) << c.path << "\n" << c.text << run.output;
    if (c.refused) {
      EXPECT_NE(run.output.find(std::string(c.path) + ":"), std::string::npos) << run.output;
    }
  }
}

}  // namespace
}  // namespace corvane
