/*
 * Carries out scan, repair and the registry export. Scan and repair both build a ScanDriver over
 * the machine and its excluded list. They select sections from --sections or from the saved
 * selection without saving it back, then scan with a progress line that names each section. Repair
 * hands the driver's contents, outcomes and checks to a RepairPipeline and runs the repair flow,
 * with hooks for a first full backup and for the progress label. It then saves the machine and
 * prints sections, backups and outcomes. The export streams the whole registry as REGEDIT5 text
 * converted to UTF-8.
 */
#include <iostream>

#include "app/settings.h"
#include "changes/full_export.h"
#include "core/scan_state.h"
#include "formats/reg_file.h"
#include "headless/cli_commands.h"
#include "headless/json_writer.h"
#include "headless/shown_text.h"
#include "headless/terminal_progress.h"
#include "regclean/repair_flow.h"
#include "regclean/repair_pipeline.h"
#include "regclean/scan_driver.h"
#include "regclean/sections.h"

namespace corvane::headless {
namespace {

using regclean::ScanDriver;
using regclean::ScanOutcome;

// Names the running section on the progress line.
class SectionLabel final : public regclean::ScanObserver {
 public:
  // Only a reference is kept, so the progress object must outlive the label. Scan creates and uses
  // both within one call.
  explicit SectionLabel(TerminalProgress& progress) : progress_(progress) {}
  // Called as each section begins. The caption is looked up in the section table by its number.
  void SectionStarted(int number) override {
    progress_.SetLabel(std::string(regclean::SectionByNumber(number).caption));
  }

