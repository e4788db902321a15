/*
 * Implements "junk scan" and "junk delete". Both build search criteria from --locations and
 * --types, run a FileSearch whose events fill a JunkResults while a progress line shows the
 * current folder, and collect folders that could not be read. Deleting moves the ticked rows'
 * files to the Recycle Bin, records each row's new state through a callback, and saves the
 * machine. The same results are then printed as a table or as JSON.
 */
#include <chrono>

#include "core/text.h"
#include "headless/cli_commands.h"
#include "headless/json_writer.h"
#include "headless/shown_text.h"
#include "headless/terminal_progress.h"
#include "junk/drive_tree.h"
#include "junk/file_search.h"
#include "junk/junk_delete.h"
#include "junk/junk_patterns.h"
#include "junk/junk_results.h"

namespace corvane::headless {
namespace {

// --locations as given, else every fixed drive; --types with "," or ";"
// between masks, else the whole pattern list.
junk::SearchCriteria CriteriaOf(const CliArgs& args, platform::Machine& m) {
  junk::SearchCriteria criteria;
  if (args.locations) {
    criteria.locations = *args.locations;
  } else {
    std::vector<std::string> roots;
    for (const auto& drive : junk::FixedDrives(m.system)) roots.push_back(drive.Path);
    criteria.locations = junk::LocationCriterion(roots);
  }
  if (args.types) {
    // Commas become semicolons, so "*.tmp,*.bak" turns into "*.tmp;*.bak".
    criteria.masks = core::ReplaceAll(*args.types, ",", ";");
  } else {
    // Every entry of JunkPatterns is switched on.
    criteria.masks = junk::MaskCriterion(std::vector<bool>(junk::JunkPatterns().size(), true));
  }
  return criteria;
}

// Carries everything one search produced: the results, the folders that could not be searched, and
// the time taken.
struct ScanOutcome {
  junk::JunkResults results;
  std::vector<std::string> unreadable;
  uint64_t elapsed_ms = 0;
};

// Events are drained until the search stops running, and the search is then joined. Every event,
// including folder changes and unreadable folders, is also applied to the results.
ScanOutcome Search(platform::Machine& m, const junk::SearchCriteria& criteria, CliIo& io) {
  ScanOutcome out;
  TerminalProgress progress(io.err, io.progress_line);
  progress.SetLabel("Searching");
  const auto start = std::chrono::steady_clock::now();
  junk::FileSearch search(m.files);
  search.Start(criteria, nullptr);
  while (search.running()) {
    for (junk::SearchEvent& e : search.WaitForEvents()) {
      if (e.kind == junk::SearchEventKind::FolderChange) {
        progress.Tick();
        progress.Current(*e.folder);
      } else if (e.kind == junk::SearchEventKind::Unreadable) {
        out.unreadable.push_back(*e.folder);
      }
      out.results.Apply(std::move(e));
    }
  }
  search.Join();
  // The elapsed time covers the whole search, including the join.
  out.elapsed_ms = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::steady_clock::now() - start)
                                             .count());
  progress.Clear();
  return out;
}

// with_status adds each row's delete state. "seconds" is the elapsed milliseconds divided by 1000,
// so 1530 ms is written as 1.53.
void PrintJson(const ScanOutcome& scan, bool with_status, CliIo& io) {
  const junk::JunkResults& r = scan.results;
  JsonWriter json;
  json.BeginObject().Key("files").BeginArray();
  for (size_t i = 0; i < r.rows().size(); ++i) {
    const junk::FoundFile& f = r.rows()[i].file;
    json.BeginObject().Key("path").String(f.Path()).Key("name").String(f.name);
    json.Key("location").String(*f.folder).Key("folder").Bool(f.is_folder);
    json.Key("size").Number(static_cast<int64_t>(f.size));
    json.Key("modified").String(f.modified.ToIsoText());
    if (with_status) json.Key("status").String(junk::DeleteStateText(r.rows()[i].state));
    json.EndObject();
  }
  json.EndArray();
  json.Key("folders_searched").Number(static_cast<int64_t>(r.folder_count()));
  json.Key("unreadable").BeginArray();
  for (const std::string& folder : scan.unreadable) json.String(folder);
  json.EndArray();
  json.Key("seconds").Number(static_cast<double>(scan.elapsed_ms) / 1000.0);
  json.EndObject();
  io.out << json.text() << "\n";
}

}  // namespace

int RunJunk(const CliArgs& args, MachineHandle& handle, CliIo& io) {
  platform::Machine& m = handle.machine();
  // Any subcommand other than "delete" only scans.
  const bool deleting = args.operands[0] == "delete";
  // --yes is checked before searching, so a refused delete costs no search time.
  if (deleting && !args.yes) {
    io.err << "corvane-cli: junk delete moves files to the Recycle Bin; add --yes to go ahead\n";
    return kExitError;
  }
  ScanOutcome scan = Search(m, CriteriaOf(args, m), io);
  for (const std::string& folder : scan.unreadable)
    io.err << "corvane-cli: note: " << folder << " could not be searched\n";
  junk::JunkResults& r = scan.results;

  size_t failed = 0;
  bool saved = true;
  if (deleting) {
    // Paths line up with rows, so the callback's index i maps back to its results row through
    // rows[i].
    const std::vector<size_t> rows = r.TickedRows();
    const std::vector<std::string> paths = r.PathsOf(rows);
    TerminalProgress progress(io.err, io.progress_line);
    progress.SetLabel("Deleting");
    core::ScanState state{core::kJunkDeleting};
    const junk::RecycleRun run =
        junk::RecycleFiles(m, paths, state, progress, [&](size_t i, junk::DeleteState state) {
          r.row(rows[i]).state = state;
          // Every state other than Deleted counts as a failure.
          failed += state != junk::DeleteState::Deleted;
        });
    progress.Clear();
    if (!run.setting_error.empty())
      io.err << "corvane-cli: warning: the Recycle Bin could not be told to keep deleted files ("
             << run.setting_error << ")\n";
    // The Recycle Bin setting is in the registry: a machine folder keeps it.
    saved = SaveMachine(handle, io);
  }

  if (args.json) {
    PrintJson(scan, deleting, io);
  } else {
    for (size_t i = 0; i < r.rows().size(); ++i) {
      if (deleting) io.out << junk::DeleteStateText(r.rows()[i].state) << " | ";
      io.out << ShownText(r.rows()[i].file.Path()) << " | " << r.Text(i, junk::JunkResults::kSize)
             << " | " << r.Text(i, junk::JunkResults::kModified) << "\n";
    }
    io.out << r.FinishText(scan.elapsed_ms) << "\n";
    if (deleting)
      io.out << (r.rows().size() - failed) << " file(s) moved to the Recycle Bin, " << failed
             << " failed\n";
  }
  // A failed save gives kExitError even when every file was moved.
  if (!saved) return kExitError;
  return failed == 0 ? kExitOk : kExitSomeFailed;
}

}  // namespace corvane::headless
