/*
 * Supplies the items of the exclude-item dialog's drop-down, finds an item's index among them, and
 * decides when OK may be pressed.
 */
#include "privacy/evidence_exclude_dialog.h"

#include "core/text.h"

namespace corvane::privacy {

std::vector<std::string> ExcludeDataChoices() {
  return {"Address Bar History", "Cookies", "Favorites Export File"};
}

int ExcludeDataChoiceOf(const std::string& item_name) {
  const auto choices = ExcludeDataChoices();
  for (size_t i = 0; i < choices.size(); ++i)
    if (choices[i] == item_name) return static_cast<int>(i);
  return -1;
}

// The range check keeps the -1 of "no choice" and any stale index from passing.
bool ExcludeDataCanAccept(int choice, const std::string& text) {
  return choice >= 0 && choice < static_cast<int>(ExcludeDataChoices().size()) &&
         !core::Trim(text).empty();
}

}  // namespace corvane::privacy
