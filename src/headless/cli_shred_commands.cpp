/*
 * Implements the shred command: it refuses to run without --yes, then shreds every operand path at
 * the chosen level while a progress line runs on the error stream. It prints one result per path
 * as text or JSON. The exit code reports whether every path was fully shredded. The progress line
 * is cleared before any result is written, so the two outputs never share a line.
 */
#include "core/text.h"
#include "headless/cli_commands.h"
#include "headless/json_writer.h"
#include "headless/shown_text.h"
#include "headless/terminal_progress.h"
#include "privacy/shredder.h"

namespace corvane::headless {
namespace {

// Writes one JSON object holding the level name as the user gave it, plus one entry per result in
// the order ShredList returned them.
void PrintJson(const std::vector<privacy::ShredLineResult>& results, std::string_view level,
               CliIo& io) {
  JsonWriter json;
  json.BeginObject().Key("level").String(level).Key("paths").BeginArray();
  for (const privacy::ShredLineResult& r : results) {
    json.BeginObject().Key("path").String(r.path).Key("found").Bool(r.found);
    // "shredded" comes from complete(), the same test that picks the exit code and the "Shredded"
    // label in the text output.
    json.Key("folder").Bool(r.is_folder).Key("shredded").Bool(r.complete());
    json.Key("files_wiped").Number(static_cast<int64_t>(r.files_wiped));
    json.Key("folders_removed").Number(static_cast<int64_t>(r.folders_removed));
    // Each entry in "left" is an item the shred did not remove, with the reason it gave; the array
    // is empty when nothing stayed behind.
    json.Key("stopped").Bool(r.stopped).Key("left").BeginArray();
    for (const privacy::ShredLeftItem& left : r.left)
      json.BeginObject()
          .Key("path")
          .String(left.path)
          .Key("reason")
          .String(left.reason)
          .EndObject();
    json.EndArray().EndObject();
  }
  json.EndArray().EndObject();
  io.out << json.text() << "\n";
}

// Text form: one line per path with the verdict, the path shown through ShownText, and either "not
// found" or the counts, followed by one indented line for each leftover item.
void PrintText(const std::vector<privacy::ShredLineResult>& results, CliIo& io) {
  for (const privacy::ShredLineResult& r : results) {
    io.out << (r.complete() ? "Shredded" : "Not shredded") << " | " << ShownText(r.path) << " | ";
    if (!r.found)
      io.out << "not found";
    else
      io.out << r.files_wiped << " file(s) wiped, " << r.folders_removed << " folder(s) removed";
    io.out << "\n";
    for (const privacy::ShredLeftItem& left : r.left)
      io.out << "  left: " << ShownText(left.path) << " (" << ShownText(left.reason) << ")\n";
  }
}

}  // namespace

int RunShred(const CliArgs& args, MachineHandle& handle, CliIo& io) {
  if (!args.yes) {
    io.err << "corvane-cli: shred overwrites and deletes for good, with no way back; add --yes "
              "to go ahead\n";
    return kExitError;
  }
  // With no --level the level defaults to "quick", and that same name is echoed in the JSON
  // output.
  const std::string level_name = args.level.value_or("quick");
  const privacy::ShredLevel level = *privacy::ParseShredLevel(level_name);
  TerminalProgress progress(io.err, io.progress_line);
  progress.SetLabel("Shredding");
  // Fresh scan state for this one run, handed to the shredder with the progress sink.
  core::ScanState state;
  const auto results = privacy::ShredList(handle.machine(), args.operands, level, state, progress);
  // Wipes the progress line before results go to the output stream, so a terminal showing both
  // streams does not mix them.
  progress.Clear();
  if (args.json) {
    PrintJson(results, level_name, io);
  } else {
    PrintText(results, io);
    // The completion text may contain CRLF line breaks; they become plain newlines for terminal
    // output.
    io.out << core::ReplaceAll(privacy::ShredCompletionText(results), "\r\n", "\n") << "\n";
  }
  // One path that is not complete (including one that was not found) is enough to turn the exit
  // code into kExitSomeFailed.
  for (const auto& r : results)
    if (!r.complete()) return kExitSomeFailed;
  return kExitOk;
}

}  // namespace corvane::headless
