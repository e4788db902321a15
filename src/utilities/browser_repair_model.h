#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "changes/change_step.h"
#include "platform/machine.h"
#include "utilities/browser_repair.h"

namespace corvane::utilities {

inline constexpr std::string_view kBrowserRepairSelectMessage =
    "Please select the specific item for this operation!";
inline constexpr std::string_view kBrowserRepairQuestion =
    "You will lose all of your personal settings of the Internet Explorer if you restore\r"
    "the default settings. We recommend you to restore your IE only if it couldn't work at "
    "all.\r\rDo you still want to restore the Internet Explorer to the default settings?";
inline constexpr std::string_view kStatusRepairing = "Repairing";
inline constexpr std::string_view kStatusCompleted = "Completed";
inline constexpr std::string_view kStatusFailed = "Failed";

// Where a repair row stands, and the colour its status is drawn in.
enum class RepairState { Untouched, Repairing, Completed, Failed };
enum class StatusColor { Black, Red, Green };
StatusColor BrowserRepairStatusColor(RepairState state);

// The Browser Repair list: one row per repair, every row checked at first.
// A run plans the checked rows, writes one backup of everything they will
// change and then repairs row by row; a row reads "Completed" only when all
// of its writes and deletions succeeded, else "Failed: " and the reason.
class BrowserRepairModel {
 public:
  struct Row {
    int number = 0;
    std::string name;
    RepairState state = RepairState::Untouched;
    std::string failure;  // why a Failed row failed
    bool checked = true;
  };
  // The Status column: "", "Repairing", "Completed" or "Failed: " and why.
  static std::string StatusText(const Row& row);

  explicit BrowserRepairModel(BrowserRepairOptions options);

  const std::vector<Row>& rows() const { return rows_; }
  void SetChecked(size_t row, bool checked);
  void SetAllChecked(bool checked);
  bool AnyChecked() const;

  // Plans the checked rows and writes their backup. False (with error) when
  // the backup could not be made whole: then nothing may be repaired.
  bool Prepare(platform::Machine& machine, std::string& error);
  const std::string& backup_file() const { return backup_file_; }

  // Repairs one prepared row (a row not prepared is left alone); true when
  // it ends "Completed".
  void MarkRepairing(size_t row);
  bool Repair(platform::Machine& machine, size_t row);

 private:
  BrowserRepairOptions options_;
  std::vector<Row> rows_;
  std::vector<std::vector<changes::ChangeStep>> plans_;
  std::vector<bool> prepared_;
  std::string backup_file_;
};

}  // namespace corvane::utilities
