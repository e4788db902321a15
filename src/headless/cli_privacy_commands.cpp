/*
 * Carries out the privacy verb: scanning for evidence items, cleaning what a scan found, and
 * listing or editing the exclusion list kept beside the program. RunPrivacy refuses clean without
 * --yes and refuses any scan while Firefox runs. It then takes the ticked items from --items or
 * from the window's saved selection, loads the exclusions and scans with a progress line. When
 * cleaning, it cleans the scan's contents and saves the machine. Results print either as one JSON
 * object of records or as pipe-separated lines with a size summary. A scan stops when the
 * exclusion list cannot be read.
 */
#include <algorithm>

#include "app/program_files.h"
#include "changes/outcome_text.h"
#include "headless/cli_commands.h"
#include "headless/json_writer.h"
#include "headless/shown_text.h"
#include "headless/terminal_progress.h"
#include "privacy/evidence_clean.h"
#include "privacy/evidence_model.h"
#include "privacy/evidence_scan.h"

namespace corvane::headless {
namespace {

using privacy::TResultContent;

// The list, add and remove paths and the scan all reach the exclusion file through this one path
// beside the program.
std::string ExclusionFile(platform::Machine& m) {
  return app::BesideProgram(m.system, privacy::kExclusionFileName);
}

// --items as given, else the selection saved by the window.
bool TickedItems(const CliArgs& args, platform::Machine& m, std::vector<bool>& ticked, CliIo& io) {
  // Without --items, the saved selection decides. With --items, every catalogue item starts
  // unticked and only the named ones are set, so the names replace the saved choice rather than
  // add to it.
  if (!args.items) {
    privacy::EvidenceSelection selection;
    selection.Load(m.files, app::BesideProgram(m.system, app::kScanSectionFile));
    ticked = selection.TickedItems();
    return true;
  }
  ticked.assign(privacy::EvidenceCatalog().size(), false);
  for (const std::string& name : *args.items) {
    const privacy::EvidenceItem* item = privacy::FindEvidenceItem(name);
    // One unknown name stops the whole run before anything is scanned.
    if (!item) {
      io.err << "corvane-cli: no evidence item " << QuotedName(name)
             << " (names as the Evidence Cleaner's tree shows them)\n";
      return false;
    }
    // The pointer difference gives the catalogue index. This needs FindEvidenceItem's result to
    // point into the same array that EvidenceCatalog() returns.
    ticked[item - privacy::EvidenceCatalog().data()] = true;
  }
  return true;
}

// Records tied to a known evidence item use that item's display text; any other record shows its
// raw Location.
std::string Display(const TResultContent& r, int category) {
  const privacy::EvidenceItem* item = privacy::ItemOf(r, category);
  return item ? privacy::DisplayText(r, *item, false) : r.Location;
}

// Every record carries the same keys. The cleaned and outcome keys appear only when cleaned is
// set, and the totals only when clean is non-null.
void PrintRecordsJson(const privacy::ResultCollections& contents, bool cleaned, CliIo& io,
                      const privacy::EvidenceCleanResult* clean) {
  JsonWriter json;
  json.BeginObject().Key("records").BeginArray();
  for (int c = 0; c < privacy::kCategoryCount; ++c) {
    for (const TResultContent& r : contents[c]) {
      json.BeginObject()
          .Key("category")
          .String(privacy::CategoryCaption(c))
          .Key("item")
          .String(r.ItemName)
          .Key("name")
          .String(Display(r, c))
          .Key("kind")
          .Number(static_cast<int64_t>(r.Kind))
          .Key("storage")
          .String(r.Storage)
          .Key("group")
          .String(r.Group)
          .Key("clean_caption")
          .String(r.CleanCaption)
          .Key("value_name")
          .String(r.ValueName)
          .Key("entry_name")
          .String(r.EntryName)
          .Key("value_data")
          .String(r.ValueData)
          .Key("location")
          .String(r.Location)
          .Key("size")
          .Number(static_cast<int64_t>(r.Size));
      if (cleaned) json.Key("cleaned").Bool(r.Cleaned).Key("outcome").String(r.Outcome);
      json.EndObject();
    }
  }
  json.EndArray();
  if (clean) {
    json.Key("cleaned").Number(static_cast<int64_t>(clean->cleaned));
    // not_cleaned is the selected count less the cleaned count; for example, 12 selected and 9
    // cleaned give 3.
    json.Key("not_cleaned").Number(static_cast<int64_t>(clean->selected - clean->cleaned));
    json.Key("recycle_bin_emptied").Bool(clean->recycle_bin_emptied);
  }
  json.EndObject();
  io.out << json.text() << "\n";
}

// Shared by add and remove when the list cannot be written. It always returns kExitError for the
// caller to pass on.
int NotSaved(const std::string& file, const platform::Status& saved, CliIo& io) {
  io.err << "corvane-cli: " << privacy::ExclusionNotSavedText(file, changes::ErrorText(saved))
         << "\n";
  return kExitError;
}

int RunExclude(const CliArgs& args, platform::Machine& m, CliIo& io) {
  const std::string file = ExclusionFile(m);
  privacy::TExcludeContents list;
  // A list that could not be read is told when listed; an edit refuses to
  // write over it.
  const platform::Status read = list.Load(m.files, file);
  const std::string& what = args.operands[1];
  if (what == "list") {
    if (!read.ok()) {
      io.err << "corvane-cli: " << file << " "
             << platform::ReadFailureText(read, platform::kReadLimitDefault)
             << "; the exclusion list was not read\n";
      // An unreadable list exits with kExitSomeFailed here, not kExitError as in a scan.
      return kExitSomeFailed;
    }
    if (args.json) {
      JsonWriter json;
      json.BeginObject().Key("entries").BeginArray();
      for (const auto& e : list.entries()) {
        json.BeginObject().Key("item").String(e.ItemName).Key("location").String(e.Location);
        json.Key("value_name").String(e.ValueName).Key("value_data").String(e.ValueData);
        json.EndObject();
      }
      json.EndArray().EndObject();
      io.out << json.text() << "\n";
    } else {
      // Rows are numbered from 1 in the text output.
      int n = 0;
      for (const auto& e : list.entries())
        io.out << ++n << " | " << ShownText(e.ItemName) << " | " << ShownText(privacy::ShownName(e))
               << "\n";
    }
    return kExitOk;
  }
  if (what == "add") {
    // The operands are the item name and the location. Only with exactly six operands are a value
    // name and value data also taken.
    privacy::TExcludeContentItem e{args.operands[2], args.operands[3]};
    if (args.operands.size() == 6) {
      e.ValueName = args.operands[4];
      e.ValueData = args.operands[5];
    }
    bool known = false;
    // The item name must equal some catalogue item's recorded_name exactly. Looping over every
    // item does not change the result.
    for (const privacy::EvidenceItem& item : privacy::EvidenceCatalog())
      known = known || item.recorded_name == e.ItemName;
    if (!known) {
      io.err << "corvane-cli: no evidence item records the name " << QuotedName(e.ItemName) << "\n";
      return kExitError;
    }
    const privacy::ExclusionEdit edit = list.Add(m.files, file, e);
    if (!edit.ok()) return NotSaved(file, edit.saved, io);
    // Adding an entry that is already present is not an error: changed is false and the exit is
    // still kExitOk.
    io.out << (edit.changed ? "added\n" : "already in the list\n");
    return kExitOk;
  }
  // remove N
  std::vector<size_t> rows;
  // rows.front() is the entry erased. The whole list is then written back.
  if (!ParseRowNumbers(args, 2, list.entries().size(), rows, io)) return kExitError;
  list.entries().erase(list.entries().begin() + static_cast<std::ptrdiff_t>(rows.front()));
  if (const auto saved = list.Save(m.files, file); !saved.ok()) return NotSaved(file, saved, io);
  io.out << "removed\n";
  return kExitOk;
}

}  // namespace

int RunPrivacy(const CliArgs& args, MachineHandle& handle, CliIo& io) {
  platform::Machine& m = handle.machine();
  const std::string& sub = args.operands[0];
  if (sub == "exclude") return RunExclude(args, m, io);
  // Any subcommand other than exclude and clean only scans and prints, changing nothing.
  const bool cleaning = sub == "clean";
  if (cleaning && !args.yes) {
    io.err << "corvane-cli: privacy clean removes the evidences found; add --yes to go ahead\n";
    return kExitError;
  }
  // A running Firefox blocks both scanning and cleaning. It is checked before the selection or the
  // exclusions are read.
  if (privacy::IsFirefoxRunning(m.processes)) {
    io.err << "corvane-cli: " << privacy::kFirefoxRunningMessage << "\n";
    return kExitError;
  }
  std::vector<bool> ticked;
  if (!TickedItems(args, m, ticked, io)) return kExitError;

  privacy::TExcludeContents exclusions;
  if (const auto read = exclusions.Load(m.files, ExclusionFile(m)); !read.ok()) {
    // Nothing the user excluded may be cleaned because the list was not read.
    io.err << "corvane-cli: " << ExclusionFile(m) << " "
           << platform::ReadFailureText(read, platform::kReadLimitDefault)
           << "; the exclusion list was not read\n";
    return kExitError;
  }
  // The state starts as scanning. It is handed to the scan through the context together with the
  // exclusions and the progress line.
  core::ScanState state{core::kScanning};
  TerminalProgress progress(io.err, io.progress_line);
  progress.SetLabel("Scanning");
  privacy::EvidenceScanContext context{m, exclusions, state, progress};
  privacy::EvidenceScanResult scan = privacy::ScanEvidence(context, ticked);
  progress.Clear();

  privacy::EvidenceCleanResult clean;
  bool saved = true;
  if (cleaning) {
    // After cleaning, the scan's contents are what gets printed, so each record shows its Cleaned
    // flag and Outcome.
    clean = privacy::CleanEvidence(m, scan.contents);
    // The machine is saved before any printing. A failed save is remembered and only turns the
    // exit into kExitError after the output.
    saved = SaveMachine(handle, io);
    // A Recycle Bin failure only prints a line; on its own it does not change the exit code.
    if (!clean.recycle_bin_error.empty())
      io.err << "corvane-cli: the Recycle Bin could not be emptied: " << clean.recycle_bin_error
             << "\n";
  }
  if (args.json) {
    PrintRecordsJson(scan.contents, cleaning, io, cleaning ? &clean : nullptr);
  } else {
    int64_t total = 0;
    uint64_t bytes = 0;
    for (int c = 0; c < privacy::kCategoryCount; ++c) {
      for (const TResultContent& r : scan.contents[c]) {
        ++total;
        bytes += r.Size;
        if (cleaning)
          io.out << ShownText(r.Cleaned ? r.Outcome : "Not cleaned: " + r.Outcome) << " | ";
        io.out << privacy::CategoryCaption(c) << " | " << ShownText(r.ItemName) << " | "
               << ShownText(Display(r, c)) << " | " << privacy::SizeColumnText(r.Size) << " KB\n";
      }
    }
    // When the summary text is empty, "0 items found." is printed instead.
    const std::string summary = privacy::SelectionSummaryText(total, bytes);
    io.out << (summary.empty() ? "0 items found." : summary) << "\n";
    if (cleaning) {
      io.out << clean.cleaned << " cleaned, " << (clean.selected - clean.cleaned)
             << " not cleaned\n";
    }
  }
  if (!cleaning) return kExitOk;
  if (!saved) return kExitError;
  // For clean, an unsaved machine gives kExitError before anything else. Otherwise any selected
  // record left uncleaned gives kExitSomeFailed; for example, 5 selected and 4 cleaned exit with
  // 1.
  return clean.cleaned == clean.selected ? kExitOk : kExitSomeFailed;
}

}  // namespace corvane::headless
