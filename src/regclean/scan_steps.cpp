#include "regclean/scan_steps.h"

namespace corvane::regclean {
namespace {

constexpr StepView kSteps[] = {
    {"Scan your PC with below options",
     "Check the items you want to scan and click Scan Now button below.", "Step 1 of 4",
     /*hint_line=*/true, /*progress_area=*/true, /*select_all=*/true, /*scan_now=*/true,
     /*abort=*/false, /*back=*/false, /*repair=*/false, /*finish=*/false, "BigFastScan1"},
    {"Scan in process......", "If you would like to stop the scanning, please press \"Abort\".",
     "Step 2 of 4", false, true, false, false, true, false, false, false, "BigFastScan"},
    {"Scan results", "Faults have been detected.", "Step 3 of 4", false, false, true, false, false,
     true, true, false, "BigFastScan1"},
    {"Finished", "Faults have been repaired.", "Step 4 of 4", false, false, false, false, false,
     false, false, true, "BigFastScan1"},
};

}  // namespace

const StepView& ViewOfStep(ScanStep step) {
  return kSteps[static_cast<int>(step)];
}

std::string SecondsText(long long seconds) {
  return std::to_string(seconds) + (seconds < 2 ? " second" : " seconds");
}

std::string ElapsedTimeText(long long seconds) {
  return "Elapsed time: " + SecondsText(seconds);
}

std::string FaultsFoundText(int total) {
  return std::to_string(total) + " Faults Found";
}

std::string EntriesFoundText(int total) {
  return std::to_string(total) + " Entries Found";
}

}  // namespace corvane::regclean
