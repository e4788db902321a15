#include "app/update_check.h"

#include <algorithm>
#include <vector>

#include "core/text.h"
#include "formats/update_ini.h"

namespace corvane::app {
namespace {

// "5.10.2" -> {5, 10, 2}; false for anything but digits and dots (a
// surrounding "v" or spaces are not tolerated either, so nothing odd is offered).
bool ParseDotted(std::string_view text, std::vector<uint64_t>& parts) {
  parts.clear();
  if (text.empty()) return false;
  uint64_t value = 0;
  size_t digits = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '.') {
      if (digits == 0) return false;
      parts.push_back(value);
      value = 0;
      digits = 0;
    } else if (text[i] >= '0' && text[i] <= '9') {
      if (++digits > 9) return false;  // far beyond any version, and no overflow
      value = value * 10 + uint64_t(text[i] - '0');
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

bool IsNewerVersion(std::string_view offered, std::string_view installed) {
  const std::string installed_text = core::Trim(installed);
  if (installed_text.empty()) return true;
  std::vector<uint64_t> a, b;
  if (!ParseDotted(core::Trim(offered), a)) return false;
  if (!ParseDotted(installed_text, b)) return true;  // anything dotted beats an unreadable one
  const size_t n = std::max(a.size(), b.size());
  a.resize(n, 0);
  b.resize(n, 0);
  return a > b;
}

UpdateOffer FetchUpdateOffer(platform::Http& http, const AppConfig& config,
                             std::string_view installed_version, platform::FileSystem* files,
                             std::string_view store_in) {
  UpdateOffer offer;
  offer.installed_version = std::string(installed_version);
  std::vector<uint8_t> body;
  constexpr size_t kMaxSize = 1 << 20;  // a version file is a few hundred bytes
  const auto result = http.Get(config.Url(kUpdateIniPath),
                               [&](std::span<const uint8_t> piece) {
                                 if (body.size() + piece.size() > kMaxSize) return false;
                                 body.insert(body.end(), piece.begin(), piece.end());
                                 return true;
                               },
                               {});
  if (!result.ok()) {
    offer.failure = platform::HttpFailureText(result);
    return offer;
  }
  offer.reached = true;
  if (files) {
    // Written beside and swapped in, so the updater never reads half a file.
    const std::string path = platform::JoinPath(store_in, kUpdateIniName);
    const std::string temp = path + ".tmp";
    const bool stored = files->WriteFile(temp, body).ok() && files->MoveFile(temp, path).ok();
    if (!stored) {
      files->DeleteFile(temp);
      offer.reached = false;
      offer.store_failed = true;
      offer.failure = "Update.ini could not be written to the program's folder";
      return offer;
    }
  }
  offer.offered_version = formats::ParseUpdateIni(body).offered_version;
  offer.newer = IsNewerVersion(offer.offered_version, installed_version);
  return offer;
}

UpdateCheckEnd RunUpdateCheck(bool interactive, platform::Http& http, platform::FileSystem& files,
                              std::string_view program_dir, const AppConfig& config,
                              std::string_view installed_version, const UpdateCheckHooks& hooks) {
  if (interactive && hooks.show_live_update) hooks.show_live_update();
  const UpdateOffer offer = FetchUpdateOffer(http, config, installed_version, &files, program_dir);
  if (interactive && hooks.close_live_update) hooks.close_live_update();
  if (!offer.reached) {
    if (interactive)
      hooks.inform(offer.store_failed ? kNotStoredMessage : kServerUnreachableMessage);
    return UpdateCheckEnd::NotReached;
  }
  if (!offer.newer) {
    if (interactive) hooks.inform(kUpToDateMessage);
    return UpdateCheckEnd::UpToDate;
  }
  if (!hooks.ask_yes_no(kUpdateOfferMessage)) return UpdateCheckEnd::Declined;
  if (!hooks.open_program(platform::JoinPath(program_dir, kUpdaterProgram))) {
    hooks.inform(kUpdaterNotStartedMessage);
    return UpdateCheckEnd::UpdaterFailed;
  }
  hooks.terminate();
  return UpdateCheckEnd::UpdaterStarted;
}

}  // namespace corvane::app
