#include "headless/cli_args.h"

#include <algorithm>
#include <charconv>

#include "headless/shown_text.h"
#include "regclean/records.h"

namespace corvane::headless {
namespace {

// Commands that take this many operands or more take a list of rows.
constexpr size_t kLongList = 256;

struct CommandRule {
  const char* name;
  size_t min_operands;
  size_t max_operands;
  bool takes_sections;
  const char* needs = nullptr;  // what to say when the operands do not fit
};

constexpr CommandRule kCommands[] = {
    {"scan", 0, 0, true},
    {"repair", 0, 0, true},
    {"ignore", 1, 4, false, "ignore needs list, add, remove or clear"},
    {"health", 0, 0, false},
    {"export-reg", 0, 0, false},
    {"backups", 1, 2, false, "backups needs list, create, restore or remove"},
    {"restore-points", 1, 2, false, "restore-points needs list, create, restore or remove"},
    {"tools", 0, 0, false},
    {"junk", 1, 1, false, "junk needs scan or delete"},
    {"startup", 1, 256, false,
     "startup needs list, restore-list, disable, enable, remove or restore"},
    {"uninstall", 1, 2, false, "uninstall needs list, run or remove"},
    {"memory", 1, 1, false},
    {"optimize", 1, 2, false, "optimize needs models, plan, apply, backups, restore or delete"},
    {"update", 1, 1, false, "update needs check"},
    {"browser-repair", 1, 256, false, "browser-repair needs list or run"},
    {"error-fix", 1, 256, false, "error-fix needs list or run"},
    {"ie-plugins", 1, 256, false,
     "ie-plugins needs list, remove, backups, restore or delete-backup"},
    {"activex", 1, 256, false, "activex needs list, lock or unlock"},
    {"register-activex", 1, 1, false, "register-activex needs list or run"},
    {"privacy", 1, 6, false, "privacy needs scan, clean or exclude"},
    {"shred", 1, 100000, false, "shred needs the paths of the files and folders to shred"},
};

// The subcommands of the commands that check theirs here, with their operand
// counts (the subcommand included).
struct SubcommandRule {
  const char* command;
  const char* sub;
  size_t operands;
  const char* usage;
};
constexpr SubcommandRule kSubcommands[] = {
    {"backups", "list", 1, "backups list takes no further arguments"},
    {"backups", "create", 1, "backups create takes no further arguments"},
    {"backups", "restore", 2, "backups restore needs the backup's file name"},
    {"backups", "remove", 2, "backups remove needs the backup's file name"},
    {"restore-points", "list", 1, "restore-points list takes no further arguments"},
    {"restore-points", "create", 2, "restore-points create needs a name"},
    {"restore-points", "restore", 2, "restore-points restore needs a sequence number"},
    {"restore-points", "remove", 2, "restore-points remove needs a sequence number"},
    {"junk", "scan", 1, "junk scan takes no further arguments"},
    {"junk", "delete", 1, "junk delete takes no further arguments"},
    {"optimize", "models", 1, "optimize models takes no further arguments"},
    {"optimize", "plan", 1, "optimize plan takes no further arguments (the model goes in --model)"},
    {"optimize", "apply", 1,
     "optimize apply takes no further arguments (the model goes in --model)"},
    {"optimize", "backups", 1, "optimize backups takes no further arguments"},
    {"optimize", "restore", 2, "optimize restore needs the backup's file name"},
    {"optimize", "delete", 2, "optimize delete needs the backup's file name"},
};

bool CheckSubcommand(const CliArgs& args, std::string& error) {
  for (const auto& rule : kSubcommands) {
    if (args.command != rule.command || args.operands[0] != rule.sub) continue;
    if (args.operands.size() != rule.operands) {
      error = rule.usage;
      return false;
    }
    return true;
  }
  // "(use a, b or c)" from the command's rows above.
  std::vector<std::string_view> subs;
  for (const auto& rule : kSubcommands)
    if (args.command == rule.command) subs.push_back(rule.sub);
  std::string choices;
  for (size_t i = 0; i < subs.size(); ++i)
    choices += (i == 0 ? "" : i + 1 == subs.size() ? " or " : ", ") + std::string(subs[i]);
  error = "unknown " + args.command + " command " + QuotedName(args.operands[0]) + " (use " +
          choices + ")";
  return false;
}

// Operand counts of the ignore subcommands, the subcommand included.
bool CheckIgnoreOperands(const std::vector<std::string>& ops, std::string& error) {
  const std::string& sub = ops[0];
  size_t want;
  if (sub == "list" || sub == "clear") {
    want = 1;
  } else if (sub == "remove") {
    want = 2;
  } else if (sub == "add") {
    want = 4;
  } else {
    error = "unknown ignore command " + QuotedName(sub) + " (use list, add, remove or clear)";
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

// privacy scan | clean | exclude list | add ITEM LOCATION [NAME DATA] | remove N
bool CheckPrivacyOperands(const std::vector<std::string>& ops, std::string& error) {
  const std::string& sub = ops[0];
  if (sub == "scan" || sub == "clean") {
    if (ops.size() == 1) return true;
    error = "privacy " + sub + " takes no further arguments";
    return false;
  }
  if (sub != "exclude") {
    error = "unknown privacy command " + QuotedName(sub) + " (use scan, clean or exclude)";
    return false;
  }
  const std::string what = ops.size() > 1 ? ops[1] : std::string();
  const bool fits = (what == "list" && ops.size() == 2) || (what == "remove" && ops.size() == 3) ||
                    (what == "add" && (ops.size() == 4 || ops.size() == 6));
  if (!fits) {
    error = "privacy exclude needs list, add ITEM LOCATION [VALUENAME VALUEDATA] or remove N";
    return false;
  }
  return true;
}

}  // namespace

const char* CliUsage() {
  return "usage: corvane-cli [--machine DIR | --wine-prefix DIR] COMMAND [options]\n"
         "commands:\n"
         "  scan [--sections N,N..] [--json]     list the registry problems found\n"
         "  repair [--sections N,N..] [--json]   scan, back up and repair every problem found\n"
         "  ignore list [--json]                 show the ignore list\n"
         "  ignore add CATEGORY KEYPATH VALUENAME\n"
         "  ignore remove N                      remove entry N of 'ignore list'\n"
         "  ignore clear                         empty the ignore list\n"
         "  health [--json]                      the registry's health from the last scan\n"
         "  export-reg                           print the whole registry as .reg text\n"
         "  backups list [--json]                the registry backups (repair and full)\n"
         "  backups create                       make a full registry backup\n"
         "  backups restore FILE --yes           import a listed backup and check it\n"
         "  backups remove FILE --yes            delete a listed backup file\n"
         "  restore-points list [--json]         Windows System Restore points\n"
         "  restore-points create NAME           make a restore point\n"
         "  restore-points restore SEQ --yes     return Windows to a point (reboot needed)\n"
         "  restore-points remove SEQ --yes      remove a restore point\n"
         "  tools [--json]                       the suite's tools and the commands of each\n"
         "  junk scan [--locations L] [--types T] [--json]\n"
         "                                       list the junk files on the fixed drives\n"
         "  junk delete [--locations L] [--types T] --yes\n"
         "                                       move the junk files found to the Recycle Bin\n"
         "  startup list|restore-list [--json]   the startup entries, the removed ones\n"
         "  startup disable|enable|remove N.. --yes  act on rows N of 'startup list'\n"
         "  startup restore N.. --yes            put back rows N of 'startup restore-list'\n"
         "  uninstall list [--json] [--sort name|date|publisher] [--desc] [--updates]\n"
         "                                       installed programs (--updates: Windows updates "
         "too)\n"
         "  uninstall run N --yes                start the uninstaller of program N of the list\n"
         "  uninstall remove N --yes             back up and delete program N's registration\n"
         "  memory status [--json]               CPU use and memory figures\n"
         "  memory optimize --yes                trim the working set of every process\n"
         "  ie-plugins list|backups [--json]    Internet Explorer add-ons, their backups\n"
         "  ie-plugins remove N.. --yes         back up and remove add-ons N of the list\n"
         "  ie-plugins restore|delete-backup N --yes  import or delete backup N\n"
         "  activex list [--json]               known malignant ActiveX controls (kill bits)\n"
         "  activex lock|unlock N.. --yes       set or clear the kill bit of rows N\n"
         "  register-activex list [--json]      the system folder's .dll and .ocx files\n"
         "  register-activex run --yes          register them again (this PC only)\n"
         "  optimize models [--json]             the optimisation models\n"
         "  optimize plan --model NAME [--json]  what a model would change, and the values now\n"
         "  optimize apply --model NAME --yes    back up, then switch the services and tweaks\n"
         "  optimize backups [--json]            the optimizer's backups\n"
         "  optimize restore|delete FILE --yes   undo a listed backup's run, or delete the backup\n"
         "  update check [--json]                the installed and offered versions (never "
         "installs)\n"
         "  browser-repair list [--json]         the Browser Repair tool's repairs\n"
         "  browser-repair run N.. --yes         back up and run repairs N of the list\n"
         "  error-fix list [--json]              the errors errorlist.txt can fix\n"
         "  error-fix run TITLE.. --yes          back up and apply the fixes of the errors named\n"
         "                                       (by title or number of the list)\n"
         "  privacy scan [--items NAME,..] [--json]\n"
         "                                       list the evidences of the ticked items\n"
         "  privacy clean --yes [--items NAME,..] [--json]\n"
         "                                       remove them (registry backed up first)\n"
         "  privacy exclude list [--json]        the evidence exclusion list\n"
         "  privacy exclude add ITEM LOCATION [VALUENAME VALUEDATA]\n"
         "  privacy exclude remove N             remove entry N of 'privacy exclude list'\n"
         "  shred [--level quick|safe|thorough] PATH.. --yes\n"
         "                                       overwrite, rename and delete files and folders "
         "for good\n"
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
}

std::vector<std::string_view> CliCommandNames() {
  std::vector<std::string_view> names;
  for (const auto& rule : kCommands) names.push_back(rule.name);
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
    } else if (a.size() > 1 && a[0] == '-' && args.command != "ignore") {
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
  const CommandRule* rule = nullptr;
  for (const auto& r : kCommands)
    if (args.command == r.name) rule = &r;
  if (!rule) {
    error = "unknown command " + QuotedName(args.command);
    return false;
  }
  if (args.command == "memory" && (args.operands.size() != 1 || (args.operands[0] != "status" &&
                                                                 args.operands[0] != "optimize"))) {
    error = "memory needs status or optimize";
    return false;
  }
  // A list of rows (or errors, or paths) longer than one run takes.
  if (args.operands.size() > rule->max_operands && rule->max_operands >= kLongList) {
    const bool shred = args.command == "shred";
    const std::string what = shred                         ? " paths"
                             : args.command == "error-fix" ? " errors"
                                                           : " row numbers";
    const std::string& sub = args.operands[0];
    const bool plain = sub.size() <= 20 &&
                       sub.find_first_not_of("abcdefghijklmnopqrstuvwxyz-") == std::string::npos;
    error = (shred ? args.command : args.command + " " + (plain ? sub : QuotedName(sub))) +
            " takes at most " + std::to_string(rule->max_operands - (shred ? 0 : 1)) + what +
            " at a time (" + std::to_string(args.operands.size() - (shred ? 0 : 1)) +
            " given); give the rest in another run";
    return false;
  }
  if (args.operands.size() < rule->min_operands || args.operands.size() > rule->max_operands) {
    error = rule->needs ? rule->needs : args.command + " takes no further arguments";
    return false;
  }
  if (args.sections && !rule->takes_sections) {
    error = "--sections only applies to scan and repair";
    return false;
  }
  if ((args.locations || args.types) && args.command != "junk") {
    error = "--locations and --types only apply to junk";
    return false;
  }
  if ((args.sort || args.descending || args.windows_updates) && args.command != "uninstall") {
    error = "--sort, --desc and --updates only apply to uninstall";
    return false;
  }
  if (args.model && args.command != "optimize") {
    error = "--model only applies to optimize";
    return false;
  }
  if (args.items && args.command != "privacy") {
    error = "--items only applies to privacy";
    return false;
  }
  if (args.level && args.command != "shred") {
    error = "--level only applies to shred";
    return false;
  }
  if (args.command == "ignore" && !CheckIgnoreOperands(args.operands, error)) return false;
  if (args.command == "privacy" && !CheckPrivacyOperands(args.operands, error)) return false;
  if (args.command == "update" && args.operands[0] != "check") {
    error = "unknown update command " + QuotedName(args.operands[0]) + " (use check)";
    return false;
  }
  if ((args.command == "backups" || args.command == "restore-points" || args.command == "junk" ||
       args.command == "optimize") &&
      !CheckSubcommand(args, error))
    return false;
  if (args.command == "optimize" && !args.model &&
      (args.operands[0] == "plan" || args.operands[0] == "apply")) {
    error = "optimize " + args.operands[0] + " needs --model NAME";
    return false;
  }
  return true;
}

bool CommandOnlyReads(const CliArgs& args) {
  const std::string& first = args.operands.empty() ? std::string() : args.operands[0];
  return !CommandWrites(args) || args.command == "scan" ||
         (args.command == "junk" && first == "scan");
}

bool CommandWrites(const CliArgs& args) {
  if (args.command == "tools" || args.command == "health" || args.command == "export-reg" ||
      args.command == "update")
    return false;
  if (args.command == "shred") return true;
  const std::string& first = args.operands.empty() ? std::string() : args.operands[0];
  if (args.command == "optimize")
    return first == "apply" || first == "restore" || first == "delete";
  if (args.command == "privacy")
    return first == "clean" ||
           (first == "exclude" && args.operands.size() > 1 && args.operands[1] != "list");
  return first != "list" && first != "restore-list" && first != "status" && first != "backups";
}

}  // namespace corvane::headless
