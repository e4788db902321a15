#include "headless/cli_args.h"

#include <algorithm>
#include <charconv>

#include "headless/shown_text.h"
#include "headless/tool_module.h"
#include "regclean/records.h"

namespace corvane::headless {
namespace {

// Commands that take this many operands or more take a list of rows.
constexpr size_t kLongList = 256;

// "unknown <verb> command" unless the subcommand is one of the verb's and
// has its count of operands.
bool CheckSubcommand(const CliArgs& args, const CliVerb& verb, std::string& error) {
  for (const CliSubcommand& rule : verb.subcommands) {
    if (args.operands[0] != rule.name) continue;
    if (args.operands.size() != rule.operands) {
      error = rule.usage;
      return false;
    }
    return true;
  }
  // "(use a, b or c)" from the verb's subcommands.
  std::string choices;
  const size_t n = verb.subcommands.size();
  for (size_t i = 0; i < n; ++i)
    choices += (i == 0 ? "" : i + 1 == n ? " or " : ", ") + std::string(verb.subcommands[i].name);
  error = "unknown " + args.command + " command " + QuotedName(args.operands[0]) + " (use " +
          choices + ")";
  return false;
}

}  // namespace

const char* CliUsage() {
  static const std::string usage = [] {
    std::vector<const CliVerb*> verbs = AllVerbs();
    std::stable_sort(verbs.begin(), verbs.end(), [](const CliVerb* a, const CliVerb* b) {
      return a->help_order < b->help_order;
    });
    std::string text =
        "usage: corvane-cli [--machine DIR | --wine-prefix DIR] COMMAND [options]\n"
        "commands:\n";
    for (const CliVerb* verb : verbs) text += verb->usage;
    text +=
        "  schedule list|add|remove ...         scheduled scans ('schedule' alone for help)\n"
        "options:\n"
        "  --machine DIR   work on a simulated machine folder instead of this PC\n"
        "  --wine-prefix DIR  read a Wine prefix's registry without starting Wine (read-only)\n"
        "  --sections      section numbers 1-17 (default: the saved scan selection)\n"
        "  --json          print one JSON object\n"
        "  --locations     junk: folders separated by \";\" (default: every fixed drive)\n"
        "  --types         junk: file masks separated by \",\" (default: all 44 patterns)\n"
        "  --model         optimize: windows-default, office, notebook, home, internet-cafe,\n"
        "                  campus or customization\n"
        "  --items         privacy: evidence item names separated by \",\" (default: the saved\n"
        "                  selection)\n"
        "  --level         shred: quick (1 pass, the default), safe (3) or thorough (7)\n"
        "  --yes           agree to a restore, removal or deletion\n"
        "exit status: 0 done, 1 some problems could not be repaired or a restore is\n"
        "incomplete, 2 error\n";
    return text;
  }();
  return usage.c_str();
}

std::vector<std::string_view> CliCommandNames() {
  std::vector<std::string_view> names;
  for (const CliVerb* verb : AllVerbs()) names.push_back(verb->name);
  return names;
}

bool ParseSectionList(const std::string& text, std::vector<int>& sections, std::string& error) {
  sections.clear();
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    const std::string item = text.substr(start, comma - start);
    int n = 0;
    auto [ptr, ec] = std::from_chars(item.data(), item.data() + item.size(), n);
    if (item.empty() || ec != std::errc() || ptr != item.data() + item.size() || n < 1 ||
        n > regclean::kSectionCount) {
      error = "--sections wants section numbers 1-17 separated by commas, not " + QuotedName(text);
      return false;
    }
    if (std::find(sections.begin(), sections.end(), n) == sections.end()) sections.push_back(n);
    start = comma + 1;
  }
  return true;
}

