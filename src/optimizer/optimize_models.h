#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system_info.h"

namespace corvane::optimizer {

// The optimisation models in radio-group order.
enum Model : int {
  kWindowsDefault = 0,
  kOfficeModel = 1,
  kNotebookModel = 2,
  kHomeModel = 3,
  kInternetCafeModel = 4,
  kCampusModel = 5,
  kCustomization = 6,
};
inline constexpr int kModelCount = 7;
inline constexpr int kInitialModel = kOfficeModel;

// The radio group's item texts; item 0 names the running Windows version.
std::array<std::string, kModelCount> ModelCaptions(platform::WindowsVersion version);
// The text shown under the radio group for a model.
std::string ModelDescription(int model, platform::WindowsVersion version);

// A model by caption or by a short name ("office", "internet-cafe",
// "windows-default" ...), compared case-insensitively; -1 when none.
int FindModel(std::string_view name);
// The short names FindModel takes, in model order.
std::span<const std::string_view> ModelShortNames();

// The XP boxes a model checks, as rows 1..47 of the tweak catalog (index 0
// is row 1). "V" rows are checked on Windows major version 6 or later only.
std::array<bool, 47> TweakPreset(int model, int windows_major);

}  // namespace corvane::optimizer
