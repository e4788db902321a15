#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/app_config.h"
#include "formats/update_ini.h"
#include "platform/file_system.h"
#include "platform/http.h"

namespace corvane::app {

inline constexpr const char* kUpdateIniPath = "/update/Update.ini";
using formats::kUpdateIniName;
inline constexpr const char* kUpdaterProgram = "CorvaneUpdate.exe";

inline constexpr const char* kLiveUpdateCaption = "Live Update";
inline constexpr const char* kLiveUpdateText = "The newest version is testing , wait please...";
inline constexpr const char* kUpdateOfferMessage =
    "A newer version of Corvane is available, Corvane will shut down to install the newer "
    "version.\rWould you like to update now?";
inline constexpr const char* kUpToDateMessage =
    "There are no updates available at this time.\rYour Corvane is up-to-date.";
inline constexpr const char* kServerUnreachableMessage =
    "The update server could not be reached.\rPlease check your Internet connection and try "
    "again later.";
inline constexpr const char* kNotStoredMessage =
    "Update.ini could not be saved in Corvane's folder.\rPlease make sure that Corvane may write "
    "to its folder and try again.";
inline constexpr const char* kUpdaterNotStartedMessage =
    "CorvaneUpdate.exe could not be started from the program's folder.\rPlease reinstall "
    "Corvane to update it.";

// Versions compare as dotted numbers: 10.0 is newer than 5.0, 5.10 newer than
// 5.9, 5.1 equals 5.1.0. An empty installed version counts as older than
// anything offered. An offered text that is not a dotted number is never newer
// (unless the installed one is empty).
bool IsNewerVersion(std::string_view offered, std::string_view installed);

// What one check learned.
struct UpdateOffer {
  bool reached = false;         // Update.ini arrived whole (and was stored when asked)
  bool store_failed = false;    // it arrived, but could not be written beside the program
  std::string failure;          // why not, when !reached
  std::string offered_version;  // [Version] Ver
  std::string installed_version;
  bool newer = false;
};

// Fetches the version file from the vendor's server and compares. When
// store_in is given and the file arrived whole, it is written there as
// "Update.ini" (for the updater); a failed transfer never touches it.
UpdateOffer FetchUpdateOffer(platform::Http& http, const AppConfig& config,
                             std::string_view installed_version,
                             platform::FileSystem* files = nullptr, std::string_view store_in = {});

// The window side of the check.
struct UpdateCheckHooks {
  std::function<void()> show_live_update;  // the "Live Update" window (interactive only)
  std::function<void()> close_live_update;
  std::function<bool(const std::string& text)> ask_yes_no;
  std::function<void(const std::string& text)> inform;
  // Opens the program through the shell with a normal window; false when it
  // could not be started.
  std::function<bool(const std::string& path)> open_program;
  std::function<void()> terminate;  // ends the application
};

enum class UpdateCheckEnd { UpdaterStarted, Declined, UpToDate, NotReached, UpdaterFailed };

// The check: silent (at start-up) or interactive (the options window's
// button). Only an offered newer version is ever shown from the silent check.
UpdateCheckEnd RunUpdateCheck(bool interactive, platform::Http& http, platform::FileSystem& files,
                              std::string_view program_dir, const AppConfig& config,
                              std::string_view installed_version, const UpdateCheckHooks& hooks);

}  // namespace corvane::app
