/*
 * Carries out the Startup Manager's four actions, Disable, Enable, Remove and Restore, on registry
 * values, win.ini entries and startup-folder files, with list files recording what was taken out.
 * Each action clears problems_, reads every list it may write, and refuses all rows if any read
 * failed. It then acts row by row, writing a row's line before its item goes and taking the line
 * back when the item could not go, so no item vanishes unrecorded. Registry values changed are
 * saved once through save_registry_; if that fails their outcomes turn to not done and their lines
 * go back as they were. FailureMessage turns the outcomes into the text the form shows.
 */
#include <algorithm>

#include "app/shared_functions.h"
#include "changes/outcome_text.h"
#include "changes/perform_change.h"
#include "managers/startup_manager.h"
#include "platform/ini_files.h"

namespace corvane::managers {
namespace {

using changes::ChangeKind;
using changes::ChangeResult;
using changes::ChangeStep;

// One list file read for an action and written back as it changes.
struct ListFile {
  // Full path of the list file, as the actions build it with FilePath.
  std::string path;
  std::vector<std::string> lines;
  // Set when a line was taken out, so RetireLines writes only the lists that differ.
  bool changed = false;

  bool Save(platform::FileSystem& files) const { return WriteListFile(files, path, lines).ok(); }
};

// An action that would write over a list it could not read changes nothing.
template <typename Row>
std::vector<StartupOutcome> Refused(const std::vector<Row>& rows, const std::string& problem) {
  // One outcome per row, none done, each carrying the read problem.
  std::vector<StartupOutcome> outcomes;
  for (const Row& row : rows)
    outcomes.push_back({row.name, false, problem + "; nothing was changed"});
  return outcomes;
}

// What an action did to one row: its line and which list holds it.
struct Acted {
  // Points at the row's own line, so it stays valid only while the rows passed to the action live;
  // it is used only within the action.
  const std::string* line;
  bool is_file;
};

// Takes the lines of values whose take-out did not last out of their list.
void TakeBackLines(platform::FileSystem& files, const std::vector<std::string>& added,
                   ListFile& list) {
  // Drops each line by its trimmed text and writes the list once; a failed write is not reported.
  if (added.empty()) return;
  for (const std::string& line : added) RemoveLine(list.lines, line);
  list.Save(files);
}

// Retires the lines of the rows now in place again: each goes from its list,
// each list is written once, and a file's kept copy goes only once del.txt
// no longer names it.
void RetireLines(platform::Machine& machine, const std::vector<Acted>& acted,
                 std::vector<StartupOutcome>& outcomes, ListFile& entries, ListFile& files,
                 std::string_view done_text) {
  // outcomes and acted are filled in step, so index i names the same row in both.
  for (size_t i = 0; i < outcomes.size(); ++i) {
    if (!outcomes[i].done) continue;
    ListFile& list = acted[i].is_file ? files : entries;
    if (RemoveLine(list.lines, *acted[i].line)) list.changed = true;
  }
  // Each list is written at most once, and not at all when none of its lines was found.
  const bool entries_saved = !entries.changed || entries.Save(machine.files);
  const bool files_saved = !files.changed || files.Save(machine.files);
  for (size_t i = 0; i < outcomes.size(); ++i) {
    if (!outcomes[i].done) continue;
    const bool saved = acted[i].is_file ? files_saved : entries_saved;
    outcomes[i].text = std::string(done_text);
    // A row done but not recorded stays done with the note; its kept copy is left, since the
    // unwritten list still names it.
    if (!saved) {
      outcomes[i].text +=
          ", but " + (acted[i].is_file ? files.path : entries.path) + " could not be written";
    } else if (acted[i].is_file) {
      // Only now, with the file back and its line gone from a saved list, is the kept copy
      // deleted; the result of that deletion is not checked.
      if (auto f = ParseFileLine(*acted[i].line))
        changes::PerformChange(
            machine, {.kind = ChangeKind::DeleteFile, .name = f->copy_path, .file = f->copy_path});
    }
  }
}

bool IsWinIniLine(const EntryLine& entry) {
  // The location must begin with kWinIniLocation and a backslash, so a location equal to it alone
  // does not count.
  return entry.location.starts_with(std::string(kWinIniLocation) + "\\");
}

// Splits at the first backslash: "A\B\C" gives root "A" and rest "B\C"; with no backslash it
// returns false and leaves both outputs as they were.
bool SplitLocation(const std::string& location, std::string& root, std::string& rest) {
  const size_t slash = location.find('\\');
  if (slash == std::string::npos) return false;
  root = location.substr(0, slash);
  rest = location.substr(slash + 1);
  return true;
}

}  // namespace

// Each failed outcome adds a "\r" and "name: text"; with outcomes all done the result is empty.
// One failure named X with "could not be removed" gives "Some entries could not be changed:\rX:
// could not be removed".
std::string FailureMessage(const std::vector<StartupOutcome>& outcomes) {
  std::string text;
  for (const StartupOutcome& o : outcomes)
    if (!o.done) text += "\r" + o.name + ": " + o.text;
  return text.empty() ? text : "Some entries could not be changed:" + text;
}

std::string StartupManager::CopyPathFor(const std::string& startup_path,
                                        const std::vector<std::string>& lines) {
  // Each kept file gets a copy of its own: two startup folders may hold files
  // of the same name, and one file may be taken out twice.
  const std::string folder = FilePath(kFileCopiesFolder);
  // The name is tried first, then stem + " (2)" + ext, " (3)" and so on, until no line in the list
  // has that copy path; files already on disk in the folder are not checked.
  const std::string name = platform::ExtractFileName(startup_path);
  const std::string ext = platform::ExtractFileExt(name);
  const std::string stem = name.substr(0, name.size() - ext.size());
  auto used = [&](const std::string& copy) {
    for (const auto& line : lines)
      if (auto f = ParseFileLine(line); f && app::SameText(f->copy_path, copy)) return true;
    return false;
  };
  std::string copy = platform::JoinPath(folder, name);
  for (int n = 2; used(copy); ++n)
    copy = platform::JoinPath(folder, stem + " (" + std::to_string(n) + ")" + ext);
  return copy;
}

// Three steps in order: copy the file, record its line, delete the original. A failure at any step
// undoes the steps before it, so the list and the copies agree.
bool StartupManager::TakeOutFile(const StartupRow& row, bool disabled,
                                 std::vector<std::string>& file_lines, StartupOutcome& out) {
  const std::string copy = CopyPathFor(row.path, file_lines);
  // The file goes only once its copy is safe.
  if (auto s = machine_.files.CopyFile(row.path, copy, true); !s.ok()) {
    out.text = "could not be copied to " + copy;
    return false;
  }
  // Kept so the caller's lines can be set back exactly if a later step fails.
  const std::vector<std::string> before = file_lines;
  file_lines.push_back(FormatFileLine({row.path, copy, disabled}));
  if (!WriteListFile(machine_.files, FilePath(kFileEntriesFile), file_lines).ok()) {
    file_lines = before;
    machine_.files.DeleteFile(copy);
    out.text = "could not be recorded in " + FilePath(kFileEntriesFile);
    return false;
  }
  const auto outcome = changes::PerformChange(
      machine_, {.kind = ChangeKind::DeleteFile, .name = row.path, .file = row.path});
  if (outcome.result != ChangeResult::Done) {
    file_lines = before;
    // The rollback write and the copy deletion are not checked.
    WriteListFile(machine_.files, FilePath(kFileEntriesFile), file_lines);
    machine_.files.DeleteFile(copy);
    out.text = outcome.text;
    return false;
  }
  return true;
}

// A registry value keeps its own location and data; a win.ini entry is recorded under
// kWinIniLocation, a backslash and its section, with its path as a string value.
bool StartupManager::TakeOutEntry(const StartupRow& row, const std::string& list_path,
                                  std::vector<std::string>& lines, StartupOutcome& out) {
  const std::string line =
      row.kind == StartupKind::RegistryValue
          ? FormatEntryLine({row.location, row.name, row.value})
          : FormatEntryLine({std::string(kWinIniLocation) + "\\" + row.ini_section, row.name,
                             core::RawValue::String(row.path)});
  lines.push_back(line);
  // The line is on disk before the value goes, so a value is never gone without a record.
  if (!WriteListFile(machine_.files, list_path, lines).ok()) {
    lines.pop_back();
    out.text = "could not be recorded in " + list_path;
    return false;
  }
  const bool gone =
      row.kind == StartupKind::RegistryValue ? TakeOutValue(row, out) : TakeOutWinIni(row, out);
  // The line is popped and the list rewritten, but the rewrite's result is not checked.
  if (!gone) {
    lines.pop_back();
    WriteListFile(machine_.files, list_path, lines);
  }
  return gone;
}

bool StartupManager::TakeOutValue(const StartupRow& row, StartupOutcome& out) {
  // Deletes through the change layer in the manager's registry view.
  const auto outcome = changes::PerformChange(machine_, {.kind = ChangeKind::DeleteValue,
                                                         .name = row.location,
                                                         .root = row.root,
                                                         .path = row.key_path,
                                                         .value_name = row.name,
                                                         .view = View()});
  // Kept only when the value is really gone by this deletion.
  if (outcome.result != ChangeResult::Done) {
    out.text = outcome.text;
    return false;
  }
  return true;
}

bool StartupManager::TakeOutWinIni(const StartupRow& row, StartupOutcome& out) {
  const std::string path = WinIniPath();
  bool readable = true;
  formats::IniFile ini = ReadWinIni(&readable);
  // Takes its text from the last entry of problems_, the one the read is left to record when
  // readable is false.
  if (!readable) {
    out.text = problems_.back() + "; not changed";
    return false;
  }
  // Nothing is written when the entry is already gone; the row fails with its own text.
  if (!ini.ValueExists(row.ini_section, row.name)) {
    out.text = "is no longer in win.ini";
    return false;
  }
  ini.DeleteKey(row.ini_section, row.name);
  if (!platform::SaveIniFile(machine_.files, path, ini).ok()) {
    out.text = "win.ini could not be written";
    return false;
  }
  return true;
}

bool StartupManager::PutBack(const EntryLine& entry, StartupOutcome& out) {
  std::string root_name, rest;
  if (!SplitLocation(entry.location, root_name, rest)) {
    out.text = "names no key";
    return false;
  }
  // A win.ini line puts the entry back under the section named after the backslash, with the
  // value's text form from DataText.
  if (root_name == kWinIniLocation) {
    const std::string path = WinIniPath();
    bool readable = true;
    formats::IniFile ini = ReadWinIni(&readable);
    if (!readable) {
      out.text = problems_.back() + "; not changed";
      return false;
    }
    ini.WriteString(rest, entry.name, entry.DataText());
    if (!platform::SaveIniFile(machine_.files, path, ini).ok()) {
      out.text = "win.ini could not be written";
      return false;
    }
    return true;
  }
  const auto root = app::NameToRootKey(root_name);
  // A root name that NameToRootKey does not know fails the row without touching the registry.
  if (!root) {
    out.text = "names no key";
    return false;
  }
  // The key is not created: the value goes back only where it came from.
  const auto outcome = changes::PerformChange(machine_, {.kind = ChangeKind::SetValue,
                                                         .name = entry.location,
                                                         .root = *root,
                                                         .path = rest,
                                                         .value_name = entry.name,
                                                         .value = entry.value,
                                                         .view = View()});
  if (outcome.result != ChangeResult::Done) {
    out.text = outcome.text;
    return false;
  }
  return true;
}

// The kept copy stays until del.txt no longer names it.
bool StartupManager::PutBackFile(const FileLine& entry, StartupOutcome& out) {
  // Copies the kept copy back to the startup path; the line is left for RetireLines to handle.
  if (auto s = machine_.files.CopyFile(entry.copy_path, entry.startup_path, true); !s.ok()) {
    out.text = "could not be copied back from " + entry.copy_path;
    return false;
  }
  return true;
}

bool StartupManager::SaveChanged(const std::vector<size_t>& changed,
                                 std::vector<StartupOutcome>& outcomes, const std::string& undone) {
  // No values changed, or no save callback set, counts as saved.
  if (changed.empty() || !save_registry_) return true;
  const platform::Status saved = save_registry_();
  if (saved.ok()) return true;
  // Every changed outcome turns to not done, with the save error and the given ending.
  for (size_t i : changed) {
    outcomes[i].done = false;
    outcomes[i].text =
        "the registry could not be saved (" + changes::ErrorText(saved) + ")" + undone;
  }
  return false;
}

std::vector<StartupOutcome> StartupManager::Disable(const std::vector<StartupRow>& rows) {
  problems_.clear();
  ListFile disabled{FilePath(kDisabledEntriesFile), ReadList(kDisabledEntriesFile)};
  std::vector<std::string> file_lines = ReadList(kFileEntriesFile);
  if (!problems_.empty()) return Refused(rows, problems_.front());
  std::vector<StartupOutcome> outcomes;
  std::vector<size_t> values;      // outcomes of registry values taken out
  std::vector<std::string> added;  // and their lines
  for (const StartupRow& row : rows) {
    // Rows already disabled are skipped, so they get no outcome.
    if (!row.enabled) continue;
    StartupOutcome out{row.name};
    // A folder file is copied away with a line marked disabled, written straight to the file list
    // by TakeOutFile; other entries go to the disabled list.
    if (row.kind == StartupKind::FolderEntry)
      out.done = TakeOutFile(row, true, file_lines, out);
    else
      out.done = TakeOutEntry(row, disabled.path, disabled.lines, out);
    if (out.done) out.text = "disabled";
    // Only registry values wait for the registry save; win.ini is already written by
    // TakeOutWinIni.
    if (out.done && row.kind == StartupKind::RegistryValue) {
      values.push_back(outcomes.size());
      // The line TakeOutEntry just pushed is the last one in the list.
      added.push_back(disabled.lines.back());
    }
    outcomes.push_back(std::move(out));
  }
  // The values are still in the saved registry: their lines go again, so
  // none reads as disabled and enabled at once.
  if (!SaveChanged(values, outcomes, "; it stays enabled"))
    TakeBackLines(machine_.files, added, disabled);
  return outcomes;
}

std::vector<StartupOutcome> StartupManager::Enable(const std::vector<StartupRow>& rows) {
  problems_.clear();
  ListFile disabled{FilePath(kDisabledEntriesFile), ReadList(kDisabledEntriesFile)};
  ListFile files{FilePath(kFileEntriesFile), ReadList(kFileEntriesFile)};
  if (!problems_.empty()) return Refused(rows, problems_.front());
  std::vector<StartupOutcome> outcomes;
  std::vector<Acted> acted;    // the line of each outcome
  std::vector<size_t> values;  // outcomes of registry values put back
  for (const StartupRow& row : rows) {
    // Rows already enabled are skipped.
    if (row.enabled) continue;
    StartupOutcome out{row.name};
    if (row.kind == StartupKind::DisabledFile) {
      const auto f = ParseFileLine(row.line);
      // A line that does not parse fails the row with no text.
      out.done = f && PutBackFile(*f, out);
    } else {
      const auto e = ParseEntryLine(row.line);
      out.done = e && PutBack(*e, out);
      // win.ini entries are already written, so only registry values wait for the save.
      if (out.done && !IsWinIniLine(*e)) values.push_back(outcomes.size());
    }
    outcomes.push_back(std::move(out));
    // Pushed for every outcome, done or not, to keep the indices in step.
    acted.push_back({&row.line, row.kind == StartupKind::DisabledFile});
  }
  // The registry first: its line is the only record until the value is saved.
  SaveChanged(values, outcomes, "; not enabled, its line stays in " + disabled.path);
  RetireLines(machine_, acted, outcomes, disabled, files, "enabled");
  return outcomes;
}

std::vector<StartupOutcome> StartupManager::Remove(const std::vector<StartupRow>& rows) {
  problems_.clear();
  ListFile disabled{FilePath(kDisabledEntriesFile), ReadList(kDisabledEntriesFile)};
  ListFile removed{FilePath(kRemovedEntriesFile), ReadList(kRemovedEntriesFile)};
  ListFile files{FilePath(kFileEntriesFile), ReadList(kFileEntriesFile)};
  if (!problems_.empty()) return Refused(rows, problems_.front());
  std::vector<StartupOutcome> outcomes;
  std::vector<size_t> values;      // outcomes of registry values taken out
  std::vector<std::string> added;  // and their lines
  for (const StartupRow& row : rows) {
    StartupOutcome out{row.name};
    // Every kind is acted on, enabled or disabled.
    switch (row.kind) {
      case StartupKind::FolderEntry:
        out.done = TakeOutFile(row, false, files.lines, out);
        break;
      case StartupKind::DisabledFile:
        // The kept copy stays; its line loses the mark of a disabled file.
        if (auto f = ParseFileLine(row.line); f && RemoveLine(files.lines, row.line)) {
          f->disabled = false;
          files.lines.push_back(FormatFileLine(*f));
          out.done = files.Save(machine_.files);
        }
        break;
      case StartupKind::RegistryValue:
      case StartupKind::WinIniEntry:
        out.done = TakeOutEntry(row, removed.path, removed.lines, out);
        if (out.done && row.kind == StartupKind::RegistryValue) {
          values.push_back(outcomes.size());
          added.push_back(removed.lines.back());
        }
        break;
      case StartupKind::DisabledRegistry:
      case StartupKind::DisabledWinIni:
        // The line moves from the disabled list to the removed list; if it is not in the disabled
        // list, the row fails.
        if (RemoveLine(disabled.lines, row.line)) {
          removed.lines.push_back(row.line);
          // The removed list first: a line is never in neither file.
          out.done = removed.Save(machine_.files) && disabled.Save(machine_.files);
        }
        break;
    }
    // Any failure left without its own text gets a general one.
    if (out.done)
      out.text = "removed";
    else if (out.text.empty())
      out.text = "could not be removed";
    outcomes.push_back(std::move(out));
  }
  // A failed save takes the new lines out of the removed list, so the values, still in the saved
  // registry, are not also listed as removed.
  if (!SaveChanged(values, outcomes, "; it stays in the startup list"))
    TakeBackLines(machine_.files, added, removed);
  return outcomes;
}

std::vector<StartupOutcome> StartupManager::Restore(const std::vector<RestoreRow>& rows) {
  problems_.clear();
  ListFile removed{FilePath(kRemovedEntriesFile), ReadList(kRemovedEntriesFile)};
  ListFile files{FilePath(kFileEntriesFile), ReadList(kFileEntriesFile)};
  if (!problems_.empty()) return Refused(rows, problems_.front());
  std::vector<StartupOutcome> outcomes;
  std::vector<Acted> acted;    // the line of each outcome
  std::vector<size_t> values;  // outcomes of registry values put back
  for (const RestoreRow& row : rows) {
    StartupOutcome out{row.name};
    // File rows are copied back from their kept copy; the rest are put back from their entry line.
    if (row.is_file) {
      const auto f = ParseFileLine(row.line);
      out.done = f && PutBackFile(*f, out);
    } else {
      const auto e = ParseEntryLine(row.line);
      out.done = e && PutBack(*e, out);
      if (out.done && !IsWinIniLine(*e)) values.push_back(outcomes.size());
    }
    outcomes.push_back(std::move(out));
    acted.push_back({&row.line, row.is_file});
  }
  // The registry first: its line is the only record until the value is saved.
  SaveChanged(values, outcomes, "; not restored, its line stays in " + removed.path);
  RetireLines(machine_, acted, outcomes, removed, files, "restored");
  return outcomes;
}

}  // namespace corvane::managers
