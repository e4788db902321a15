#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::platform::sim {

// A Windows path reduced the way Windows reduces it: "/" read as "\",
// repeated separators, "." and ".." resolved, trailing dots and spaces of a
// name dropped, relative paths taken from the current folder.
struct WinPath {
  char drive = 'C';                // upper case
  std::vector<std::string> parts;  // below the drive root

  std::string Text() const;  // "C:\dir\file" ("C:\" for the root)
  std::string Key() const;   // Text() upper-cased, for lookup tables
  bool IsRoot() const { return parts.empty(); }
  // True when this path is prefix itself or lies below it (case-insensitive).
  bool StartsWith(const WinPath& prefix) const;
};

// nullopt for paths that name no drive folder (UNC, device names, empty).
std::optional<WinPath> ParseWinPath(std::string_view path, std::string_view current_dir = {});

// UTF-8 <-> host paths, portable to Windows hosts.
std::filesystem::path HostPath(std::string_view utf8);
std::string HostName(const std::filesystem::path& path);  // the last element, UTF-8

}  // namespace corvane::platform::sim
