// Machine-wide shapes: the system folders, installed products with their
// settings trees, COM registrations and file types.

#include "gen/machine_gen.h"

namespace corvane::bench {
namespace {

using core::RootKey;
constexpr RootKey HKLM = RootKey::LocalMachine;
constexpr char kClasses[] = "SOFTWARE\\Classes\\";
constexpr char kCurrentVersion[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\";

}  // namespace

void MachineGen::SystemFolders() {
  for (int i = 0, n = N(3000); i < n; ++i) {
    std::string dll = "C:\\Windows\\system32\\" + Word() + std::to_string(i) + ".dll";
    PlantFile(dll);
    system_dlls_.push_back(dll);
  }
  for (const char* f : {"notepad.exe", "regedit.exe", "explorer.exe", "hh.exe", "winhlp32.exe"})
    PlantFile(std::string("C:\\Windows\\") + f);
  PlantFile("C:\\Windows\\system32\\rundll32.exe");
  PlantFile("C:\\Windows\\system32\\svchost.exe");
  PlantFile("C:\\Program Files\\Corvane\\CorvaneCli.exe");
}

void MachineGen::Products() {
  const int vendors = N(400), per_vendor = 5;
  for (int v = 0; v < vendors; ++v) {
    const std::string vendor = Title() + (Chance(0.5) ? " Software" : " Inc");
    for (int p = 0; p < per_vendor; ++p) {
      Product prod;
      prod.vendor = vendor;
      prod.name = Title() + " " + std::to_string(1 + Pick(12));
      prod.folder = "C:\\Program Files\\" + vendor + "\\" + prod.name;
      prod.exe = FileRef(prod.folder + "\\" + Word() + ".exe");
      for (int d = 0; d < 6; ++d)
        prod.dlls.push_back(FileRef(prod.folder + "\\" + Word() + ".dll"));
      // The program's own files: 120 in data folders three deep.
      for (int a = 0; a < 4; ++a) {
        const std::string outer = prod.folder + "\\data\\" + Word() + std::to_string(a);
        for (int b = 0; b < 5; ++b) {
          const std::string inner = outer + "\\" + Word() + std::to_string(b);
          for (int c = 0; c < 6; ++c) PlantFile(inner + "\\" + Word() + std::to_string(c) + ".dat");
        }
      }

      const std::string key = "SOFTWARE\\" + vendor + "\\" + prod.name;
      Key(HKLM, key);
      Str("InstallPath", prod.folder);
      Str("Version", std::to_string(1 + Pick(9)) + "." + std::to_string(Pick(20)));
      Dword("Language", 1033);
      Str("Executable", prod.exe);
      for (int s = 0; s < 14; ++s) {
        const std::string section = key + "\\Settings\\" + Title() + std::to_string(s);
        Key(HKLM, section);
        Str("Path", Chance(0.5) ? prod.dlls[Pick(6)] : prod.folder + "\\data");
        Dword("Enabled", Pick(2));
        Str("Name", Title());
        Binary("State", 8 + Pick(24));
        Str("LastFile", FileRef(prod.folder + "\\" + Word() + std::to_string(s) + ".cfg"));
        for (int c = 0; c < 3; ++c) {
          Key(HKLM, section + "\\Profiles\\" + std::to_string(c));
          Str("Folder", prod.folder);
          Dword("Width", 640 + Pick(1280));
          Dword("Height", 480 + Pick(720));
          Str("Caption", Title() + " " + Title());
        }
      }
      Key(HKLM, key + "\\Recent");
      // Documents opened once; the user has since moved or deleted some.
      for (int r = 0; r < 8; ++r)
        Str("File" + std::to_string(r), FileRef("C:\\Users\\Dana\\Documents\\Projects\\" + Word() +
                                                std::to_string(r) + ".doc"));
      for (int g = 0; g < 6; ++g) {
        Key(HKLM, key + "\\Plugins\\" + Title());
        Str("Path", prod.dlls[static_cast<size_t>(g)]);
        Dword("Enabled", 1);
      }

      Key(HKLM,
          kCurrentVersion + std::string("App Paths\\") + prod.exe.substr(prod.exe.rfind('\\') + 1));
      Str("", prod.exe);
      Str("Path", prod.folder);

      Key(HKLM, kCurrentVersion + std::string("Uninstall\\") + Guid());
      Str("DisplayName", vendor + " " + prod.name);
      Str("DisplayVersion", "1." + std::to_string(Pick(50)));
      Str("Publisher", vendor);
      Str("InstallLocation", prod.folder);
      Str("UninstallString", "\"" + FileRef(prod.folder + "\\uninst.exe") + "\" /S");
      Str("DisplayIcon", prod.exe + ",0");
      Dword("EstimatedSize", 1000 + Pick(500000));
      Dword("NoModify", 1);
      products_.push_back(std::move(prod));
    }
  }
  Key(HKLM, kCurrentVersion + std::string("SharedDlls"));
  for (const auto& prod : products_)
    for (const auto& dll : prod.dlls) Dword(dll, 1 + Pick(3));
  Key(HKLM, kCurrentVersion + std::string("Run"));
  for (const auto& prod : products_)
    if (Chance(0.05)) Str(prod.name, "\"" + prod.exe + "\" /background");
}

void MachineGen::Classes() {
  std::vector<std::string> categories;
  for (int i = 0; i < 20; ++i) categories.push_back(Guid());
  for (const auto& prod : products_) {
    std::vector<std::string> libs;
    for (int t = 0; t < 5; ++t) {
      const std::string lib = Guid();
      libs.push_back(lib);
      typelibs_.push_back(lib);
      const std::string key = std::string(kClasses) + "TypeLib\\" + lib + "\\1.0";
      Key(HKLM, key);
      Str("", prod.name + " Type Library " + std::to_string(t));
      Key(HKLM, key + "\\0\\win32");
      Str("", t == 0 ? FileRef(prod.folder + "\\" + Word() + ".tlb") : prod.dlls[t]);
      Key(HKLM, key + "\\FLAGS");
      Str("", "0");
      Key(HKLM, key + "\\HELPDIR");
      Str("", prod.folder);
      const std::string iface = std::string(kClasses) + "Interface\\" + Guid();
      Key(HKLM, iface);
      Str("", "I" + Title());
      Key(HKLM, iface + "\\ProxyStubClsid32");
      Str("", "{00020424-0000-0000-C000-000000000046}");
      Key(HKLM, iface + "\\TypeLib");
      Str("", lib);
      Str("Version", "1.0");
    }
    const std::string appid = Guid();
    Key(HKLM, std::string(kClasses) + "AppID\\" + appid);
    Str("", prod.name);
    Str("DllSurrogate", "");
    for (int c = 0; c < 20; ++c) {
      const std::string clsid = Guid();
      clsids_.push_back(clsid);
      const std::string key = std::string(kClasses) + "CLSID\\" + clsid;
      const std::string comp = Title();
      Key(HKLM, key);
      Str("", prod.name + " " + comp + " Class");
      if (c == 0) Str("AppID", appid);
      const bool local = c % 10 == 9;
      Key(HKLM, key + (local ? "\\LocalServer32" : "\\InprocServer32"));
      // A few servers keep an empty path after a botched uninstall.
      Str("", Fault(0.01) ? "" : local ? prod.exe : prod.dlls[static_cast<size_t>(c % 6)]);
      if (!local) Str("ThreadingModel", Chance(0.7) ? "Apartment" : "Both");
      const bool has_progid = c % 2 == 0;
      const std::string progid =
          prod.vendor.substr(0, prod.vendor.find(' ')) + "." + comp + "." + std::to_string(c);
      if (has_progid) {
        Key(HKLM, key + "\\ProgID");
        Str("", progid + ".1");
      }
      Key(HKLM, key + "\\TypeLib");
      const std::string gone_lib = Fault(options_.missing / 3) ? Guid(fault_rng_) : std::string();
      Str("", gone_lib.empty() ? libs[static_cast<size_t>(c % 5)] : gone_lib);
      Key(HKLM, key + "\\Version");
      Str("", "1.0");
      if (Chance(0.3)) Key(HKLM, key + "\\Implemented Categories\\" + categories[Pick(20)]);
      if (has_progid) {
        progids_.push_back(progid);
        Key(HKLM, std::string(kClasses) + progid);
        Str("", prod.name + " " + comp);
        Key(HKLM, std::string(kClasses) + progid + "\\CLSID");
        Str("", clsid);
        Key(HKLM, std::string(kClasses) + progid + "\\CurVer");
        Str("", progid + ".1");
      }
    }
  }
}

void MachineGen::FileTypes() {
  for (int i = 0, n = N(3000); i < n; ++i) {
    const Product& prod = products_[static_cast<size_t>(Pick(static_cast<int>(products_.size())))];
    const std::string ext = "." + Word().substr(0, 3) + std::to_string(i);
    const std::string type =
        prod.name.substr(0, prod.name.find(' ')) + ".File." + std::to_string(i);
    extensions_.push_back(ext);
    Key(HKLM, kClasses + ext);
    Str("", type);
    Str("Content Type", "application/x-" + ext.substr(1));
    Key(HKLM, kClasses + ext + "\\OpenWithProgids");
    Str(type, "");
    Key(HKLM, kClasses + type);
    Str("", prod.name + " Document");
    Key(HKLM, kClasses + type + "\\DefaultIcon");
    Str("", prod.exe + ",1");
    Key(HKLM, kClasses + type + "\\shell\\open\\command");
    Str("", "\"" + prod.exe + "\" \"%1\"");
  }
}

}  // namespace corvane::bench
