#include "regclean/tool.h"

#include "app/navigation.h"
#include "headless/cli_commands.h"
#include "headless/shown_text.h"

namespace corvane::regclean {
namespace {

using headless::CliArgs;
using headless::CommandEffect;

// Operand counts of the ignore subcommands, the subcommand included.
bool CheckIgnoreOperands(const CliArgs& args, std::string& error) {
  const std::vector<std::string>& ops = args.operands;
  const std::string& sub = ops[0];
  size_t want;
  if (sub == "list" || sub == "clear") {
    want = 1;
  } else if (sub == "remove") {
    want = 2;
  } else if (sub == "add") {
    want = 4;
  } else {
    error =
        "unknown ignore command " + headless::QuotedName(sub) + " (use list, add, remove or clear)";
    return false;
  }
  if (ops.size() != want) {
    error = sub == "add"      ? "ignore add needs CATEGORY KEYPATH VALUENAME"
            : sub == "remove" ? "ignore remove needs the entry's number"
                              : "ignore " + sub + " takes no further arguments";
    return false;
  }
  // The ignore list holds one entry a line.
  if (sub == "add") {
    for (size_t i = 1; i < ops.size(); ++i) {
      if (ops[i].find_first_of("\r\n") != std::string::npos) {
        error = "ignore add: the category, key path and value name cannot hold a line break";
        return false;
      }
    }
  }
  return true;
}

constexpr headless::CliVerb kVerbs[] = {
    {.name = "scan",
     .run = headless::RunScan,
     .effect = [](const std::vector<std::string>&) { return CommandEffect::KeepsFindings; },
     .options = headless::kOptionSections,
     .usage = "  scan [--sections N,N..] [--json]     list the registry problems found\n",
     .help_order = 10},
    {.name = "repair",
     .run = headless::RunRepair,
     .effect = [](const std::vector<std::string>&) { return CommandEffect::ChangesMachine; },
     .options = headless::kOptionSections,
     .usage = "  repair [--sections N,N..] [--json]   scan, back up and repair every problem "
              "found\n",
     .help_order = 20},
    {.name = "ignore",
     .run = headless::RunIgnore,
     .effect =
         [](const std::vector<std::string>& ops) {
           return headless::FirstOperand(ops) == "list" ? CommandEffect::Reads
                                                        : CommandEffect::Writes;
         },
     .min_operands = 1,
     .max_operands = 4,
     .needs = "ignore needs list, add, remove or clear",
     .check = CheckIgnoreOperands,
     .dash_operands = true,
     .usage = "  ignore list [--json]                 show the ignore list\n"
              "  ignore add CATEGORY KEYPATH VALUENAME\n"
              "  ignore remove N                      remove entry N of 'ignore list'\n"
              "  ignore clear                         empty the ignore list\n",
     .help_order = 30},
    {.name = "health",
     .run = headless::RunHealth,
     .effect = [](const std::vector<std::string>&) { return CommandEffect::Reads; },
     .usage = "  health [--json]                      the registry's health from the last scan\n",
     .help_order = 40},
};

}  // namespace

const headless::ToolModule kRegistryCleanerTool = {.key = headless::kRegistryCleanerKey,
                                                   .caption = "Registry Cleaner",
                                                   .button = "btnScan",
                                                   .page = app::Navigation::kScan,
                                                   .verbs = kVerbs};

}  // namespace corvane::regclean
