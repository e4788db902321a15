/*
 * Declares the command-line verbs of five Advanced-page utilities and the tool modules that bind
 * each verb table to a key, caption, button name and page. Each verb's effect function classifies
 * a command by its first operand, so a caller can tell reading commands from ones that write or
 * change the machine.
 */
#include "utilities/tool.h"

#include "app/navigation.h"
#include "headless/cli_commands.h"

namespace corvane::utilities {
namespace {

using headless::CommandEffect;
using headless::FirstOperand;

// "list" reads, "run" changes the machine; any other word holds it.
CommandEffect ListOrRun(const std::vector<std::string>& ops) {
  // For example, "list" gives Reads, "run" gives ChangesMachine, and "export" would give Writes.
  const std::string_view sub = FirstOperand(ops);
  return sub == "list"  ? CommandEffect::Reads
         : sub == "run" ? CommandEffect::ChangesMachine
                        : CommandEffect::Writes;
}

// Only "list" and "backups" read. "remove", "restore", "delete-backup" and any other word count as
// changing the machine, and up to 256 operands let remove name many rows.
constexpr headless::CliVerb kIePluginsVerbs[] = {
    {.name = "ie-plugins",
     .run = headless::RunIePlugins,
     .effect =
         [](const std::vector<std::string>& ops) {
           const std::string_view sub = FirstOperand(ops);
           return sub == "list" || sub == "backups" ? CommandEffect::Reads
                                                    : CommandEffect::ChangesMachine;
         },
     .min_operands = 1,
     .max_operands = 256,
     .needs = "ie-plugins needs list, remove, backups, restore or delete-backup",
     .usage = "  ie-plugins list|backups [--json]    Internet Explorer add-ons, their backups\n"
              "  ie-plugins remove N.. --yes         back up and remove add-ons N of the list\n"
              "  ie-plugins restore|delete-backup N --yes  import or delete backup N\n",
     .help_order = 130},
};

// The browser-repair verb belongs to the IE Restore module, not to one named after it.
constexpr headless::CliVerb kIeRestoreVerbs[] = {
    {.name = "browser-repair",
     .run = headless::RunBrowserRepair,
     .effect = ListOrRun,
     .min_operands = 1,
     .max_operands = 256,
     .needs = "browser-repair needs list or run",
     .usage = "  browser-repair list [--json]         the Browser Repair tool's repairs\n"
              "  browser-repair run N.. --yes         back up and run repairs N of the list\n",
     .help_order = 180},
};

// Only "list" reads; "lock", "unlock" and any other word count as machine changes.
constexpr headless::CliVerb kActiveXBlockerVerbs[] = {
    {.name = "activex",
     .run = headless::RunActiveX,
     .effect =
         [](const std::vector<std::string>& ops) {
           return FirstOperand(ops) == "list" ? CommandEffect::Reads
                                              : CommandEffect::ChangesMachine;
         },
     .min_operands = 1,
     .max_operands = 256,
     .needs = "activex needs list, lock or unlock",
     .usage = "  activex list [--json]               known malignant ActiveX controls (kill "
              "bits)\n"
              "  activex lock|unlock N.. --yes       set or clear the kill bit of rows N\n",
     .help_order = 140},
};

// list_of names what the list holds. The run operands may be titles or list numbers, as the usage
// text says.
constexpr headless::CliVerb kErrorUtilitiesVerbs[] = {
    {.name = "error-fix",
     .run = headless::RunErrorFix,
     .effect = ListOrRun,
     .min_operands = 1,
     .max_operands = 256,
     .needs = "error-fix needs list or run",
     .list_of = "errors",
     .usage = "  error-fix list [--json]              the errors errorlist.txt can fix\n"
              "  error-fix run TITLE.. --yes          back up and apply the fixes of the errors "
              "named\n"
              "                                       (by title or number of the list)\n",
     .help_order = 190},
};

// At most one operand is allowed. Any word other than "list" classifies as Writes, not
// ChangesMachine.
constexpr headless::CliVerb kRegisterActiveXVerbs[] = {
    {.name = "register-activex",
     .run = headless::RunRegisterActiveX,
     .effect =
         [](const std::vector<std::string>& ops) {
           return FirstOperand(ops) == "list" ? CommandEffect::Reads : CommandEffect::Writes;
         },
     .min_operands = 1,
     .max_operands = 1,
     .needs = "register-activex needs list or run",
     .usage = "  register-activex list [--json]      the system folder's .dll and .ocx files\n"
              "  register-activex run --yes          register them again (this PC only)\n",
     .help_order = 150},
};

}  // namespace

// Each module ties a key to its caption, a button name, the Advanced page and its verb table.
const headless::ToolModule kIePluginsTool = {.key = "ie-plugins",
                                             .caption = "BHO Manager",
                                             .button = "btnBHOManager",
                                             .page = app::Navigation::kAdvanced,
                                             .verbs = kIePluginsVerbs};

// This module's verb is browser-repair, defined in kIeRestoreVerbs.
const headless::ToolModule kIeRestoreTool = {.key = "ie-restore",
                                             .caption = "IE Restore",
                                             .button = "btnIERestore",
                                             .page = app::Navigation::kAdvanced,
                                             .verbs = kIeRestoreVerbs};

const headless::ToolModule kActiveXBlockerTool = {.key = "activex-blocker",
                                                  .caption = "Block ActiveX",
                                                  .button = "btnBlockActiveX",
                                                  .page = app::Navigation::kAdvanced,
                                                  .verbs = kActiveXBlockerVerbs};

const headless::ToolModule kErrorUtilitiesTool = {.key = "error-utilities",
                                                  .caption = "Error Utilities",
                                                  .button = "btnErrorUtilities",
                                                  .page = app::Navigation::kAdvanced,
                                                  .verbs = kErrorUtilitiesVerbs};

const headless::ToolModule kRegisterActiveXTool = {.key = "register-activex",
                                                   .caption = "Register ActiveX",
                                                   .button = "btnRegisterActiveX",
                                                   .page = app::Navigation::kAdvanced,
                                                   .verbs = kRegisterActiveXVerbs};

}  // namespace corvane::utilities
