#include "backup/tool.h"

#include "app/navigation.h"
#include "headless/cli_commands.h"

namespace corvane::backup {
namespace {

using headless::CommandEffect;
using headless::FirstOperand;

constexpr headless::CliSubcommand kBackupsSubcommands[] = {
    {"list", 1, "backups list takes no further arguments"},
    {"create", 1, "backups create takes no further arguments"},
    {"restore", 2, "backups restore needs the backup's file name"},
    {"remove", 2, "backups remove needs the backup's file name"},
};

constexpr headless::CliSubcommand kRestorePointSubcommands[] = {
    {"list", 1, "restore-points list takes no further arguments"},
    {"create", 2, "restore-points create needs a name"},
    {"restore", 2, "restore-points restore needs a sequence number"},
    {"remove", 2, "restore-points remove needs a sequence number"},
};

constexpr headless::CliVerb kBackupVerbs[] = {
    {.name = "backups",
     .run = headless::RunBackups,
     .effect =
         [](const std::vector<std::string>& ops) {
           const std::string_view sub = FirstOperand(ops);
           return sub == "list"      ? CommandEffect::Reads
                  : sub == "restore" ? CommandEffect::ChangesMachine
                                     : CommandEffect::Writes;
         },
     .min_operands = 1,
     .max_operands = 2,
     .needs = "backups needs list, create, restore or remove",
     .subcommands = kBackupsSubcommands,
     .usage = "  backups list [--json]                the registry backups (repair and full)\n"
              "  backups create                       make a full registry backup\n"
              "  backups restore FILE --yes           import a listed backup and check it\n"
              "  backups remove FILE --yes            delete a listed backup file\n",
     .help_order = 60},
    {.name = "export-reg",
     .run = headless::RunExportReg,
     .effect = [](const std::vector<std::string>&) { return CommandEffect::Reads; },
     .usage = "  export-reg                           print the whole registry as .reg text\n",
     .help_order = 50},
};

constexpr headless::CliVerb kRestorePointVerbs[] = {
    {.name = "restore-points",
     .run = headless::RunRestorePoints,
     .effect =
         [](const std::vector<std::string>& ops) {
           return FirstOperand(ops) == "list" ? CommandEffect::Reads
                                              : CommandEffect::ChangesMachine;
         },
     .min_operands = 1,
     .max_operands = 2,
     .needs = "restore-points needs list, create, restore or remove",
     .subcommands = kRestorePointSubcommands,
     .usage = "  restore-points list [--json]         Windows System Restore points\n"
              "  restore-points create NAME           make a restore point\n"
              "  restore-points restore SEQ --yes     return Windows to a point (reboot "
              "needed)\n"
              "  restore-points remove SEQ --yes      remove a restore point\n",
     .help_order = 70},
};

}  // namespace

const headless::ToolModule kRegistryBackupTool = {.key = "registry-backup",
                                                  .caption = "Backup",
                                                  .button = "btnBackup",
                                                  .page = app::Navigation::kBackup,
                                                  .verbs = kBackupVerbs};

const headless::ToolModule kRestorePointsTool = {
    .key = "restore-points",
    .caption = "Restore Point",
    .button = "btnRestorePoint",
    .page = app::Navigation::kBackup,
    .needs = headless::ToolNeed::NtFamily,
    .refusal = "System Restore Point for Windows 2000 and XP!",
    .verbs = kRestorePointVerbs};

}  // namespace corvane::backup
