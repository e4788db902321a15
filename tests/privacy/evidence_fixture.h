/*
 * Gives the privacy tests a simulated machine with user shell folders, plus a Scan helper. Scan
 * runs ScanEvidence on chosen catalog items using the machine's own exclusion list and scan state.
 * Because exclusions is a public member used by every Scan on the machine, whatever is loaded into
 * it applies to the scans that follow.
 */
#pragma once

#include <string>
#include <vector>

#include "privacy/evidence_scan.h"
#include "regclean/test_machine.h"

namespace corvane::privacy::test {

inline constexpr const char* kExplorer = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer";
// Prefix that turns a current-user key path into the location text that records carry.
inline constexpr const char* kUserRoot = "HKEY_CURRENT_USER\\";

// A simulated PC whose user has the shell folders the file items start from.
class EvidenceMachine : public regclean::test::TestMachine {
 public:
  EvidenceMachine() {
    Key(core::RootKey::CurrentUser, std::string(kExplorer) + "\\Shell Folders")
        .String("SendTo", "C:\\Users\\u\\SendTo")
        .String("Recent", "C:\\Users\\u\\Recent")
        .String("AppData", "C:\\Users\\u\\AppData")
        .String("Local AppData", "C:\\Users\\u\\Local");
  }

  // Shorthand for planting under the current-user root.
  platform::sim::KeyPlanter User(const std::string& path) {
    return Key(core::RootKey::CurrentUser, path);
  }

  // Scans the named items (all of them when empty).
  EvidenceScanResult Scan(const std::vector<std::string>& names = {},
                          EvidenceScanObserver* observer = nullptr) {
    // One flag per catalog item in catalog order, the shape ScanEvidence takes; a name that
    // matches no item ticks nothing.
    std::vector<bool> ticked;
    for (const EvidenceItem& item : EvidenceCatalog()) {
      bool on = names.empty();
      for (const std::string& n : names) on = on || n == item.name;
      ticked.push_back(on);
    }
    // Scan progress is discarded.
    core::NullProgress progress;
    EvidenceScanContext context{machine(), exclusions, state, progress, observer};
    return ScanEvidence(context, ticked);
  }

  // Read by every Scan; tests Load it from the exclusion file so that new exclusions take effect.
  TExcludeContents exclusions;
  // Scan state handed to each scan, starting as kScanning.
  core::ScanState state{core::kScanning};
};

}  // namespace corvane::privacy::test
