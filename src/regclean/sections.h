#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "core/reg_value.h"

namespace corvane::regclean {

// One call of a section's scan entry: the root and the start path it walks.
// A section with no registry root (the shortcut walk) has root nullopt.
struct CheckCall {
  std::optional<core::RootKey> root;
  std::string_view start_path;
};

// A row of the section table, in scan order. The caption is also the
// section's key in the selection file, the scan result file and, for the
// sections that take the ignore list, the ignore category.
struct SectionInfo {
  int number;
  std::string_view caption;
  std::string_view description;
  std::span<const CheckCall> calls;
  bool takes_ignore_list;  // whether the check tests the ignore list
};

std::span<const SectionInfo> Sections();
// number is 1..17.
const SectionInfo& SectionByNumber(int number);
// The section whose caption equals text exactly, or nullptr.
const SectionInfo* SectionByCaption(std::string_view caption);

}  // namespace corvane::regclean
