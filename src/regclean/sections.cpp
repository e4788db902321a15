#include "regclean/sections.h"

#include <stdexcept>

#include "regclean/records.h"

namespace corvane::regclean {
namespace {

using core::RootKey;

constexpr CheckCall kActiveX[] = {{RootKey::ClassesRoot, ""}, {RootKey::ClassesRoot, ""}};
constexpr CheckCall kAppPaths[] = {
    {RootKey::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths"}};
constexpr CheckCall kEmptyKeys[] = {{RootKey::Users, ""}};
constexpr CheckCall kFileExtensions[] = {
    {RootKey::ClassesRoot, ""},
    {RootKey::CurrentUser, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts"}};
constexpr CheckCall kFonts[] = {
    {RootKey::LocalMachine, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts"}};
constexpr CheckCall kHelp[] = {{RootKey::LocalMachine, ""}};
constexpr CheckCall kAssociations[] = {{RootKey::ClassesRoot, ""},
                                       {RootKey::ClassesRoot, ""},
                                       {RootKey::LocalMachine, ""},
                                       {RootKey::CurrentUser, ""}};
constexpr CheckCall kShortcuts[] = {{std::nullopt, ""}};
constexpr CheckCall kMru[] = {
    {RootKey::CurrentUser,
     "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32\\OpenSaveMRU"}};
constexpr CheckCall kSharedDlls[] = {
    {RootKey::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDlls"}};
constexpr CheckCall kSounds[] = {{RootKey::LocalMachine, "Control Panel\\Sounds"}};
constexpr CheckCall kStartMenu[] = {
    {RootKey::CurrentUser,
     "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\MenuOrder\\Start Menu2\\Programs"}};
constexpr CheckCall kStartup[] = {
    {RootKey::CurrentUser, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\MenuOrder"}};
constexpr CheckCall kServices[] = {{RootKey::LocalMachine, "SYSTEM\\CurrentControlSet\\Services"}};
constexpr CheckCall kSystemSoftware[] = {{RootKey::LocalMachine, ""}, {RootKey::Users, ""}};
constexpr CheckCall kUninstall[] = {
    {RootKey::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall"}};
constexpr CheckCall kUserSoftware[] = {{RootKey::CurrentUser, ""}};

constexpr SectionInfo kSections[kSectionCount] = {
    {1, "ActiveX, OLE/COM Entries",
     "The ActiveX, OLE, COM sections of registry contain some invalid entities that could cause "
     "system error, and application crash.",
     kActiveX, true},
    {2, "Application Paths",
     "Application Paths section of registry may contain invalid entities that point to the "
     "incorrect application path.",
     kAppPaths, true},
    {3, "Empty Registry Keys",
     "Empty registry key refers to the entities in registry that no value to associate with.",
     kEmptyKeys, true},
    {4, "File Extensions", "Some invalid file extension entities may be existed in registry.",
     kFileExtensions, true},
    {5, "Font Entries",
     "The Font Entries section in registry contains some invalid entities that could cause the "
     "abnormal font style in applications.",
     kFonts, true},
    {6, "Help Section",
     "The Help File Information section of registry contains one ore more invalid entities that "
     "cause help file opening fail.",
     kHelp, true},
    {7, "Invalid File Associations",
     "The File Association section of registry may contain invalid file associations. If a file "
     "type is associated with a program that does not exist then it shows up as an irregularity.",
     kAssociations, true},
    {8, "Invalid Shortcuts",
     "The Shortcut section of registry may contain some invalid shortcut entities that link to "
     "the missing .exe file. This is caused by incorrectly installing and uninstalling software, "
     "or moving .lnk file.",
     kShortcuts, true},  // the driver passes no list, but the check consults it itself
    {9, "Most Recently Used Files", "Some registry entities that were used recently.", kMru, true},
    {10, "Shared DLL's Sections",
     "The Shared DLL section in registry contains some invalid or damaged entities that could "
     "cause the DLL conflict between two applications.",
     kSharedDlls, true},
    {11, "Sounds Section",
     "The sounds section of registry may contain some junk entities that cause system slow.",
     kSounds, false},
    {12, "Start Menu Items",
     "The Start Menu Section of registry may contain invalid entities linked to start menu "
     "programs.",
     kStartMenu, true},
    {13, "Startup Programs",
     "The Startup Program section of registry contains some invalid and damaged entities that "
     "would bring startup error and cause system slow when Windows start up.",
     kStartup, true},
    {14, "System Services",
     "System Service section of registry may contain some damaged entities related to system "
     "services.",
     kServices, false},
    {15, "System Software Settings",
     "The registry may contain some invalid or damaged system software settings records that "
     "need to be cleaned or repaired.",
     kSystemSoftware, true},
    {16, "Uninstall Entries",
     "The Uninstall Entries section of registry contains some invalid entities that link to the "
     "missing entities. This is caused by the incorrect installing and uninstalling of "
     "application in system.",
     kUninstall, true},
    {17, "User Software Settings",
     "The registry may contain some invalid or damaged user software settings records that need "
     "to be cleaned or repaired.",
     kUserSoftware, true},
};

}  // namespace

std::span<const SectionInfo> Sections() {
  return kSections;
}

const SectionInfo& SectionByNumber(int number) {
  if (number < 1 || number > kSectionCount) throw std::out_of_range("section number");
  return kSections[number - 1];
}

const SectionInfo* SectionByCaption(std::string_view caption) {
  for (const auto& s : kSections)
    if (s.caption == caption) return &s;
  return nullptr;
}

}  // namespace corvane::regclean
