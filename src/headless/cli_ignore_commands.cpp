/*
 * Implements the "ignore" command, which lists, adds, removes or clears entries of the ignore list
 * file kept beside the program. It also implements "health", which reads the scan result file.
 * ExcludePageModel loads the file; each of its rows points at a line that ParseIgnoreLine splits
 * into category, key path and value name. Because list and remove both number rows from one in the
 * model's order, a number shown by "ignore list" selects the same entry in "ignore remove".
 */
#include <charconv>

#include "app/program_files.h"
#include "app/shared_functions.h"
#include "formats/ini_file.h"
#include "headless/cli_commands.h"
#include "headless/json_writer.h"
#include "headless/shown_text.h"
#include "platform/ini_files.h"
#include "regclean/ignore_list.h"
#include "regclean/scan_result.h"
#include "regclean/sections.h"

namespace corvane::headless {
namespace {

int ListIgnored(const CliArgs& args, platform::Machine& m, const std::string& file, CliIo& io) {
  regclean::ExcludePageModel page;
  page.Load(m.files, file);
  if (args.json) {
    JsonWriter json;
    json.BeginObject().Key("entries").BeginArray();
    for (const auto& row : page.rows()) {
      // row.line indexes page.lines(), so rows can skip lines that are not entries.
      const auto e = regclean::ParseIgnoreLine(page.lines()[row.line]);
      json.BeginObject()
          .Key("Category")
          .String(e.category)
          .Key("KeyPath")
          .String(e.key_path)
          .Key("ValueName")
          .String(e.value_name)
          .EndObject();
    }
    json.EndArray().EndObject();
    io.out << json.text() << "\n";
    return kExitOk;
  }
  if (page.rows().empty()) io.out << "The ignore list is empty.\n";
  int n = 0;
  for (const auto& row : page.rows()) {
    const auto e = regclean::ParseIgnoreLine(page.lines()[row.line]);
    io.out << ++n << ". " << ShownText(e.category) << " | " << ShownText(e.key_path) << " | "
           << ShownText(e.value_name) << "\n";
  }
  return kExitOk;
}

}  // namespace

int RunIgnore(const CliArgs& args, MachineHandle& handle, CliIo& io) {
  platform::Machine& m = handle.machine();
  const std::string file = app::BesideProgram(m.system, app::kIgnoreListFile);
  const std::string& sub = args.operands[0];

  // Every subcommand other than list, add and remove is handled as clear.
  if (sub == "list") return ListIgnored(args, m, file, io);

  if (sub == "add") {
    const std::string& category = args.operands[1];
    // Only the category is checked against the section captions. The key path and value name are
    // appended as given.
    if (!regclean::SectionByCaption(category)) {
      io.err << "corvane-cli: " << QuotedName(category)
             << " is not a section caption (for example \"Application Paths\")\n";
      return kExitError;
    }
    if (!regclean::AppendIgnoreEntry(m.files, file, category, args.operands[2], args.operands[3])) {
      io.err << "corvane-cli: the entry could not be added to " << file << "\n";
      return kExitError;
    }
    io.out << "Added.\n";
    return kExitOk;
  }

  // The page is loaded here only for remove and clear; add writes through AppendIgnoreEntry
  // without it.
  regclean::ExcludePageModel page;
  page.Load(m.files, file);
  if (sub == "remove") {
    const std::string& text = args.operands[1];
    int n = 0;
    // The entry number is 1-based: "2" with three entries removes row index 1. Signs, trailing
    // text and numbers outside 1..rows are refused.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || ptr != text.data() + text.size() || n < 1 ||
        n > static_cast<int>(page.rows().size())) {
      io.err << "corvane-cli: there is no entry " << QuotedName(text) << " (see 'ignore list')\n";
      return kExitError;
    }
    if (!page.RemoveRow(m.files, file, n - 1)) {
      io.err << "corvane-cli: " << file << " could not be rewritten; nothing was removed\n";
      return kExitError;
    }
    io.out << "Removed.\n";
    return kExitOk;
  }

  // clear
  if (!m.files.Exists(file)) {
    io.out << "The ignore list is empty.\n";
    return kExitOk;
  }
  if (!page.ClearAll(m.files, file)) {
    io.err << "corvane-cli: " << file << " could not be deleted\n";
    return kExitError;
  }
  io.out << "Cleared.\n";
  return kExitOk;
}

int RunHealth(const CliArgs& args, MachineHandle& handle, CliIo& io) {
  platform::Machine& m = handle.machine();
  const auto result =
      platform::LoadIniFile(m.files, app::BesideProgram(m.system, app::kScanResultFile));
  // The rating and its stars come from the result file as loaded, even when no scan time is
  // recorded.
  const double health = regclean::HealthRating(result);
  const auto display = regclean::HealthDisplayFor(health);
  const bool scanned = result.ValueExists("Scan Time", "Last Scan");
  const auto now = m.clock.Now();
  // The current time is the fallback value, but last_scan is only printed when a "Last Scan" value
  // exists.
  const auto last_scan = result.ReadDateTime("Scan Time", "Last Scan", now);
  long long open_faults = 0;
  for (const auto& key : result.Keys("Scan"))
    open_faults += result.ReadInteger("Scan", key, 0) - result.ReadInteger("Clean", key, 0);

  if (args.json) {
    JsonWriter json;
    json.BeginObject().Key("health").Number(health).Key("stars").Number(int64_t{display.stars});
    json.Key("last_scan");
    scanned ? json.String(last_scan.ToIsoText()) : json.Null();
    json.Key("open_faults").Number(static_cast<int64_t>(open_faults));
    json.Key("recently_cleaned").Bool(regclean::IsRecentlyCleaned(result, now));
    json.EndObject();
    io.out << json.text() << "\n";
    return kExitOk;
  }
  // An empty label means the rating has no display, so the text says "unknown" without stars.
  if (display.label.empty())
    io.out << "Health: unknown\n";
  else
    io.out << "Health: " << display.label << " (" << display.stars << " of 5 stars)\n";
  if (scanned)
    io.out << "Last scan: " << last_scan.ToIsoText() << " (" << app::TimeAgoText(last_scan, now)
           << ")\n";
  else
    io.out << "Last scan: never\n";
  io.out << "Faults were found last time: " << open_faults << "\n";
  return kExitOk;
}

}  // namespace corvane::headless
