/*
 * Registers the Tweak Memory tool: a single "memory" verb for the headless command line, plus the
 * key, caption, button and navigation page the GUI uses. The verb takes exactly one operand, which
 * CheckMemoryOperands accepts only as status or optimize.
 */
#include "memory/tool.h"

#include "app/navigation.h"
#include "headless/cli_commands.h"

namespace corvane::memory {
namespace {

using headless::CommandEffect;

// Fails with the error text for any operand count other than one, or for any other word.
bool CheckMemoryOperands(const headless::CliArgs& args, std::string& error) {
  if (args.operands.size() == 1 && (args.operands[0] == "status" || args.operands[0] == "optimize"))
    return true;
  error = "memory needs status or optimize";
  return false;
}

constexpr headless::CliVerb kVerbs[] = {
    {.name = "memory",
     .run = headless::RunMemory,
     .effect =
         [](const std::vector<std::string>& ops) {
           // Only "status" counts as a read; any other operand is classed as a write.
           return headless::FirstOperand(ops) == "status" ? CommandEffect::Reads
                                                          : CommandEffect::Writes;
         },
     .min_operands = 1,
     .max_operands = 1,
     .early = CheckMemoryOperands,
     .usage = "  memory status [--json]               CPU use and memory figures\n"
              "  memory optimize --yes                trim the working set of every process\n",
     .help_order = 120},
};

}  // namespace

// The tool is shown on the Optimize navigation page behind the btnTweakMemory button.
const headless::ToolModule kMemoryOptimizerTool = {.key = "memory-optimizer",
                                                   .caption = "Tweak Memory",
                                                   .button = "btnTweakMemory",
                                                   .page = app::Navigation::kOptimize,
                                                   .verbs = kVerbs};

}  // namespace corvane::memory
