/*
 * Registers the Evidence Cleaner tool for the command line. kEvidenceCleanerTool ties the module's
 * key, caption, button and navigation page to two verbs, privacy and shred, which hand their work
 * to headless::RunPrivacy and headless::RunShred. Each verb declares its operand counts, options
 * and usage text, along with an effect function that classifies a given operand list as reading or
 * changing the machine. CheckPrivacyOperands adds the privacy verb's shape rules beyond the plain
 * counts.
 */
#include "privacy/tool.h"

#include "app/navigation.h"
#include "headless/cli_commands.h"
#include "headless/shown_text.h"

namespace corvane::privacy {
namespace {

using headless::CliArgs;
using headless::CommandEffect;
using headless::FirstOperand;

// privacy scan | clean | exclude list | add ITEM LOCATION [NAME DATA] | remove N
bool CheckPrivacyOperands(const CliArgs& args, std::string& error) {
  const std::vector<std::string>& ops = args.operands;
  // ops[0] is read without a check, so at least one operand is expected, as the verb's
  // min_operands of 1 asks.
  const std::string& sub = ops[0];
  if (sub == "scan" || sub == "clean") {
    if (ops.size() == 1) return true;
    error = "privacy " + sub + " takes no further arguments";
    return false;
  }
  if (sub != "exclude") {
    error =
        "unknown privacy command " + headless::QuotedName(sub) + " (use scan, clean or exclude)";
    return false;
  }
  const std::string what = ops.size() > 1 ? ops[1] : std::string();
  // The accepted shapes are "exclude list" (2 operands), "exclude remove N" (3), and "exclude add
  // ITEM LOCATION" (4) or that with a value name and value data (6); "exclude add A B C" (5) is
  // rejected.
  const bool fits = (what == "list" && ops.size() == 2) || (what == "remove" && ops.size() == 3) ||
                    (what == "add" && (ops.size() == 4 || ops.size() == 6));
  if (!fits) {
    error = "privacy exclude needs list, add ITEM LOCATION [VALUENAME VALUEDATA] or remove N";
    return false;
  }
  return true;
}

constexpr headless::CliVerb kVerbs[] = {
    {.name = "privacy",
     .run = headless::RunPrivacy,
     // The scan and the exclusion list's listing read; a clean and an edit of
     // the exclusion list count as changes of this machine.
     .effect =
         [](const std::vector<std::string>& ops) {
           const std::string_view sub = FirstOperand(ops);
           // Examples: "scan" and "exclude list" read, while "clean" and "exclude add …" or
           // "exclude remove N" change the machine; a bare "exclude" counts as a read.
           const bool lists = sub == "exclude" && ops.size() > 1 && ops[1] == "list";
           return sub == "clean" || (sub == "exclude" && ops.size() > 1 && !lists)
                      ? CommandEffect::ChangesMachine
                      : CommandEffect::Reads;
         },
     .min_operands = 1,
     .max_operands = 6,
     .needs = "privacy needs scan, clean or exclude",
     .options = headless::kOptionItems,
     .check = CheckPrivacyOperands,
     .usage = "  privacy scan [--items NAME,..] [--json]\n"
              "                                       list the evidences of the ticked items\n"
              "  privacy clean --yes [--items NAME,..] [--json]\n"
              "                                       remove them (registry backed up first)\n"
              "  privacy exclude list [--json]        the evidence exclusion list\n"
              "  privacy exclude add ITEM LOCATION [VALUENAME VALUEDATA]\n"
              "  privacy exclude remove N             remove entry N of 'privacy exclude list'\n",
     .help_order = 200},
    {.name = "shred",
     .run = headless::RunShred,
     .effect = [](const std::vector<std::string>&) { return CommandEffect::ChangesMachine; },
     .min_operands = 1,
     .max_operands = 100000,
     .needs = "shred needs the paths of the files and folders to shred",
     .options = headless::kOptionLevel,
     .list_of = "paths",
     .first_is_subcommand = false,
     .usage = "  shred [--level quick|safe|thorough] PATH.. --yes\n"
              "                                       overwrite, rename and delete files and "
              "folders for good\n",
     .help_order = 210},
};

}  // namespace

const headless::ToolModule kEvidenceCleanerTool = {.key = "evidence-cleaner",
                                                   .caption = "Evidence Cleaner",
                                                   .button = "btnClearHistory",
                                                   .page = app::Navigation::kScan,
                                                   .verbs = kVerbs};

}  // namespace corvane::privacy
