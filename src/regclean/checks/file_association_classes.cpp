#include <optional>

#include "app/shared_functions.h"
#include "regclean/checks/file_associations.h"
#include "regclean/checks/name_set.h"
#include "regclean/checks/path_functions.h"
#include "regclean/checks/walks.h"

// Pass C of the file associations check: the class keys of the machine's
// "SOFTWARE\Classes" and the references they make.
namespace corvane::regclean::associations {
namespace {

using core::RootKey;

constexpr std::string_view kMachineName = "HKEY_LOCAL_MACHINE";
constexpr std::string_view kClasses = "SOFTWARE\\Classes";
constexpr std::string_view kUnusedDefault = "Value\"(Default)\"seems to not be used.";

std::string Useless(std::string_view identifier) {
  return "File type identifier \"" + std::string(identifier) +
         "\" does not exist; this value is useless.";
}

size_t CharCount(std::string_view utf8) {
  size_t n = 0;
  for (char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

class MachineClassesPass {
 public:
  explicit MachineClassesPass(CheckContext& ctx) : ctx_(ctx) {}

  void Run() {
    // Keys below the classes are opened from the classes key and from each
    // class key, not walked to from the root of the machine each time.
    classes_ = ctx_.registry().OpenRead(RootKey::LocalMachine, kClasses);
    WalkSubkeys(ctx_, RootKey::LocalMachine, kClasses, [&](std::string_view name) {
      ctx_.progress.Tick();
      TestClass(std::string(name));
    });
  }

 private:
  void TestClass(const std::string& k) {
    const std::string k_path = std::string(kClasses) + "\\" + k;
    const std::string u_path = "\\Software\\Classes\\" + k;
    class_path_ = &k_path;
    class_key_ = OpenBelow(ctx_, RootKey::LocalMachine, classes_.get(), kClasses, k);
    if (k.starts_with('.')) {
      TestShellNewKeys(k_path);
      if (ctx_.Stopped()) return;
      TestFileType(k, k_path);
    } else {
      TestReference(k, k_path + "\\CurVer");
    }
    TestIcon(k, k_path + "\\DefaultIcon");
    if (k != "CLSID") TestClassId(k_path + "\\CLSID", Useless(k));
    TestClassId(k_path + "\\PersistentHandler", std::nullopt);
    TestEmptyMarker(k_path + "\\Insertable");
    TestEmptyMarker(k_path + "\\NotInsertable");
    TestOpenWithList(u_path + "\\OpenWithList");
    TestShellCommands(u_path + "\\shell");
    class_key_.reset();
  }

  // A key right below the class at hand.
  std::unique_ptr<platform::RegKey> OpenInClass(std::string_view name) {
    return OpenBelow(ctx_, RootKey::LocalMachine, class_key_.get(), *class_path_, name);
  }

  // The last name of a path.
  static std::string_view LastName(std::string_view path) {
    return path.substr(path.rfind('\\') + 1);
  }

  // The record every sub-test makes unless it says otherwise: the key
  // (below the local machine) is what a repair deletes.
  ProblemRecord* Record(const std::string& path, std::string_view value_data,
                        std::string description) {
    ProblemRecord* rec = ctx_.Record(std::string(kMachineName) + "\\" + path, "default");
    if (!rec) return nullptr;
    rec->KeyName = "\\" + path;
    rec->ValueData = value_data;
    rec->RepairAction = kDeleteMachineKey;
    rec->Description = std::move(description);
    return rec;
  }

  // The default string of the class key (path is the class's own path) or
  // of one of its subkeys.
  std::optional<std::string> ReadDefaultString(const std::string& path) {
    std::unique_ptr<platform::RegKey> sub;
    platform::RegKey* key = class_key_.get();
    if (path.size() != class_path_->size()) {
      sub = OpenInClass(LastName(path));
      key = sub.get();
    }
    if (!key) return std::nullopt;
    auto def = key->Read("");
    if (!def || def->data_type() != core::DataType::String) return std::nullopt;
    return def->AsString();
  }

  bool ClassExists(std::string_view name) {
    return OpenBelow(ctx_, RootKey::LocalMachine, classes_.get(), kClasses, name) != nullptr;
  }

  // Whether "CLSID\<id>" is a class.
  bool ClassIdExists(std::string_view id) {
    if (!clsid_opened_) {
      clsid_ = OpenBelow(ctx_, RootKey::LocalMachine, classes_.get(), kClasses, "CLSID");
      clsid_opened_ = true;
    }
    return OpenBelow(ctx_, RootKey::LocalMachine, clsid_.get(), std::string(kClasses) + "\\CLSID",
                     id) != nullptr;
  }

  // C1: keys below an extension on a "ShellNew" path that hold no values.
  void TestShellNewKeys(const std::string& k_path) {
    TreeWalk walk;
    walk.visit = [&](const std::string& path, platform::RegKey& key) {
      if (path.find("ShellNew") == std::string::npos || key.Info().value_count != 0) return;
      const std::string own_name = path.substr(path.rfind('\\') + 1);
      ProblemRecord* rec = ctx_.Record(std::string(kMachineName) + "\\" + path, own_name);
      if (!rec) return;
      rec->KeyName = "\\" + path;
      rec->ValueData = own_name;
      rec->RepairAction = kDeleteMachineKey;
      rec->Description = Useless("ShellNew");
    };
    WalkKeyTree(ctx_, RootKey::LocalMachine, k_path, walk);
  }

  // C2: an extension naming a file type the machine's classes do not have.
  void TestFileType(const std::string& k, const std::string& k_path) {
    auto type = ReadDefaultString(k_path);
    if (!type || type->empty() || ClassExists(*type)) return;
    Record(k_path, *type, Useless(k));
  }

  // C3: a current version naming a class that is not there.
  void TestReference(const std::string& k, const std::string& path) {
    ctx_.progress.Show(path);
    auto target = ReadDefaultString(path);
    if (!target || target->empty() || ClassExists(*target)) return;
    Record(path, *target, Useless(k));
  }

  // C4: an icon file that does not exist.
  void TestIcon(const std::string& k, const std::string& path) {
    ctx_.progress.Show(path);
    auto icon = ReadDefaultString(path);
    if (!icon) return;
    const std::string file = ExtractCommandPath(ctx_.paths, *icon);
    if (file.size() < 3 || file.compare(1, 2, ":\\") != 0) return;
    // An icon on a disk that is not here is not missing.
    if (!app::IsOnFixedDrive(ctx_.paths.non_fixed_drives, file) || ctx_.files().FileExists(file))
      return;
    Record(path, file, Useless(k));
  }

  // C5 and C6: a class id (or persistent handler) that is not registered.
  // The class id check names the class key, the handler check the id.
  void TestClassId(const std::string& path, std::optional<std::string> description) {
    ctx_.progress.Show(path);
    auto id = ReadDefaultString(path);
    if (!id || CharCount(*id) <= 35) return;
    if (ClassIdExists(*id)) return;
    Record(path, *id, description ? *description : Useless(*id));
  }

  // C7 and C8: "Insertable" and "NotInsertable" keys that say nothing.
  void TestEmptyMarker(const std::string& path) {
    auto key = OpenInClass(LastName(path));
    if (!key || key->Info().subkey_count != 0) return;
    auto def = key->ReadString("");
    if (!def || !def->empty()) return;
    Record(path, "", std::string(kUnusedDefault));
  }

  // C9: "Open With" entries naming applications that are not registered.
  void TestOpenWithList(const std::string& list_path) {
    auto list = OpenInClass("OpenWithList");
    if (!list) return;
    if (!applications_)
      applications_ = NameSet::OfSubkeys(ctx_.registry(), RootKey::LocalMachine,
                                         std::string(kClasses) + "\\Applications");
    for (const std::string& app : list->SubkeyNames()) {
      if (applications_->Contains(app)) continue;
      // The list path keeps its leading backslash after the root name's.
      ProblemRecord* rec = ctx_.Record(std::string(kMachineName) + "\\" + list_path, "default");
      if (!rec) continue;
      rec->KeyName = list_path + "\\" + app;
      rec->RepairAction = kDeleteMachineKey;
      rec->Description = "\"OpenWithList\" points to \"" + app +
                         "\" identifier which is not registered;this value is useless.";
    }
  }

  // C10: a verb's "command" key holding a stray value named "command" beside
  // exactly one other.
  void TestShellCommands(const std::string& shell_path) {
    auto shell = OpenInClass("shell");
    if (!shell) return;
    for (const std::string& verb : shell->SubkeyNames()) {
      const std::string verb_path = shell_path + "\\" + verb;
      const std::string command_path = verb_path + "\\command";
      auto verb_key = OpenBelow(ctx_, RootKey::LocalMachine, shell.get(), shell_path, verb);
      auto command = OpenBelow(ctx_, RootKey::LocalMachine, verb_key.get(), verb_path, "command");
      if (!command || !command->ValueExists("command") || command->Info().value_count != 2)
        continue;
      ProblemRecord* rec = ctx_.Record(std::string(kMachineName) + command_path, "command");
      if (!rec) continue;
      rec->KeyName = "\\" + command_path;
      rec->RepairAction = kDeleteValue;
      rec->Description = "Value \"command\" has invalid data type";
    }
  }

  CheckContext& ctx_;
  std::optional<NameSet> applications_;
  std::unique_ptr<platform::RegKey> classes_;  // the machine's classes key
  std::unique_ptr<platform::RegKey> clsid_;    // its "CLSID", once asked for
  bool clsid_opened_ = false;
  const std::string* class_path_ = nullptr;      // path of the class at hand
  std::unique_ptr<platform::RegKey> class_key_;  // and its key, when it opens
};

}  // namespace

void ScanMachineClasses(CheckContext& ctx) {
  MachineClassesPass(ctx).Run();
}

}  // namespace corvane::regclean::associations
