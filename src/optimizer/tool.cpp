/*
 * Declares the command-line face of the System Optimizer: a single verb, optimize, with six
 * subcommands, and the module record that ties the verb to the app's optimize page and button.
 * RunOptimize does the work. This file supplies the operand limits, each subcommand's operand
 * count and error text, the --model check for plan and apply, and the effect class each subcommand
 * reports.
 */
#include "optimizer/tool.h"

#include "app/navigation.h"
#include "headless/cli_commands.h"

namespace corvane::optimizer {
namespace {

using headless::CommandEffect;
using headless::FirstOperand;

// The number is the operand count each subcommand takes with its own name included: restore and
// delete also take a backup file name, so they take 2. The text is the error for a count that does
// not match.
constexpr headless::CliSubcommand kSubcommands[] = {
    {"models", 1, "optimize models takes no further arguments"},
    {"plan", 1, "optimize plan takes no further arguments (the model goes in --model)"},
    {"apply", 1, "optimize apply takes no further arguments (the model goes in --model)"},
    {"backups", 1, "optimize backups takes no further arguments"},
    {"restore", 2, "optimize restore needs the backup's file name"},
    {"delete", 2, "optimize delete needs the backup's file name"},
};

// A plan and a run name the model they take.
bool CheckModelGiven(const headless::CliArgs& args, std::string& error) {
  // Passes when --model is given, or when the subcommand is anything other than plan or apply. For
  // example, "optimize backups" passes without a model, but "optimize apply" without one fails.
  // operands[0] is read without a size check, so the check needs at least one operand.
  if (args.model || (args.operands[0] != "plan" && args.operands[0] != "apply")) return true;
  // The message repeats the subcommand as typed, e.g. "optimize plan needs --model NAME".
  error = "optimize " + args.operands[0] + " needs --model NAME";
  return false;
}

// The tool's only verb. min_operands 1 and max_operands 2 allow the subcommand plus at most a
// backup file name.
constexpr headless::CliVerb kVerbs[] = {
    {.name = "optimize",
     .run = headless::RunOptimize,
     .effect =
         [](const std::vector<std::string>& ops) {
           const std::string_view sub = FirstOperand(ops);
           // apply and restore count as changing the machine, and delete, which removes a backup,
           // only writes. models, plan, backups and any other word count as reads.
           return sub == "apply" || sub == "restore" ? CommandEffect::ChangesMachine
                  : sub == "delete"                  ? CommandEffect::Writes
                                                     : CommandEffect::Reads;
         },
     .min_operands = 1,
     .max_operands = 2,
     .needs = "optimize needs models, plan, apply, backups, restore or delete",
     .options = headless::kOptionModel,
     .subcommands = kSubcommands,
     .check = CheckModelGiven,
     .usage = "  optimize models [--json]             the optimisation models\n"
              "  optimize plan --model NAME [--json]  what a model would change, and the values "
              "now\n"
              "  optimize apply --model NAME --yes    back up, then switch the services and "
              "tweaks\n"
              "  optimize backups [--json]            the optimizer's backups\n"
              "  optimize restore|delete FILE --yes   undo a listed backup's run, or delete the "
              "backup\n",
     .help_order = 160},
};

}  // namespace

// The exported record joins the verb table with the tool's key, caption, button name and the
// navigation page it opens.
const headless::ToolModule kSystemOptimizerTool = {.key = "system-optimizer",
                                                   .caption = "System Optimizer",
                                                   .button = "btnSystemOptimizer",
                                                   .page = app::Navigation::kOptimize,
                                                   .verbs = kVerbs};

}  // namespace corvane::optimizer
