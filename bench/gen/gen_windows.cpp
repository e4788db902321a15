// Windows' own lists (fonts, help files, sounds, services) and the users:
// per-user software trees, Explorer's histories and menus, documents and
// shortcuts.

#include "gen/machine_gen.h"

namespace corvane::bench {
namespace {

using core::RootKey;
constexpr RootKey HKLM = RootKey::LocalMachine;
constexpr RootKey HKU = RootKey::Users;
constexpr char kExplorer[] = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer";

}  // namespace

void MachineGen::WindowsLists() {
  Key(HKLM, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts");
  for (int i = 0, n = N(600); i < n; ++i) {
    const std::string file = Word() + std::to_string(i) + ".ttf";
    FileRef("C:\\Windows\\Fonts\\" + file);
    Str(Title() + " " + std::to_string(i) + " (TrueType)", file);
  }
  Key(HKLM, "SOFTWARE\\Microsoft\\Windows\\Help");
  for (int i = 0, n = N(300); i < n; ++i) {
    const std::string file = Word() + std::to_string(i) + ".hlp";
    FileRef("C:\\Windows\\Help\\" + file);
    Str(file, "C:\\Windows\\Help");
  }
  Key(HKLM, "SOFTWARE\\Microsoft\\Windows\\HTML Help");
  for (int i = 0, n = N(200); i < n; ++i) {
    const std::string file = Word() + std::to_string(i) + ".chm";
    FileRef("C:\\Windows\\Help\\" + file);
    Str(file, "C:\\Windows\\Help");
  }
  Key(HKLM, "Control Panel\\Sounds");
  Str("", "C:\\Windows\\Media\\chimes.wav");
  for (int i = 0, n = N(60); i < n; ++i) {
    Key(HKLM, "Control Panel\\Sounds\\" + Title());
    Str("", FileRef("C:\\Windows\\Media\\" + Word() + ".wav"));
  }
}

void MachineGen::Services() {
  const std::string base = "SYSTEM\\CurrentControlSet\\Services\\";
  for (int i = 0, n = N(1200); i < n; ++i) {
    const bool driver = i % 3 == 0;
    const std::string name = Title() + std::to_string(i);
    Key(HKLM, base + name);
    if (driver) {
      Expand("ImagePath", "system32\\drivers\\" + name + ".sys");
      Dword("Type", 1);
    } else {
      const Product& prod = products_[static_cast<size_t>(i) % products_.size()];
      Str("ImagePath", "\"" + prod.exe + "\" -service");
      Dword("Type", 16);
      Str("ObjectName", "LocalSystem");
    }
    Dword("Start", 2 + Pick(3));
    Dword("ErrorControl", 1);
    Str("DisplayName", Title() + " Service");
    Key(HKLM, base + name + "\\Parameters");
    Dword("Timeout", 30000);
  }
}

void MachineGen::Users() {
  UserProfile(options_.sid, "Dana", true);
  UserProfile("S-1-5-21-3623811015-3361044348-30300820-1014", "Eli", false);
  UserProfile("S-1-5-21-3623811015-3361044348-30300820-1015", "Fay", false);
  // The service accounts' hives, which every Windows loads: settings of the
  // system's own components, a few keys left empty.
  for (const char* account : {"S-1-5-18", "S-1-5-19", "S-1-5-20"}) {
    for (int k = 0, n = N(300); k < n; ++k) {
      Key(HKU, std::string(account) + "\\Software\\Microsoft\\" + Title() + "\\" + Title() +
                   std::to_string(k));
      if (!Chance(0.05)) Dword("Flags", static_cast<uint32_t>(Pick(16)));
    }
    Key(HKU, std::string(account) + "_Classes\\Local Settings\\MuiCache");
    Str("LangID", "0409");
  }
  Key(HKU, ".DEFAULT\\Control Panel\\Desktop");
  Str("Wallpaper", "");
  Str("ScreenSaveActive", "1");
  // The common Start Menu: a shortcut per product, some to programs gone.
  for (const auto& prod : products_)
    PlantShortcut("C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\" + prod.vendor +
                      "\\" + prod.name + ".lnk",
                  prod.exe);
}

void MachineGen::UserProfile(const std::string& sid, const std::string& name, bool current) {
  const std::string profile = "C:\\Users\\" + name;
  const std::string sw = sid + "\\Software\\";
  for (const auto& prod : products_) {
    if (!Chance(0.4)) continue;
    const std::string key = sw + prod.vendor + "\\" + prod.name;
    Key(HKU, key);
    Str("LastFolder", profile + "\\Documents");
    Dword("Runs", static_cast<uint32_t>(Pick(500)));
    for (int w = 0; w < 8; ++w) {
      Key(HKU, key + "\\Windows\\" + Title() + std::to_string(w));
      Dword("Left", static_cast<uint32_t>(Pick(1000)));
      Dword("Top", static_cast<uint32_t>(Pick(800)));
      Str("Layout", Title());
    }
    Key(HKU, key + "\\Recent File List");
    for (int r = 0; r < 6; ++r)
      Str("File" + std::to_string(r + 1),
          FileRef(profile + "\\Documents\\Recent\\" + Word() + std::to_string(r) + ".doc"));
  }
  for (int e = 0; e < 200; ++e) Key(HKU, sw + "Leftovers\\" + Title() + std::to_string(e));

  const std::string explorer = sid + kExplorer;
  const std::string programs =
      profile + "\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs";
  Key(HKU, explorer + "\\Shell Folders");
  Str("AppData", profile + "\\AppData\\Roaming");
  Str("Local AppData", profile + "\\AppData\\Local");
  Str("Desktop", profile + "\\Desktop");
  Str("Personal", profile + "\\Documents");
  Str("Programs", programs);
  Str("Recent", profile + "\\AppData\\Roaming\\Microsoft\\Windows\\Recent");
  Str("Startup", programs + "\\Startup");
  Key(HKU, explorer + "\\User Shell Folders");
  Expand("AppData", "%USERPROFILE%\\AppData\\Roaming");
  Expand("Programs", "%USERPROFILE%\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs");

  for (size_t i = 0; i < extensions_.size(); i += 6) {
    const std::string key = explorer + "\\FileExts\\" + extensions_[i];
    Key(HKU, key + "\\OpenWithList");
    Str("a", products_[i % products_.size()].exe.substr(
                 products_[i % products_.size()].exe.rfind('\\') + 1));
    Str("MRUList", "a");
    Key(HKU, key + "\\OpenWithProgids");
    Binary(extensions_[i].substr(1) + "file", 0);
  }
  for (int m = 0; m < 30; ++m) {
    Key(HKU, explorer + "\\ComDlg32\\OpenSaveMRU\\" + Word().substr(0, 3));
    std::string order;
    for (int v = 0; v < 10; ++v) {
      const char slot = static_cast<char>('a' + v);
      order.push_back(slot);
      Str(std::string(1, slot), profile + "\\Documents\\" + Word() + ".txt");
    }
    Str("MRUList", order);
  }
  Key(HKU, explorer + "\\RunMRU");
  for (int r = 0; r < 10; ++r) Str(std::string(1, static_cast<char>('a' + r)), Word() + "\\1");
  Str("MRUList", "abcdefghij");
  for (size_t p = 0; p < products_.size(); p += 20) {
    Key(HKU, explorer + "\\MenuOrder\\Start Menu2\\Programs\\" + products_[p].vendor);
    Binary("Order", 40);
  }

  // Documents: folders of files, a Desktop and a Recent folder of shortcuts.
  for (int d = 0, n = N(200); d < n; ++d) {
    const std::string folder = profile + "\\Documents\\" + Title() + std::to_string(d);
    for (int f = 0; f < 100; ++f)
      PlantFile(folder + "\\" + Word() + std::to_string(f) + (f % 3 ? ".txt" : ".doc"));
  }
  for (int s = 0; s < 60; ++s) {
    const Product& prod = products_[static_cast<size_t>(Pick(static_cast<int>(products_.size())))];
    PlantShortcut(profile + "\\Desktop\\" + prod.name + ".lnk", prod.exe);
    PlantShortcut(profile + "\\AppData\\Roaming\\Microsoft\\Windows\\Recent\\" + Word() + ".lnk",
                  profile + "\\Documents\\" + Word() + ".doc");
  }
  PlantFile(programs + "\\Startup\\desktop.ini");
  if (current) {
    Key(HKU, sw + "Microsoft\\Windows\\CurrentVersion\\Run");
    for (const auto& prod : products_)
      if (Chance(0.03)) Str(prod.name, prod.exe);
    Key(HKU, sid + "\\Environment");
    Expand("TEMP", "%USERPROFILE%\\AppData\\Local\\Temp");
    Expand("TMP", "%USERPROFILE%\\AppData\\Local\\Temp");
  }
  for (int c = 0; c < 200; ++c) {
    const std::string ext = ".u" + Word().substr(0, 2) + std::to_string(c);
    Key(HKU, sw + "Classes\\" + ext);
    Str("", progids_[static_cast<size_t>(Pick(static_cast<int>(progids_.size())))]);
  }
}

}  // namespace corvane::bench
