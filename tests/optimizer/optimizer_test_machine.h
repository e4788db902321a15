#pragma once

#include <string>
#include <vector>

#include "formats/reg_file.h"
#include "regclean/test_machine.h"

namespace corvane::optimizer::test {

inline constexpr char kBackupFolder[] = "C:\\Program Files\\Corvane\\RepairBackup";

// A simulated PC with the registry's usual top keys (so a tweak's own keys
// are missing but the branches above them are there) and no services.
class OptimizerMachine : public regclean::test::TestMachine {
 public:
  OptimizerMachine() {
    using core::RootKey;
    Key(RootKey::LocalMachine, "SOFTWARE\\Classes\\CLSID").String("", "");
    Key(RootKey::LocalMachine, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion");
    Key(RootKey::LocalMachine, "SYSTEM\\CurrentControlSet\\Control\\Session Manager");
    Key(RootKey::LocalMachine, "SYSTEM\\CurrentControlSet\\Services");
    Key(RootKey::CurrentUser, "Control Panel\\Desktop").String("Wallpaper", "");
    Key(RootKey::CurrentUser, "Software\\Microsoft\\Windows\\CurrentVersion");
  }

  // The whole registry as regedit would export it, values in their order
  // (REGEDIT4 text, so that a difference reads plainly).
  std::string Export() {
    std::string out;
    formats::RegWriter writer(formats::RegFileVersion::Regedit4, [&](const uint8_t* d, size_t n) {
      out.append(reinterpret_cast<const char*>(d), n);
    });
    registry().ExportPhysical(writer);
    writer.Finish();
    return out;
  }

  // Writes a file into the backup folder (made when missing); its path.
  std::string WriteBackup(const std::string& name, const std::string& text) {
    files().CreateDirectory(kBackupFolder);
    const std::string path = std::string(kBackupFolder) + "\\" + name;
    WriteText(path, text);
    return path;
  }
};

}  // namespace corvane::optimizer::test
