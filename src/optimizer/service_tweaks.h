#pragma once

#include <array>
#include <span>
#include <string_view>

namespace corvane::optimizer {

inline constexpr size_t kServiceCount = 22;

// One service the optimizer switches. model_codes holds one character per
// optimisation model (Windows Default .. Campus): '2' keeps the service on,
// '4' switches it off.
struct ServiceTweak {
  std::string_view service;  // key name under SYSTEM\CurrentControlSet\Services
  std::string_view caption;
  std::string_view description;
  std::string_view model_codes;
};

// The 22 services for a Windows major version: entries 1-14 are shared,
// 15-22 differ between Windows 2000/XP/2003 and Vista or later.
std::span<const ServiceTweak, kServiceCount> ServiceTable(int windows_major);

// The boxes a model checks (model index 0..6; 6, Customization, checks none).
std::array<bool, kServiceCount> ServicePreset(int windows_major, int model);

}  // namespace corvane::optimizer
