/*
 * Provides the helpers shared by commands that change a machine: the --yes gate, parsing of
 * 1-based row numbers, and saving the machine's registry with a worded cause when saving fails.
 */
#include <charconv>

#include "changes/outcome_text.h"
#include "headless/cli_commands.h"
#include "headless/shown_text.h"

namespace corvane::headless {

// The message names the command and its subcommand, for example "startup disable changes this
// machine".
bool NeedsYes(const CliArgs& args, CliIo& io) {
  if (args.yes) return true;
  io.err << "corvane-cli: " << args.command << " " << args.operands[0]
         << " changes this machine; add --yes to go ahead\n";
  return false;
}

bool ParseRowNumbers(const CliArgs& args, size_t first, size_t count, std::vector<size_t>& rows,
                     CliIo& io) {
  // Only operands from index `first` on are row numbers, so an empty tail is reported as missing
  // rows.
  if (args.operands.size() <= first) {
    io.err << "corvane-cli: " << args.command << " " << args.operands[0]
           << " needs the numbers of the rows\n";
    return false;
  }
  for (size_t i = first; i < args.operands.size(); ++i) {
    const std::string& text = args.operands[i];
    size_t n = 0;
    // from_chars accepts only unsigned digits filling the whole text. With count 5, "3" appends 2,
    // while "0", "6", "-1" and "3x" are refused. Numbers appended before a bad operand stay in
    // rows, and duplicates are kept.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < 1 || n > count) {
      io.err << "corvane-cli: " << QuotedName(text) << " is not a row of the list (1-" << count
             << ")\n";
      return false;
    }
    rows.push_back(n - 1);
  }
  return true;
}

// The handle's own failure text is preferred. The status code's wording is used only when that
// text is empty.
std::string SaveFailedText(MachineHandle& handle, const platform::Status& saved) {
  std::string why = handle.SaveFailureText();
  if (why.empty()) why = changes::ErrorText(saved);
  return "the machine's registry could not be saved: " + why;
}

bool SaveMachine(MachineHandle& handle, CliIo& io) {
  if (auto saved = handle.Save(); !saved.ok()) {
    io.err << "corvane-cli: " << SaveFailedText(handle, saved) << "\n";
    return false;
  }
  return true;
}

}  // namespace corvane::headless