 private:
  TerminalProgress& progress_;
};

// Runs the scan the command line asks for. False (with the message printed)
// when no section is selected.
bool Scan(const CliArgs& args, ScanDriver& driver, TerminalProgress& progress, CliIo& io) {
  // The command line must leave the window's saved selection as it is, so saving is turned off
  // before anything is selected.
  driver.set_save_selection(false);
  if (args.sections) {
    // --sections replaces the whole selection: all sections are cleared first, then only the
    // listed numbers are set.
    driver.SetAllSelected(false);
    for (int n : *args.sections) driver.SetSelected(n, true);
  } else {
    driver.LoadSelection();
  }
  SectionLabel label(progress);
  const ScanOutcome outcome = driver.ScanNow(progress, &label);
  progress.Clear();
  // Only the nothing-selected outcome counts as a failure here. Any other outcome lets the caller
  // print the results.
  if (outcome == ScanOutcome::kNothingSelected) {
    io.err << "corvane-cli: " << regclean::kNothingSelectedMessage << "\n";
    return false;
  }
  return true;
}

// Keys keep the record's field names. Selected is written as a number and RepairAction as its
// text.
void WriteProblemJson(JsonWriter& json, const regclean::ProblemRecord& rec) {
  json.BeginObject()
      .Key("Selected")
      .Number(int64_t{rec.Selected})
      .Key("KeyPath")
      .String(rec.KeyPath)
      .Key("KeyName")
      .String(rec.KeyName)
      .Key("ValueName")
      .String(rec.ValueName)
      .Key("ValueData")
      .String(rec.ValueData)
      .Key("AuxText")
      .String(rec.AuxText)
      .Key("RepairAction")
      .String(app::RepairKindText(rec.RepairAction))
      .Key("Title")
      .String(rec.Title)
      .Key("Description")
      .String(rec.Description)
      .EndObject();
}

void WriteSectionsJson(JsonWriter& json, const ScanDriver& driver) {
  json.Key("sections").BeginArray();
  for (const auto& s : regclean::Sections()) {
    // Unselected sections are left out altogether. Selected ones appear even with no problems, and
    // built carries IsCheckBuilt.
    if (!driver.selected(s.number)) continue;
    json.BeginObject()
        .Key("number")
        .Number(int64_t{s.number})
        .Key("caption")
        .String(s.caption)
        .Key("built")
        .Bool(driver.IsCheckBuilt(s.number))
        .Key("problems")
        .BeginArray();
    for (const auto& item : driver.contents().Section(s.number))
      WriteProblemJson(json, item.Content);
    json.EndArray().EndObject();
  }
  json.EndArray();
  // total follows the sections array and comes from the driver's count over all sections.
  json.Key("total").Number(int64_t{driver.contents().TotalCount()});
}

void PrintSections(std::ostream& out, const ScanDriver& driver) {
  for (const auto& s : regclean::Sections()) {
    if (!driver.selected(s.number)) continue;
    const auto& contents = driver.contents().Section(s.number);
    out << "[" << s.number << "] " << s.caption << ": ";
    // A section whose check is not built gets a note instead of a count, for example "[3] caption:
    // not built yet".
    if (!driver.IsCheckBuilt(s.number)) {
      out << "not built yet\n";
      continue;
    }
    // A count of 1 reads "1 problem"; any other count uses the plural, as in "0 problems" or "2
    // problems".
    out << contents.Count() << (contents.Count() == 1 ? " problem\n" : " problems\n");
    for (const auto& item : contents) {
      out << "    " << ShownText(item.Content.Description) << "\n";
      out << "      " << ShownText(item.Content.Title) << "\n";
    }
  }
  out << regclean::FaultsFoundText(driver.contents().TotalCount()) << "\n";
}

std::vector<std::string> ExcludedList(platform::Machine& m) {
  return app::LoadExcludedList(m.files, m.system);
}

}  // namespace

int RunScan(const CliArgs& args, MachineHandle& handle, CliIo& io) {
  platform::Machine& m = handle.machine();
  core::ScanState state;
  ScanDriver driver(m, state, ExcludedList(m));
  // No progress line is drawn when --json is given, even on a terminal.
  TerminalProgress progress(io.err, io.progress_line && !args.json);
  if (!Scan(args, driver, progress, io)) return kExitError;
  if (args.json) {
    JsonWriter json;
    json.BeginObject();
    WriteSectionsJson(json, driver);
    json.EndObject();
    io.out << json.text() << "\n";
  } else {
    PrintSections(io.out, driver);
  }
  return kExitOk;
}

int RunRepair(const CliArgs& args, MachineHandle& handle, CliIo& io) {
  platform::Machine& m = handle.machine();
  // The settings are read from the machine's registry with a default config and passed to the
  // repair flow.
  app::AppSettings settings = app::LoadSettings(m.registry, app::AppConfig{});
  core::ScanState state;
  ScanDriver driver(m, state, ExcludedList(m));
  TerminalProgress progress(io.err, io.progress_line);
  if (!Scan(args, driver, progress, io)) return kExitError;

  regclean::RepairPipeline pipeline(m, state, driver.contents(), driver.outcomes(),
                                    driver.checks());
  std::optional<changes::FullExportResult> full;
  regclean::RepairFlowHooks hooks;
  // Runs when the flow offers the first full backup. It returns whether the export succeeded, and
  // full keeps the result for the output below.
  hooks.offer_first_backup = [&] {
    progress.SetLabel("Full registry backup");
    full = changes::ExportFullRegistry(m, changes::NewFullBackupFile(m), progress);
    progress.Clear();
    return full->ok();
  };
  hooks.before_repair = [&](const regclean::RepairPipeline&) { progress.SetLabel("Repairing"); };

  // With no problems found, the flow is skipped entirely, but the machine is still saved.
  const bool any = driver.contents().TotalCount() > 0;
  int exit_code = kExitOk;
  std::string error;
  if (any) {
    const auto flow = regclean::RunRepairFlow(pipeline, m.registry, settings, hooks, progress);
    progress.Clear();
    // A false repaired means the repair backup failed, and the error message states that nothing
    // was repaired. Otherwise, failed repairs give kExitSomeFailed.
    if (!flow.repaired) {
      error = "the repair backup could not be written: " + flow.error + "; nothing was repaired";
      exit_code = kExitError;
    } else if (pipeline.failed() > 0) {
      exit_code = kExitSomeFailed;
    }
  }
  // Nothing was repaired without its backup, so there is nothing to save;
  // the backup's failure is the cause to report.
  const bool refused = any && exit_code == kExitError;
  if (!refused) {
    if (auto saved = handle.Save(); !saved.ok()) {
      // A failed save overrides the earlier code: a run that had kExitSomeFailed but cannot be
      // saved exits with kExitError.
      error = SaveFailedText(handle, saved);
      exit_code = kExitError;
    }
  }

  if (args.json) {
    JsonWriter json;
    json.BeginObject();
    WriteSectionsJson(json, driver);
    json.Key("full_backup");
    // full_backup is null both when no full backup was offered and when it failed; the text output
    // tells the two cases apart.
    full && full->ok() ? json.String(full->file) : json.Null();
    json.Key("backup");
    // An empty repair backup file name is written as null.
    pipeline.backup().file.empty() ? json.Null() : json.String(pipeline.backup().file);
    json.Key("outcomes").BeginArray();
    for (const auto& row : driver.outcomes())
      json.BeginObject()
          .Key("Name")
          .String(row.Content.Name)
          .Key("Status")
          .String(row.Content.Status)
          .EndObject();
    json.EndArray();
    if (!error.empty()) json.Key("error").String(error);
    json.EndObject();
    io.out << json.text() << "\n";
  } else {
    PrintSections(io.out, driver);
    if (full) {
      io.out << (full->ok() ? "Full registry backup: " + full->file
                            : "Full registry backup failed: " + full->error)
             << "\n";
    }
    // The backup line needs problems found, backup enabled and a successful backup. An empty file
    // name then means nothing needed saving.
    if (any && pipeline.backup_enabled() && pipeline.backup().ok)
      io.out << "Backup: "
             << (pipeline.backup().file.empty() ? "nothing needed saving" : pipeline.backup().file)
             << "\n";
    for (const auto& row : driver.outcomes())
      io.out << ShownText(row.Content.Name)
             << (row.Content.Status.empty() ? "" : "  " + ShownText(row.Content.Status)) << "\n";
  }
  // The error also goes to the error stream after the output, even in JSON mode, where it is
  // already under the error key.
  if (!error.empty()) io.err << "corvane-cli: " << error << "\n";
  return exit_code;
}

int RunExportReg(const CliArgs&, MachineHandle& handle, CliIo& io) {
  platform::Machine& m = handle.machine();
  bool bom = true;
  // The writer speaks UTF-16 for version 5 files; the terminal gets UTF-8.
  formats::RegWriter writer(
      formats::RegFileVersion::Regedit5, [&](const uint8_t* data, size_t size) {
        // Only the first chunk the writer passes is dropped; the flag makes sure this happens
        // once.
        if (bom) {
          bom = false;
          return;
        }
        // Each byte pair is one little-endian UTF-16 unit; for example, bytes 0x41 0x00 give u'A'.
        // An odd trailing byte is ignored through size / 2.
        std::u16string units(size / 2, u'\0');
        for (size_t i = 0; i < units.size(); ++i)
          units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
        // Plain line ends: the stream makes them what the system's text files use.
        std::string text = core::Utf16ToUtf8(units);
        std::erase(text, '\r');
        io.out << text;
      });
  TerminalProgress progress(io.err, false);
  // The callback reports whether io.out is still good, so the export can check its output as it
  // goes.
  changes::WriteWholeRegistry(m.registry, writer, progress, [&] { return io.out.good(); });
  // Finish still runs after a stream failure. The stream is checked first, so a failed write is
  // reported instead of the writer's error.
  writer.Finish();
  io.out.flush();
  if (!io.out.good()) {
    io.err << "corvane-cli: the output could not be written\n";
    return kExitError;
  }
  // A writer error means part of the registry could not be written, and the message says it was
  // left out.
  if (!writer.ok()) {
    io.err << "corvane-cli: " << writer.error() << "; it was left out\n";
    return kExitError;
  }
  return kExitOk;
}

}  // namespace corvane::headless
