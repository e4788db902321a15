#pragma once

#include <string>
#include <string_view>

namespace corvane::regclean {

// The four steps of the registry cleaner's scan page.
enum class ScanStep { kOptions = 0, kScanning = 1, kResults = 2, kFinished = 3 };

// What a step shows: its texts, the controls that are visible and the step picture.
struct StepView {
  std::string_view title;
  std::string_view instruction;
  std::string_view step_text;
  bool hint_line;
  bool progress_area;
  bool select_all;
  bool scan_now;
  bool abort;
  bool back;
  bool repair;
  bool finish;
  std::string_view picture;  // "BigFastScan" is the animated one
};

const StepView& ViewOfStep(ScanStep step);

// "%d second" below 2, "%d seconds" from 2 on.
std::string SecondsText(long long seconds);
// "Elapsed time: %d second(s)", the problems header after a scan.
std::string ElapsedTimeText(long long seconds);
std::string FaultsFoundText(int total);   // "%d Faults Found"
std::string EntriesFoundText(int total);  // "%d Entries Found"

inline constexpr std::string_view kNothingSelectedMessage =
    "Please select the specific options before scanning.";

}  // namespace corvane::regclean
