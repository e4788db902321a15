#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "headless/cli_args.h"
#include "headless/cli_runner.h"
#include "platform/system_info.h"

namespace corvane::headless {

// What a tool needs of the machine before it may run.
enum class ToolNeed { Nothing, NtFamily };

// What a command does, from least to most. A command that keeps anything
// holds a machine folder while it runs; one that changes the machine is
// refused on a machine that must not be changed.
enum class CommandEffect {
  Reads,           // lists and reports
  KeepsFindings,   // keeps what it found beside the program (the scan result);
                   // runs on a folder that cannot be written, saving nothing
  Writes,          // writes beside the program or the machine's backups
  ChangesMachine,  // changes the machine itself
};

// The options a command accepts besides --machine, --wine-prefix, --json,
// --yes and --help.
enum CliOption : unsigned {
  kOptionSections = 1,       // --sections
  kOptionJunkFilters = 2,    // --locations, --types
  kOptionUninstallList = 4,  // --sort, --desc, --updates
  kOptionModel = 8,          // --model
  kOptionItems = 16,         // --items
  kOptionLevel = 32,         // --level
};

// A subcommand whose operand count the parser checks (the subcommand
// included), with what to say when it does not fit.
struct CliSubcommand {
  std::string_view name;
  size_t operands;
  std::string_view usage;
};

// One command of corvane-cli.
struct CliVerb {
  std::string_view name;
  int (*run)(const CliArgs& args, MachineHandle& handle, CliIo& io);
  CommandEffect (*effect)(const std::vector<std::string>& operands);
  size_t min_operands = 0;
  size_t max_operands = 0;
  // Said when the operands do not fit ("" : "<verb> takes no further arguments").
  std::string_view needs;
  unsigned options = 0;  // CliOption flags
  // Subcommands checked here ("unknown <verb> command" for any other).
  std::span<const CliSubcommand> subcommands;
  // Further checks of the operands: `early` before their count is checked,
  // `check` after the options.
  bool (*early)(const CliArgs& args, std::string& error) = nullptr;
  bool (*check)(const CliArgs& args, std::string& error) = nullptr;
  // A list longer than one run takes is named this way ("row numbers"); a
  // verb whose first operand is not a subcommand counts every operand.
  std::string_view list_of = "row numbers";
  bool first_is_subcommand = true;
  // Operands may start with "-" (a value name): no option is read after the verb.
  bool dash_operands = false;
  // Its lines of the help text, and their place in it.
  std::string_view usage;
  int help_order = 0;
};

// One tool of the suite, declared once in its folder: the main window shows
// its button (page, control name, caption) and opens its window; corvane-cli
// answers its verbs; both refuse it on a machine that does not meet `needs`.
struct ToolModule {
  std::string_view key;      // stable id
  std::string_view caption;  // drawn on the tool button
  std::string_view button;   // control name of the tool button
  int page = 0;              // app::Navigation page
  ToolNeed needs = ToolNeed::Nothing;
  std::string_view refusal;  // shown when the machine does not meet `needs`
  std::span<const CliVerb> verbs;
};

// Every tool, in the order the buttons take on their pages.
std::span<const ToolModule* const> ToolCatalog();

// The row of a key or of a CLI verb; nullptr when none has it.
const ToolModule* FindTool(std::string_view key);
const ToolModule* FindToolByVerb(std::string_view verb);
// A command of any tool or of the command line itself; nullptr when none.
const CliVerb* FindVerb(std::string_view name);
// Every command, the tools' and the command line's own.
std::vector<const CliVerb*> AllVerbs();

// "" when the machine meets the tool's needs, else the tool's refusal text.
std::string ToolRefusal(const ToolModule& tool, platform::PlatformFamily family);

// The first operand ("" when there is none), which decides most effects.
inline std::string_view FirstOperand(const std::vector<std::string>& operands) {
  return operands.empty() ? std::string_view() : std::string_view(operands[0]);
}

inline constexpr std::string_view kRegistryCleanerKey = "registry-cleaner";

}  // namespace corvane::headless
