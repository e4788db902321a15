#include "changes/full_export.h"

#include "changes/outcome_text.h"
#include "changes/reg_backup.h"
#include "formats/reg_file.h"
#include "platform/staged_file.h"

namespace corvane::changes {
namespace {

constexpr size_t kFlushBytes = 1 << 20;

// Gathers the writer's bytes and hands them to the staged file a megabyte at
// a time.
class ExportStream {
 public:
  ExportStream(platform::FileSystem& fs, std::string file) : file_(fs, std::move(file)) {}

  void Append(const uint8_t* data, size_t size) {
    buffer_.insert(buffer_.end(), data, data + size);
  }
  void MaybeFlush() {
    if (buffer_.size() >= kFlushBytes) Flush();
  }
  void Flush() {
    file_.Append(buffer_);
    buffer_.clear();
  }
  platform::StagedFile& file() { return file_; }

 private:
  platform::StagedFile file_;
  std::vector<uint8_t> buffer_;
};

struct RegistryExporter {
  formats::RegWriter& writer;
  core::ProgressSink& progress;
  const std::function<bool()>& keep_going;
  uint64_t keys = 0;

  bool Walk(core::RootKey root, const std::string& path, platform::RegKey& key) {
    const auto names = key.ValueNames();
    if (!path.empty() || !names.empty()) {
      writer.Key(root, path);
      for (const auto& name : names)
        if (auto value = key.Read(name)) writer.Value(name, *value);
    }
    if (++keys % 200 == 0) progress.Current(std::string(core::RootKeyName(root)) + "\\" + path);
    progress.Tick();
    if (keep_going && !keep_going()) return false;
    bool go_on = true;
    key.ForEachSubkey([&](std::string_view name) {
      const std::string child = platform::JoinKeyPath(path, name);
      // A link key (CurrentControlSet) is left out: its target is written
      // where it lives, and importing that brings the link's view back too.
      if (auto sub = key.OpenSubkeyNoLink(name)) go_on = Walk(root, child, *sub);
      return go_on;
    });
    return go_on;
  }
};

}  // namespace

uint64_t WriteWholeRegistry(platform::Registry& registry, formats::RegWriter& writer,
                            core::ProgressSink& progress, const std::function<bool()>& keep_going) {
  RegistryExporter exporter{writer, progress, keep_going};
  for (auto root : {core::RootKey::LocalMachine, core::RootKey::Users}) {
    auto key = registry.OpenRead(root, "");
    if (key && !exporter.Walk(root, "", *key)) break;
  }
  return exporter.keys;
}

FullExportResult ExportFullRegistry(platform::Machine& machine, std::string_view file,
                                    core::ProgressSink& progress) {
  FullExportResult result;
  result.file = file;
  // Streamed to a temporary file and renamed into place once complete: a
  // cut-off export would be listed as a backup that cannot bring the
  // registry back, and an existing file of the name is never touched.
  ExportStream stream(machine.files, result.file);
  formats::RegWriter writer(
      changes::RegFileVersionFor(machine.system),
      [&stream](const uint8_t* data, size_t size) { stream.Append(data, size); });
  result.keys = WriteWholeRegistry(machine.registry, writer, progress, [&stream] {
    stream.MaybeFlush();
    return stream.file().status().ok();
  });
  writer.Finish();
  stream.Flush();

  if (!stream.file().status().ok()) {
    result.status = stream.file().status();
    result.error = "the file could not be written (" + ErrorText(result.status) + ")";
  } else if (!writer.ok()) {
    result.status = platform::Status::Error(platform::kErrorInvalidData);
    result.error = writer.error();
  } else if (auto s = stream.file().Commit(platform::StagedFile::Put::New); !s.ok()) {
    result.status = s;
    result.error = "the file could not be written (" + ErrorText(s) + ")";
  } else {
    result.size = stream.file().written();
  }
  return result;
}

std::string NewFullBackupFile(platform::Machine& machine) {
  const std::string folder = ProgramFolder(machine.system, kFullBackupFolder);
  changes::EnsureFolder(machine.files, folder);
  return changes::FreeBackupName(machine.files, folder, "Backup_",
                                 machine.clock.Now().ToFileStamp());
}

}  // namespace corvane::changes
