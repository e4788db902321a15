/*
 * Registers the Uninstall Manager and the Startup Manager as tool modules, each with one
 * command-line verb and a place on a navigation page. Each verb's effect lambda sorts a command by
 * its first operand into reading, writing or machine-changing, while the operand bounds, the needs
 * text and the usage lines describe the command for parsing and help, with help_order setting
 * where it appears.
 */
#include "managers/tool.h"

#include "app/navigation.h"
#include "headless/cli_commands.h"

namespace corvane::managers {
namespace {

using headless::CommandEffect;
using headless::FirstOperand;

constexpr headless::CliVerb kUninstallVerbs[] = {
    {.name = "uninstall",
     .run = headless::RunUninstall,
     // Starting an uninstaller holds the machine; removing a registration
     // changes it.
     .effect =
         [](const std::vector<std::string>& ops) {
           // "list" only reads and "remove" changes the machine; any other operand, "run"
           // included, counts as Writes.
           const std::string_view sub = FirstOperand(ops);
           return sub == "list"     ? CommandEffect::Reads
                  : sub == "remove" ? CommandEffect::ChangesMachine
                                    : CommandEffect::Writes;
         },
     .min_operands = 1,
     .max_operands = 2,
     .needs = "uninstall needs list, run or remove",
     .options = headless::kOptionUninstallList,
     .usage = "  uninstall list [--json] [--sort name|date|publisher] [--desc] [--updates]\n"
              "                                       installed programs (--updates: Windows "
              "updates too)\n"
              "  uninstall run N --yes                start the uninstaller of program N of the "
              "list\n"
              "  uninstall remove N --yes             back up and delete program N's "
              "registration\n",
     .help_order = 110},
};

constexpr headless::CliVerb kStartupVerbs[] = {
    {.name = "startup",
     .run = headless::RunStartup,
     .effect =
         [](const std::vector<std::string>& ops) {
           const std::string_view sub = FirstOperand(ops);
           // Only "list" and "restore-list" read; every other operand, even one that is not
           // recognised, is treated as changing the machine.
           return sub == "list" || sub == "restore-list" ? CommandEffect::Reads
                                                         : CommandEffect::ChangesMachine;
         },
     .min_operands = 1,
     .max_operands = 256,
     .needs = "startup needs list, restore-list, disable, enable, remove or restore",
     .usage = "  startup list|restore-list [--json]   the startup entries, the removed ones\n"
              "  startup disable|enable|remove N.. --yes  act on rows N of 'startup list'\n"
              "  startup restore N.. --yes            put back rows N of 'startup "
              "restore-list'\n",
     .help_order = 100},
};

}  // namespace

// The Uninstall Manager sits on the scan page, behind its button.
const headless::ToolModule kUninstallManagerTool = {.key = "uninstall-manager",
                                                    .caption = "Uninstall Manager",
                                                    .button = "btnUninstallManager",
                                                    .page = app::Navigation::kScan,
                                                    .verbs = kUninstallVerbs};

// The Startup Manager sits on the optimize page.
const headless::ToolModule kStartupManagerTool = {.key = "startup-manager",
                                                  .caption = "Startup Manager",
                                                  .button = "btnStartupManager",
                                                  .page = app::Navigation::kOptimize,
                                                  .verbs = kStartupVerbs};

}  // namespace corvane::managers
