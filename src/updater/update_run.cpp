#include "updater/update_run.h"

#include "core/sha256.h"
#include "core/text.h"

namespace corvane::updater {
namespace {

// A download lands here first: beside its file, never over it.
std::string TempName(std::string_view file_name) {
  return std::string(file_name) + ".download";
}

std::string Quoted(std::string_view name) {
  return "\"" + std::string(name) + "\"";
}

// Received bytes go to the temporary file in pieces of this size.
constexpr size_t kFlushSize = 256 * 1024;

}  // namespace

std::string KbText(uint64_t bytes) {
  return std::to_string(bytes / 1024) + " KB";
}

std::string BackupName(std::string_view file_name) {
  const size_t dot = file_name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::string(file_name) + ".BAK";
  return std::string(file_name.substr(0, dot)) + ".BAK";
}

Updater::Updater(platform::FileSystem& files, platform::Http& http, std::string folder)
    : files_(files), http_(http), folder_(std::move(folder)) {}

void Updater::Load() {
  rows_.clear();
  installed_.clear();
  auto bytes = files_.ReadFile(Path(formats::kUpdateIniName));
  list_ = formats::ParseUpdateIni(bytes.value_or(std::vector<uint8_t>{}));
  for (const auto& entry : list_.files) rows_.push_back({entry.file_name, {}});
}

std::string Updater::FirstFilePath() const {
  return rows_.empty() ? std::string() : Path(rows_.front().file_name);
}

std::string Updater::CheckList() const {
  if (list_.files.empty()) return "Update.ini lists no files to download.";
  // Every name a row writes: its file, its backup and its download.
  std::vector<std::pair<std::string, std::string>> claimed;  // name, owner
  for (const auto& entry : list_.files) {
    const std::string& name = entry.file_name;
    if (!entry.name_refusal.empty())
      return "Refused to download " + Quoted(name) + ": " + entry.name_refusal +
             ". A download may only be saved under a plain name in the program's folder.";
    if (!entry.sha256)
      return Quoted(name) + " has no SHA-256 digest in Update.ini, so it cannot be verified.";
    const std::string claims[] = {name, BackupName(name), TempName(name)};
    for (const std::string& claim : claims) {
      for (const auto& [other, owner] : claimed) {
        if (core::SameText(other, claim))
          return Quoted(name) + " and " + Quoted(owner) + " would overwrite each other's " +
                 "files (" + Quoted(claim) + ").";
      }
    }
    for (const std::string& claim : claims) claimed.emplace_back(claim, name);
  }
  return {};
}

std::string Updater::Download(size_t row, const std::string& temp, const UpdateRunHooks& hooks,
                              bool& cancelled) {
  const auto& entry = list_.files[row];
  core::Sha256 hash;
  std::vector<uint8_t> pending;
  auto flush = [&] {
    if (pending.empty()) return true;
    if (!files_.AppendFile(temp, pending)) return false;
    pending.clear();
    return true;
  };
  if (!files_.WriteFile(temp, {}))
    return Quoted(entry.file_name) + " could not be saved: the program's folder cannot be written.";
  const auto result = http_.Get(
      entry.address,
      [&](std::span<const uint8_t> piece) {
        hash.Update(piece);
        pending.insert(pending.end(), piece.begin(), piece.end());
        return pending.size() < kFlushSize || flush();
      },
      [&](const platform::HttpProgress& p) {
        rows_[row].download_text = KbText(p.received);
        if (hooks.progress) hooks.progress(row, p);
        return !(hooks.cancelled && hooks.cancelled());
      });
  if (result.outcome == platform::HttpOutcome::Cancelled) {
    cancelled = true;
    return "cancelled";
  }
  if (!result.ok() || !flush()) {
    // A sink that refused a piece could not write it.
    if (result.outcome == platform::HttpOutcome::SinkFailed || result.ok())
      return Quoted(entry.file_name) +
             " could not be saved: the program's folder cannot be written.";
    return Quoted(entry.file_name) +
           " could not be downloaded: " + platform::HttpFailureText(result) + ".";
  }
  const std::string digest = hash.HexDigest();
  if (digest != *entry.sha256)
    return Quoted(entry.file_name) +
           " is not the file the vendor published: its SHA-256 digest does not match Update.ini.";
  return {};
}

std::string Updater::Install(size_t row, const std::string& temp) {
  const std::string& name = list_.files[row].file_name;
  const std::string path = Path(name);
  const std::string backup_name = BackupName(name);
  const std::string backup = Path(backup_name);
  Installed done{name, false};
  if (files_.FileExists(path)) {
    if ((files_.Exists(backup) && !files_.DeleteFile(backup)) || !files_.MoveFile(path, backup))
      return std::string(kBackupFailedMessage) + " (" + backup_name + ")";
    done.had_old = true;
  }
  if (!files_.MoveFile(temp, path)) {
    // Put this one back at once; the rows before it go back with the rest.
    if (done.had_old) files_.MoveFile(backup, path);
    return Quoted(name) + " could not be moved into place.";
  }
  installed_.push_back(done);
  return {};
}

std::string Updater::RollBack(bool& trouble) {
  std::string failed;
  for (auto it = installed_.rbegin(); it != installed_.rend(); ++it) {
    const std::string& name = it->name;
    const std::string path = Path(name);
    if (it->had_old) {
      const std::string backup_name = BackupName(name);
      if (!files_.MoveFile(Path(backup_name), path))
        failed += "\r" + Quoted(name) + " could not be put back from " + backup_name + ".";
    } else if (!files_.DeleteFile(path)) {
      failed += "\r" + Quoted(name) + ", new with this update, could not be removed.";
    }
  }
  const bool any = !installed_.empty();
  installed_.clear();
  trouble = !failed.empty();
  if (trouble) return "\r" + failed;
  return any ? "\r\rEvery file this update had replaced was put back as it was."
             : "\r\rNo installed file was changed.";
}

UpdateRunResult Updater::Run(const UpdateRunHooks& hooks) {
  UpdateRunResult result;
  installed_.clear();
  for (auto& row : rows_) row.download_text.clear();
  if (std::string refusal = CheckList(); !refusal.empty()) {
    result.message = refusal + "\r\rNo installed file was changed.";
    return result;
  }
  for (size_t row = 0; row < rows_.size(); ++row) {
    if (hooks.row_started) hooks.row_started(row);
    const std::string temp = Path(TempName(rows_[row].file_name));
    bool cancelled = false;
    std::string failure = Download(row, temp, hooks, cancelled);
    if (failure.empty()) failure = Install(row, temp);
    if (!failure.empty()) {
      files_.DeleteFile(temp);
      bool trouble = false;
      const std::string rolled_back = RollBack(trouble);
      result.cancelled = cancelled;
      // A cancel needs no message, unless the old files could not all be put back.
      if (!cancelled)
        result.message = failure + rolled_back;
      else if (trouble)
        result.message = "The update was cancelled." + rolled_back;
      return result;
    }
  }
  result.completed = true;
  return result;
}

}  // namespace corvane::updater
