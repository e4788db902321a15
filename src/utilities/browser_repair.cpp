/*
 * Plans, without applying them, the registry and file changes for thirteen numbered browser and
 * shell repairs. kSteps is a table in which each row names a repair number, an operation, a root
 * and key path, a comma-separated list of value names and sometimes a text. PlanBrowserRepair
 * walks the rows of one number in table order. Fixed-value operations become set or delete steps,
 * one per listed name. Lookup operations go to PlanLookups, which opens the key for reading as it
 * is now and derives deletions from what it finds. Each step carries a full display name built by
 * FullName, and a key that exists but cannot be read yields a refused step.
 */
#include "utilities/browser_repair.h"

#include <span>

#include "changes/outcome_text.h"
#include "core/text.h"

namespace corvane::utilities {
namespace {

using core::RootKey;
using Op = BrowserRepairOp;

constexpr RootKey HKLM = RootKey::LocalMachine;
constexpr RootKey HKCU = RootKey::CurrentUser;
constexpr RootKey HKU = RootKey::Users;

constexpr std::string_view kIeMain = "Software\\Microsoft\\Internet Explorer\\Main";
constexpr std::string_view kRun = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr std::string_view kExplorerPolicies =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";
constexpr std::string_view kSystemPolicies =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
constexpr std::string_view kIeRestrictions =
    "Software\\Policies\\Microsoft\\Internet Explorer\\Restrictions";

// Titles for the repair numbers; each number here is the repair field of the kSteps rows it
// selects.
constexpr BrowserRepairInfo kRepairs[] = {
    {1, "Repair IE HomePage and Default Page"},
    {2, "Repair IE Control"},
    {3, "Enable RegistryTools(Registry Editor)"},
    {4, "IE Search Engine"},
    {5, "Cancel IE Menu Items Restrictions"},
    {6, "Enable IE Right Button"},
    {7, "Get back Desktop Icon"},
    {8, "Enable IE Option Card"},
    {9, "Get Back Program Menu"},
    {10, "Enable control panel"},
    {11, "Remove IE Context Menu"},
    {12, "Delete IE Typed URL History"},
    {13, "Repair Toolbar Links and Names"},
};

// Lookups read the registry at planning time, before any planned step is applied, so the launcher
// search of repair 1 sees the old start page even though later rows of the same repair set it to
// about:blank.
constexpr BrowserRepairStepRow kSteps[] = {
    {1, Op::DeleteStartPageLaunchers, HKLM, kRun, ""},
    {1, Op::SetText, HKLM, kIeMain, "start page", "about:blank"},
    {1, Op::SetText, HKLM, kIeMain, "Window Title", "Microsoft Internet Explorer"},
    {1, Op::SetText, HKCU, kIeMain, "start page", "about:blank"},
    {1, Op::SetText, HKCU, kIeMain, "Window Title", "Microsoft Internet Explorer"},
    {1, Op::SetText, HKLM, "SOFTWARE\\Microsoft\\Internet Explorer\\Main",
     "Default_Page_URL,Default_Search_URL,Search Page", ""},
    {1, Op::DeleteValue, HKLM, kRun, "registry.exe"},
    {1, Op::RecycleTempDriveFile, HKLM, "", "", "Program Files\\registry.exe"},
    {1, Op::DeleteRegistryImporters, HKLM, kRun, ""},
    {2, Op::SetFourZeroBytes, HKLM, kExplorerPolicies, "NoFolderOptions"},
    // The policy key is "Control Panel"; a key of any other name is never read.
    {2, Op::SetZero, HKU,
     ".DEFAULT\\Software\\Policies\\Microsoft\\Internet Explorer\\Control Panel", "homepage"},
    {3, Op::SetZero, HKCU, kSystemPolicies, "DisableRegistryTools"},
    {4, Op::SetSearchPage, HKLM, "SOFTWARE\\Microsoft\\Internet Explorer\\Search",
     "CustomizeSearch,SearchAssistant"},
    {5, Op::SetZero, HKCU, kIeRestrictions,
     "NoViewSource,NoBrowserContextMenu,NoBrowserClose,NoBrowserOptions,NoBrowserSaveAs,"
     "NoFavorites,NoFileNew,NoFileOpen,NoFindFiles,NoSelectDownloadDir,NoTheaterMode,"
     "NoAddressBar,NoToolBar,NoLinksBar"},
    {5, Op::SetZero, HKU,
     ".DEFAULT\\Software\\Policies\\Microsoft\\Internet Explorer\\Restrictions",
     "NoViewSource,NoBrowserContextMenu"},
    {6, Op::SetZero, HKCU, kIeRestrictions, "NoBrowserContextMenu"},
    {7, Op::SetZero, HKCU, kExplorerPolicies, "NoDesktop"},
    {8, Op::SetFourZeroBytes, HKCU, kExplorerPolicies, "NoFolderOptions"},
    {8, Op::SetZero, HKCU, kExplorerPolicies, "RestrictRun"},
    {9, Op::SetZero, HKU,
     ".DEFAULT\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer",
     "NoRun,NoLogOff,NoFind,NoClose,NoSetFolders,NoFavoritesMenu,NoStartBanner"},
    {10, Op::SetZero, HKCU, kSystemPolicies,
     "NoSecCPL,NoDispCPL,NoDispBackgroundPage,NoDispScrSavPage,NoDispAppearancePage,"
     "NoDispSettingsPage,NoDevMgrPage,NoConfigPage,NoVirtMemPage,NoFileSysPage,NoNetSetup,"
     "NoNetSetupIDPage,NoNetSetupSecurityPage,NoWorkgroupContents,NoEntireNetwork,"
     "NoFileSharingControl"},
    {11, Op::DeleteEveryValue, HKCU, "Software\\Microsoft\\Internet Explorer\\MenuExt", ""},
    {12, Op::DeleteEveryValue, HKCU, "Software\\Microsoft\\Internet Explorer\\TypedUrls", ""},
    {13, Op::DeleteEverySubkey, HKLM, "SOFTWARE\\Microsoft\\Internet Explorer\\Extensions", ""},
};

// For example FullName(HKCU, kIeMain, "start page") gives the root's name, then
// "\Software\Microsoft\Internet Explorer\Main\start page"; with no value name only the key is
// named.
std::string FullName(RootKey root, std::string_view path, std::string_view value = {}) {
  std::string name = std::string(core::RootKeyName(root)) + "\\" + std::string(path);
  if (!value.empty()) name += "\\" + std::string(value);
  return name;
}

// "a,b" gives "a" and "b"; "" gives no names, so a set row with an empty list plans nothing; a
// trailing comma adds no empty name.
std::vector<std::string_view> Names(std::string_view list) {
  std::vector<std::string_view> names;
  while (!list.empty()) {
    const size_t comma = list.find(',');
    names.push_back(list.substr(0, comma));
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return names;
}

// create_key is set so that a missing policy key is made for the value; deletions below never
// create keys.
changes::ChangeStep SetStep(const BrowserRepairStepRow& row, std::string_view name,
                            core::RawValue value) {
  return {.kind = changes::ChangeKind::SetValue,
          .name = FullName(row.root, row.path, name),
          .root = row.root,
          .path = std::string(row.path),
          .value_name = std::string(name),
          .value = std::move(value),
          .create_key = true};
}

changes::ChangeStep DeleteValueStep(const BrowserRepairStepRow& row, std::string_view name) {
  return {.kind = changes::ChangeKind::DeleteValue,
          .name = FullName(row.root, row.path, name),
          .root = row.root,
          .path = std::string(row.path),
          .value_name = std::string(name)};
}

// A key that is there but cannot be read: the repair cannot do its part.
changes::ChangeStep Unreadable(const BrowserRepairStepRow& row, const platform::Status& error) {
  // The step reuses the delete shape only to carry root and path; its name is the key alone and
  // refused holds the reason.
  changes::ChangeStep step = DeleteValueStep(row, "");
  step.name = FullName(row.root, row.path);
  step.refused = "the key could not be read (" + changes::ErrorText(error) + ")";
  return step;
}

// Only REG_SZ and REG_EXPAND_SZ data is searched; other types are passed over.
bool IsText(const core::RawValue& v) {
  return v.type == core::kRegSz || v.type == core::kRegExpandSz;
}

// Deletions found by looking into the key as it is now.
void PlanLookups(platform::Machine& machine, const BrowserRepairStepRow& row,
                 std::vector<changes::ChangeStep>& steps) {
  platform::Status error;
  auto key = machine.registry.Open(row.root, row.path, platform::KeyAccess::Read, false,
                                   platform::RegView::Default, &error);
  // A missing key means there is nothing to delete and yields no step; any other open failure
  // yields a refused step.
  if (!key) {
    if (!error.ok() && !error.not_found()) steps.push_back(Unreadable(row, error));
    return;
  }
  switch (row.op) {
    case Op::DeleteEveryValue:
      for (const auto& name : key->ValueNames()) steps.push_back(DeleteValueStep(row, name));
      return;
    case Op::DeleteEverySubkey:
      // Each subkey becomes a whole-tree deletion of path + "\" + name.
      for (const auto& name : key->SubkeyNames())
        steps.push_back({.kind = changes::ChangeKind::DeleteKeyTree,
                         .name = FullName(row.root, std::string(row.path) + "\\" + name),
                         .root = row.root,
                         .path = std::string(row.path) + "\\" + name});
      return;
    case Op::DeleteStartPageLaunchers: {
      std::string start_page;
      // The start page is read from HKLM only, and only when it is text.
      if (auto main = machine.registry.OpenRead(HKLM, kIeMain))
        if (auto v = main->Read("start page"); v && IsText(*v)) start_page = v->AsString();
      // A Run value named exactly like the start page is deleted alone and the search stops there.
      if (!start_page.empty() && key->ValueExists(start_page)) {
        steps.push_back(DeleteValueStep(row, start_page));
        return;
      }
      if (start_page.empty()) return;  // an empty page is in no data
      // Otherwise every text value whose data contains the start page is deleted; with start page
      // "home.htm", data "launcher.exe home.htm" matches.
      key->ForEachNamedValue([&](const std::string& name, const core::RawValue& v) {
        if (IsText(v) && v.AsString().find(start_page) != std::string::npos)
          steps.push_back(DeleteValueStep(row, name));
        return true;
      });
      return;
    }
    case Op::DeleteRegistryImporters:
      key->ForEachNamedValue([&](const std::string& name, const core::RawValue& v) {
        if (!IsText(v)) return true;
        // Upper-casing makes the match case-insensitive, so "regedit /s file.reg" matches in any
        // case and at any position.
        const std::string data = core::UpperCase(v.AsString());
        if (data.find("REGEDIT -S") != std::string::npos ||
            data.find("REGEDIT /S") != std::string::npos)
          steps.push_back(DeleteValueStep(row, name));
        return true;
      });
      return;
    default:
      return;
  }
}

}  // namespace

std::span<const BrowserRepairInfo> BrowserRepairs() {
  return kRepairs;
}

std::span<const BrowserRepairStepRow> BrowserRepairSteps() {
  return kSteps;
}

// A number with no rows in kSteps returns an empty plan.
std::vector<changes::ChangeStep> PlanBrowserRepair(platform::Machine& machine, int number,
                                                   const BrowserRepairOptions& options) {
  std::vector<changes::ChangeStep> steps;
  for (const auto& row : kSteps) {
    if (row.repair != number) continue;
    switch (row.op) {
      case Op::SetZero:
        for (auto name : Names(row.names))
          steps.push_back(SetStep(row, name, core::RawValue::Dword(0)));
        break;
      case Op::SetFourZeroBytes:
        for (auto name : Names(row.names))
          steps.push_back(SetStep(row, name, core::RawValue::Binary({0, 0, 0, 0})));
        break;
      case Op::SetText:
        for (auto name : Names(row.names))
          steps.push_back(SetStep(row, name, core::RawValue::String(row.text)));
        break;
      case Op::SetSearchPage:
        for (auto name : Names(row.names))
          steps.push_back(SetStep(row, name, core::RawValue::String(options.search_page)));
        break;
      case Op::DeleteValue:
        for (auto name : Names(row.names)) steps.push_back(DeleteValueStep(row, name));
        break;
      case Op::RecycleTempDriveFile: {
        // The Recycle Bin keeps the file, so this deletion can be undone too.
        const std::string temp = machine.system.TempDirectory();
        if (temp.size() < 3) break;
        const std::string file = temp.substr(0, 3) + std::string(row.text);
        steps.push_back({.kind = changes::ChangeKind::RecycleFile, .name = file, .file = file});
        break;
      }
      default:
        // The remaining operations depend on the key's current contents.
        PlanLookups(machine, row, steps);
        break;
    }
  }
  return steps;
}

}  // namespace corvane::utilities
