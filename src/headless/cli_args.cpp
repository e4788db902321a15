#include "headless/cli_args.h"

#include <algorithm>
#include <charconv>

#include "regclean/records.h"

namespace corvane::headless {
namespace {

struct CommandRule {
  const char* name;
  size_t min_operands;
  size_t max_operands;
  bool takes_sections;
};

constexpr CommandRule kCommands[] = {
    {"scan", 0, 0, true},
    {"repair", 0, 0, true},
    {"ignore", 1, 4, false},
    {"health", 0, 0, false},
    {"export-reg", 0, 0, false},
    {"backups", 1, 2, false},
    {"restore-points", 1, 2, false},
    {"tools", 0, 0, false},
    {"junk", 1, 1, false},
    {"startup", 1, 256, false},
    {"uninstall", 1, 2, false},
    {"memory", 1, 1, false},
    {"update", 1, 1, false},
    {"shred", 1, 100000, false},
};

// The subcommands of backups and restore-points with their operand counts
// (the subcommand included).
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
  error = "unknown " + args.command + " command \"" + args.operands[0] +
          (args.command == "junk" ? "\" (use scan or delete)"
                                  : "\" (use list, create, restore or remove)");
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
    error = "unknown ignore command \"" + sub + "\" (use list, add, remove or clear)";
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
         "  update check [--json]                the installed and offered versions (never "
         "installs)\n"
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
      error = "--sections wants section numbers 1-17 separated by commas, not \"" + text + "\"";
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
    } else if (a == "--sort" || a.rfind("--sort=", 0) == 0) {
      std::string column;
      if (!value_of("--sort", column) ||
          (column != "name" && column != "date" && column != "publisher")) {
        error = "--sort wants name, date or publisher";
        return false;
      }
      args.sort = column;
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
      error = "unknown option \"" + a + "\"";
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
    error = "unknown command \"" + args.command + "\"";
    return false;
  }
  if (args.command == "memory" && (args.operands.size() != 1 || (args.operands[0] != "status" &&
                                                                 args.operands[0] != "optimize"))) {
    error = "memory needs status or optimize";
    return false;
  }
  if (args.operands.size() < rule->min_operands || args.operands.size() > rule->max_operands) {
    error = args.command == "ignore"   ? "ignore needs list, add, remove or clear"
            : args.command == "junk"   ? "junk needs scan or delete"
            : args.command == "update" ? "update needs check"
            : args.command == "shred"  ? "shred needs the paths of the files and folders to shred"
            : rule->min_operands > 0   ? args.command + " needs list, create, restore or remove"
                                       : args.command + " takes no further arguments";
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
  if (args.level && args.command != "shred") {
    error = "--level only applies to shred";
    return false;
  }
  if (args.command == "ignore" && !CheckIgnoreOperands(args.operands, error)) return false;
  if (args.command == "update" && args.operands[0] != "check") {
    error = "unknown update command \"" + args.operands[0] + "\" (use check)";
    return false;
  }
  if ((args.command == "backups" || args.command == "restore-points" || args.command == "junk") &&
      !CheckSubcommand(args, error))
    return false;
  return true;
}

bool CommandWrites(const CliArgs& args) {
  if (args.command == "tools" || args.command == "health" || args.command == "export-reg" ||
      args.command == "update")
    return false;
  if (args.command == "shred") return true;
  const std::string& first = args.operands.empty() ? std::string() : args.operands[0];
  return first != "list" && first != "restore-list" && first != "status";
}

}  // namespace corvane::headless
