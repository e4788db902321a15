/*
 * Holds the fixed text and preset tables of the optimisation models, indexed by model number, and
 * turns them into what callers need. These are radio captions whose first item names the running
 * Windows version, per-model descriptions, a case-insensitive lookup from caption or short name
 * back to a model number, and the 47 tweak boxes a model checks. Every lookup assumes the arrays
 * follow the Model enum's order, so a new model needs an entry at the same index in each array.
 */
#include "optimizer/optimize_models.h"

#include <span>

#include "core/text.h"

namespace corvane::optimizer {
namespace {

// Indexed by Model; item 0 is the generic caption that ModelCaptions replaces for the Windows
// versions it recognises.
constexpr std::string_view kCaptions[kModelCount] = {
    "Windows Default",     "Office Model", "Notebook Model", "Home Model",
    "Internet Café Model", "Campus Model", "Customization"};

// The names FindModel accepts besides the captions; ModelShortNames hands out this array itself,
// so its order is model order.
constexpr std::string_view kShortNames[kModelCount] = {
    "windows-default", "office", "notebook", "home", "internet-cafe", "campus", "customization"};

// Indexed by Model; ModelDescription swaps entry 0 for a version-specific text on Windows 2000,
// 2003 and any major version 6.
constexpr std::string_view kDescriptions[kModelCount] = {
    "Reset to Windows XP default services",
    "Close a few services based on Windows default services, including terminal service, "
    "infrared device support, and wireless network support, but still remain Microsoft 'Networks "
    "File and Printer Sharing Service', Windows integrated firewall, and some compatible "
    "services. Besides supporting all functions of home-usage, it also makes system work fine "
    "during office and developing circumstance. ",
    "Close a few services based on Windows default services. Because most of the notebooks are "
    "used in office, it additionally opens wireless network and infrared device support based on "
    "Office PC Optimization Model. This is the most recommended model for most of notebook "
    "users. The system processes take up about 70M after the first installation of this model. ",
    "Close a few services that were infrequently used based on Windows default services, "
    "including printing service, computer browsing service, network file sharing, terminal "
    "service and infrared device support.",
    "According to the requirement of Internet Café, close lots of infrequently used services, "
    "including printing service, terminal service, infrared device support, wireless network "
    "support, windows online update, Windows integrated firewall, and so on, but Network File "
    "sharing is still remained. This model is suitable for Internet Café users to do some common "
    "actions such as browsing website, playing game, playing video file, and processing "
    "documents. ",
    "According to the circumstance of campus network, close some useless services, including "
    "printing service, terminal service, infrared device support, and wireless network support, "
    "but still remain Windows integrated firewall, and Network File sharing. This model is "
    "suitable for campus users to do some common actions such as browsing website, playing "
    "game, playing video file, sharing documents, and processing documents.",
    "Manually modify part of services settings.",
};

// One string per row 1..47, one character per model Office..Campus:
// x checked, . cleared, V checked on Windows Vista and later.
constexpr std::string_view kPresets[47] = {
    "xxxxx", "..xxx", ".....", ".....", "xxxxx", "xxxxx", ".x...", "xxxxx", ".....", ".....",
    "xxxxx", ".....", "xxxxx", "xxxxx", "..xxx", "..xxx", "..xxx", "..xxx", "xxxxx", "xxxxx",
    "...xx", ".....", "xxxxx", "xxxxx", ".xxxx", ".x...", ".....", "xxxxx", ".V...", ".V...",
    ".V...", "xx.xx", ".x.xx", "V.VVV", "...x.", "xx.xx", ".x.x.", "...x.", "xxxx.", "..x..",
    ".....", "xxxxx", "xxxx.", ".....", ".x.xx", ".x...", "...x.",
};

}  // namespace

// Combines major and minor as major*10+minor, so version 5.1 gives 51 and picks the XP caption; a
// version not listed, such as 6.2 giving 62, keeps the generic "Windows Default" caption.
std::array<std::string, kModelCount> ModelCaptions(platform::WindowsVersion version) {
  std::array<std::string, kModelCount> captions;
  for (int i = 0; i < kModelCount; ++i) captions[i] = std::string(kCaptions[i]);
  const int v = version.major * 10 + version.minor;
  if (v == 50) captions[0] = "Windows 2000 Default";
  if (v == 51) captions[0] = "Windows XP Default";
  if (v == 52) captions[0] = "Windows 2003 Default";
  if (v == 60) captions[0] = "Windows Vista Default";
  if (v == 61) captions[0] = "Windows 7 Default";
  return captions;
}

std::string ModelDescription(int model, platform::WindowsVersion version) {
  // Out-of-range models give an empty string rather than reading past the table.
  if (model < 0 || model >= kModelCount) return {};
  if (model == kWindowsDefault) {
    if (version.major == 5 && version.minor == 0) return "Reset to Windows 2000 default services";
    if (version.major == 5 && version.minor == 2) return "Reset to Windows 2003 default services";
    // Every major-6 version, 6.0 and 6.1 alike, gets the Vista text here.
    if (version.major == 6) return "Reset to Windows Vista default services";
  }
  return std::string(kDescriptions[model]);
}

// Tries the short name and then the caption of each model in model order and returns the first
// match; -1 when nothing matches.
int FindModel(std::string_view name) {
  for (int i = 0; i < kModelCount; ++i)
    if (core::SameText(name, kShortNames[i]) || core::SameText(name, kCaptions[i])) return i;
  return -1;
}

std::span<const std::string_view> ModelShortNames() {
  return kShortNames;
}

// Only Office through Campus have a preset column; Windows Default, Customization and out-of-range
// models return all 47 boxes cleared. Example: Home (3) reads character 2 of each row string, so
// row 1 "xxxxx" checks box 0 and row 3 "....." leaves box 2 clear, while for Notebook (2) row 29
// ".V..." is checked only when windows_major is 6 or more.
std::array<bool, 47> TweakPreset(int model, int windows_major) {
  std::array<bool, 47> checked{};
  if (model < kOfficeModel || model > kCampusModel) return checked;
  for (size_t row = 0; row < checked.size(); ++row) {
    const char mark = kPresets[row][model - kOfficeModel];
    checked[row] = mark == 'x' || (mark == 'V' && windows_major >= 6);
  }
  return checked;
}

}  // namespace corvane::optimizer