bool ParseCliArgs(const std::vector<std::string>& argv, CliArgs& args, std::string& error) {
  args = CliArgs{};
  for (size_t i = 0; i < argv.size(); ++i) {
    const std::string& a = argv[i];
    auto value_of = [&](const std::string& option, std::string& value) {
      if (a.size() > option.size() && a.compare(0, option.size() + 1, option + "=") == 0) {
        value = a.substr(option.size() + 1);
        return true;
      }
      if (i + 1 >= argv.size()) return false;
      value = argv[++i];
      return true;
    };
    if (a == "--help" || a == "-h") {
      args.help = true;
    } else if (a == "--json") {
      args.json = true;
    } else if (a == "--yes") {
      args.yes = true;
    } else if (a == "--machine" || a.rfind("--machine=", 0) == 0) {
      std::string dir;
      if (!value_of("--machine", dir) || dir.empty()) {
        error = "--machine needs a folder";
        return false;
      }
      args.machine_dir = dir;
    } else if (a == "--wine-prefix" || a.rfind("--wine-prefix=", 0) == 0) {
      std::string dir;
      if (!value_of("--wine-prefix", dir) || dir.empty()) {
        error = "--wine-prefix needs a folder";
        return false;
      }
      args.wine_prefix = dir;
    } else if (a == "--sections" || a.rfind("--sections=", 0) == 0) {
      std::string list;
      std::vector<int> sections;
      if (!value_of("--sections", list)) {
        error = "--sections needs a list of section numbers";
        return false;
      }
      if (!ParseSectionList(list, sections, error)) return false;
      args.sections = sections;
    } else if (a == "--locations" || a.rfind("--locations=", 0) == 0 || a == "--types" ||
               a.rfind("--types=", 0) == 0) {
      const bool is_locations = a.rfind("--locations", 0) == 0;
      const std::string option = is_locations ? "--locations" : "--types";
      std::string value;
      if (!value_of(option, value)) {
        error = option + (is_locations ? " needs a list of folders" : " needs a list of masks");
        return false;
      }
      (is_locations ? args.locations : args.types) = value;
    } else if (a == "--items" || a.rfind("--items=", 0) == 0) {
      std::string list;
      if (!value_of("--items", list) || list.empty()) {
        error = "--items needs evidence item names separated by commas";
        return false;
      }
      std::vector<std::string> names;
      size_t start = 0;
      while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        names.push_back(list.substr(start, comma - start));
        start = comma + 1;
      }
      args.items = names;
    } else if (a == "--sort" || a.rfind("--sort=", 0) == 0) {
      std::string column;
      if (!value_of("--sort", column) ||
          (column != "name" && column != "date" && column != "publisher")) {
        error = "--sort wants name, date or publisher";
        return false;
      }
      args.sort = column;
    } else if (a == "--model" || a.rfind("--model=", 0) == 0) {
      std::string model;
      if (!value_of("--model", model) || model.empty()) {
        error = "--model needs a model's name";
        return false;
      }
      args.model = model;
    } else if (a == "--level" || a.rfind("--level=", 0) == 0) {
      std::string level;
      if (!value_of("--level", level) ||
          (level != "quick" && level != "safe" && level != "thorough")) {
        error = "--level wants quick, safe or thorough";
        return false;
      }
      args.level = level;
    } else if (a == "--desc") {
      args.descending = true;
    } else if (a == "--updates") {
      args.windows_updates = true;
    } else if (a.size() > 1 && a[0] == '-' &&
               !(FindVerb(args.command) && FindVerb(args.command)->dash_operands)) {
      error = "unknown option " + QuotedName(a);
      return false;
    } else if (args.command.empty()) {
      args.command = a;
    } else {
      args.operands.push_back(a);
    }
  }
  if (args.help) return true;
  if (args.machine_dir && args.wine_prefix) {
    error = "--machine and --wine-prefix name two machines; give one";
    return false;
  }
  if (args.command.empty()) {
    error = "no command given";
    return false;
  }
  const CliVerb* rule = FindVerb(args.command);
  if (!rule) {
    error = "unknown command " + QuotedName(args.command);
    return false;
  }
  if (rule->early && !rule->early(args, error)) return false;
  // A list of rows (or errors, or paths) longer than one run takes.
  if (args.operands.size() > rule->max_operands && rule->max_operands >= kLongList) {
    const bool by_sub = rule->first_is_subcommand;
    const std::string what = " " + std::string(rule->list_of);
    const std::string& sub = args.operands[0];
    const bool plain = sub.size() <= 20 &&
                       sub.find_first_not_of("abcdefghijklmnopqrstuvwxyz-") == std::string::npos;
    error = (by_sub ? args.command + " " + (plain ? sub : QuotedName(sub)) : args.command) +
            " takes at most " + std::to_string(rule->max_operands - (by_sub ? 1 : 0)) + what +
            " at a time (" + std::to_string(args.operands.size() - (by_sub ? 1 : 0)) +
            " given); give the rest in another run";
    return false;
  }
  if (args.operands.size() < rule->min_operands || args.operands.size() > rule->max_operands) {
    error = !rule->needs.empty() ? std::string(rule->needs)
                                 : args.command + " takes no further arguments";
    return false;
  }
  const auto takes = [&](unsigned option) { return (rule->options & option) != 0; };
  if (args.sections && !takes(kOptionSections)) {
    error = "--sections only applies to scan and repair";
    return false;
  }
  if ((args.locations || args.types) && !takes(kOptionJunkFilters)) {
    error = "--locations and --types only apply to junk";
    return false;
  }
  if ((args.sort || args.descending || args.windows_updates) && !takes(kOptionUninstallList)) {
    error = "--sort, --desc and --updates only apply to uninstall";
    return false;
  }
  if (args.model && !takes(kOptionModel)) {
    error = "--model only applies to optimize";
    return false;
  }
  if (args.items && !takes(kOptionItems)) {
    error = "--items only applies to privacy";
    return false;
  }
  if (args.level && !takes(kOptionLevel)) {
    error = "--level only applies to shred";
    return false;
  }
  if (!rule->subcommands.empty() && !CheckSubcommand(args, *rule, error)) return false;
  if (rule->check && !rule->check(args, error)) return false;
  return true;
}

}  // namespace corvane::headless
