#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/update_ini.h"
#include "platform/file_system.h"
#include "platform/http.h"

namespace corvane::updater {

inline constexpr const char* kCompletedMessage =
    "OK, Update Completed!\r\rClick OK Button to run now?";
inline constexpr const char* kBackupFailedMessage = "Unable to create backup file.";

// One row of the download list.
struct UpdateRow {
  std::string file_name;
  std::string download_text;  // "" at first, then "%d KB"
};

// "%d KB" of a byte count, rounded down.
std::string KbText(uint64_t bytes);

// The backup name of a file: its extension replaced by ".BAK" ("Corvane.exe"
// -> "Corvane.BAK"), or ".BAK" appended when it has none.
std::string BackupName(std::string_view file_name);

struct UpdateRunHooks {
  std::function<void(size_t row)> row_started;
  // After every piece received (and at the start with 0); the window
  // repaints and pumps its messages here.
  std::function<void(size_t row, const platform::HttpProgress&)> progress;
  std::function<bool()> cancelled;
};

struct UpdateRunResult {
  bool completed = false;  // every file is installed
  bool cancelled = false;  // the user stopped it (no message is due)
  std::string message;     // why it stopped, naming the file; "" when completed or cancelled
};

// The updater's work on its own folder. A run downloads each listed file to
// a temporary name beside it, checks that the transfer is complete and that
// its SHA-256 is the one Update.ini gives, and only then keeps the installed
// file as its ".BAK" and moves the download into place. Any failure stops the
// run and puts every file this run replaced back from its ".BAK" (and removes
// files it added), so the folder holds the complete old or the complete new
// version, never a mix. The list is checked before anything is fetched: a bad
// file name, a missing digest or two files sharing a name refuse the run.
class Updater {
 public:
  Updater(platform::FileSystem& files, platform::Http& http, std::string folder);

  // Reads Update.ini from the folder and fills the rows.
  void Load();
  std::vector<UpdateRow>& rows() { return rows_; }

  UpdateRunResult Run(const UpdateRunHooks& hooks);
  // The program to start after a completed run: the first row's file.
  std::string FirstFilePath() const;

 private:
  struct Installed {
    std::string name;      // the file name in the program's folder
    bool had_old = false;  // the old file is at its .BAK name
  };
  std::string CheckList() const;
  std::string Download(size_t row, const std::string& temp, const UpdateRunHooks& hooks,
                       bool& cancelled);
  std::string Install(size_t row, const std::string& temp);
  // Puts back every file this run installed; the text for the message, and
  // trouble set when a file could not be put back.
  std::string RollBack(bool& trouble);
  std::string Path(std::string_view name) const { return platform::JoinPath(folder_, name); }

  platform::FileSystem& files_;
  platform::Http& http_;
  std::string folder_;
  formats::UpdateIni list_;
  std::vector<UpdateRow> rows_;
  std::vector<Installed> installed_;
};

}  // namespace corvane::updater
