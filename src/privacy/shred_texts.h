/*
 * Holds the fixed texts of the shredder window: the instructions, the list heading and warning
 * footer, the level caption, the prompts for an empty list and for confirmation, the completion
 * and folder-browser titles, and the menu items that add and remove list entries. Each is a
 * string_view over a literal, so it lives for the whole program and needs no setup at startup.
 */
#pragma once

#include <string_view>

namespace corvane::privacy {

// The shredder window's own texts.
inline constexpr std::string_view kShredInstructionText =
    "Use the Add and Remove buttons to select items for the Shred list. Once you are sure of "
    "your selection,choose a shred level and click the Shred button to permanently erase the "
    "files.";
inline constexpr std::string_view kShredListHeading = "  Shred list";
inline constexpr std::string_view kShredFooterText = "      Warning: Files cannot be recovered.";
inline constexpr std::string_view kShredLevelCaption = "Shred Level";
inline constexpr std::string_view kShredEmptyListText =
    "You haven't added the files you want to deleted to the list!";
inline constexpr std::string_view kShredConfirmText =
    "The selected file will be permanently deleted! Do you want to continue?\r\r"
    "Important: This action is immediate and is NOT reversible!";
inline constexpr std::string_view kShredCompletionTitle = "Evidence Cleaner";
inline constexpr std::string_view kShredBrowseTitle = "Select Drive or Directory";
inline constexpr std::string_view kAddFilesItem = "Add Files...";
inline constexpr std::string_view kAddRecycleFilesItem = "Add All Recycle Files...";
inline constexpr std::string_view kRemoveSelectedItem = "Remove Selected Files from the list";
inline constexpr std::string_view kRemoveAllItem = "Remove All Files from the list";

}  // namespace corvane::privacy
