#pragma once

#include <string>
#include <vector>

namespace corvane::privacy {

// What the "Modify Exclude Item" dialog is fed and hands back.
struct ExcludeDataInput {
  int preset_choice = -1;  // into ExcludeDataChoices(), -1: none
  std::string text;        // the row's Name
};
struct ExcludeDataResult {
  bool accepted = false;
  int choice = -1;
  std::string text;
};

// The items the dialog's drop-down offers.
std::vector<std::string> ExcludeDataChoices();
// The choice that names an item (by its text), or -1.
int ExcludeDataChoiceOf(const std::string& item_name);
// OK may be pressed: a choice is made and the text is not blank.
bool ExcludeDataCanAccept(int choice, const std::string& text);

inline constexpr const char* kModifyExcludeCaption = "Modify Exclude Item";

}  // namespace corvane::privacy
