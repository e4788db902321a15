#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "changes/change_step.h"
#include "platform/machine.h"
#include "utilities/error_fix_list.h"

namespace corvane::utilities {

inline constexpr std::string_view kErrorFixSelectMessage =
    "Please select the specific item for this operation!";
inline constexpr std::string_view kErrorFixSuccess = "The error(s) has been repaired successfully!";
inline constexpr std::string_view kErrorFixInstruction =
    "Select the error options from the list below, and click button 'Repair' to proceed. ";
inline constexpr std::string_view kErrorFixSelectAll =
    "Select All  (except IE 5.x and IE 6.x options)";
inline constexpr std::string_view kBrowserReinstallWarning =
    "Warning: This option is just suitable for the case that the IE\r"
    "was incompletely uninstalled and thus unable to reinstall the IE.\r"
    "If your IE works fine or it hasn't been uninstalled, please DO\r"
    "NOT select this option, otherwise it would create troubles for\r"
    "your IE performance.\r\rAre you sure to select this option?";
// The first two rows are the browser reinstall options.
inline constexpr size_t kBrowserReinstallRows = 2;

// What happened to one checked row in a repair.
struct ErrorFixOutcome {
  std::string title;
  enum class Result { Applied, NothingToFix, Failed } result = Result::Applied;
  size_t applied = 0;      // values written or deleted
  size_t not_present = 0;  // values of keys that are not there: left alone
  std::string reason;      // Failed: why
};

struct ErrorFixRun {
  bool backup_ok = true;
  std::string backup_file;
  std::string backup_error;
  std::vector<ErrorFixOutcome> outcomes;  // checked rows, in list order
  size_t malformed_specs = 0;             // skipped
  // The message shown at the end: what was applied and what was not.
  std::string Message() const;
  bool AllApplied() const;
};

// The Error Fix list: the errors of "errorlist.txt" (one row per run of lines
// with the same Title) followed by four rows that only describe a problem.
class ErrorFixModel {
 public:
  struct Row {
    std::string caption;
    std::string description;  // built-in rows; fix rows take their record's
    bool fixable = false;     // a row of the file ("reg")
    bool checked = false;
  };

  // Builds the rows from the file's records; the built-in rows come after.
  void Load(ErrorListFile file);
  // The file could not be read: an empty list, without the built-in rows.
  void LoadFailed() { *this = ErrorFixModel(); }

  const std::vector<Row>& rows() const { return rows_; }
  const std::vector<TErrorContentItem>& records() const { return records_; }
  size_t malformed_lines() const { return malformed_lines_; }

  // The description shown for a row: a fix row's first record with its Title.
  std::string Description(size_t row) const;
  // Checking one of the first two rows must be confirmed first.
  bool NeedsWarning(size_t row, bool checking) const {
    return checking && row < kBrowserReinstallRows;
  }
  void SetChecked(size_t row, bool checked);
  // Every row from the third on takes the state; the first two are unchecked.
  void SelectAll(bool checked);
  bool AnyChecked() const;

  // The registry changes of one row: every spec of every record whose
  // trimmed Title is the row's. A malformed spec is counted and skipped;
  // false with reason when a spec's integer data is not a number, and then
  // nothing of that row may be applied.
  bool PlanRow(size_t row, std::vector<changes::ChangeStep>& steps, size_t& malformed,
               std::string& reason) const;

  // Repairs the checked rows after writing one backup of everything they
  // touch; nothing is changed when that backup could not be written.
  ErrorFixRun Repair(platform::Machine& machine) const;

 private:
  std::vector<TErrorContentItem> records_;
  std::vector<Row> rows_;
  size_t malformed_lines_ = 0;
};

// Reads "errorlist.txt" beside the program into the model; false with the
// message to show when it cannot be read (the model is then empty).
bool LoadErrorFixList(platform::Machine& machine, ErrorFixModel& model, std::string& error);

}  // namespace corvane::utilities
