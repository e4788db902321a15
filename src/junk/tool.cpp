/*
 * Registers the junk file remover with the tool framework, giving its key, caption, button name
 * and page. It adds a single command-line verb, junk, that takes exactly one operand, scan or
 * delete, plus the junk filter options. The effect lambda tells the command layer which operand
 * changes the machine.
 */
#include "junk/tool.h"

#include "app/navigation.h"
#include "headless/cli_commands.h"

namespace corvane::junk {
namespace {

using headless::CommandEffect;

// These are the two operands the verb accepts, each with the text used when further arguments
// follow it.
constexpr headless::CliSubcommand kSubcommands[] = {
    {"scan", 1, "junk scan takes no further arguments"},
    {"delete", 1, "junk delete takes no further arguments"},
};

constexpr headless::CliVerb kVerbs[] = {
    {.name = "junk",
     .run = headless::RunJunk,
     .effect =
         [](const std::vector<std::string>& ops) {
           // Only "scan" is classed as keeping findings, so delete, or any other operand, counts
           // as changing the machine.
           return headless::FirstOperand(ops) == "scan" ? CommandEffect::KeepsFindings
                                                        : CommandEffect::ChangesMachine;
         },
     .min_operands = 1,
     .max_operands = 1,
     .needs = "junk needs scan or delete",
     .options = headless::kOptionJunkFilters,
     .subcommands = kSubcommands,
     .usage = "  junk scan [--locations L] [--types T] [--json]\n"
              "                                       list the junk files on the fixed drives\n"
              "  junk delete [--locations L] [--types T] --yes\n"
              "                                       move the junk files found to the Recycle "
              "Bin\n",
     .help_order = 90},
};

}  // namespace

// The kScan page puts this tool's button among the Scan page's tools.
const headless::ToolModule kJunkFilesTool = {.key = "junk-files",
                                             .caption = "Junk File Remover",
                                             .button = "btnJunkFilesCleaner",
                                             .page = app::Navigation::kScan,
                                             .verbs = kVerbs};

}  // namespace corvane::junk
