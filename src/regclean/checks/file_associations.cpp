/*
 * Runs the Invalid File Associations section in passes chosen by ctx.pass: extensions of the
 * classes root whose file type is registered nowhere, extension keys with no usable data, the
 * machine classes pass, and per-user shell keys without verbs. Findings are recorded through the
 * context and most carry a RepairAction tag. RepairFileAssociations reads that tag back to choose
 * the root under which KeyName is deleted, and otherwise deletes the record's value. Pass 0 clears
 * the record list, so records from earlier calls of the section do not survive it.
 */
#include "regclean/checks/file_associations.h"

#include "app/shared_functions.h"
#include "regclean/checks/name_set.h"
#include "regclean/checks/section_checks.h"
#include "regclean/checks/walks.h"

namespace corvane::regclean {
namespace {

using core::RootKey;
using namespace associations;

constexpr std::string_view kClassesRootName = "HKEY_CLASSES_ROOT";
constexpr std::string_view kFileExts =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts";

// Pass A: extensions whose file type is registered nowhere.
void ScanMissingFileTypes(CheckContext& ctx) {
  // Clearing here and zeroing the count makes pass 0 start the section's list afresh; later passes
  // add to it.
  ctx.contents.Clear();
  ctx.progress.Count(0);
  const ScanShared& lists = ctx.ClassLists();
  NameSet class_names;
  for (const auto& name : lists.class_names) class_names.Add(name);

  // The per-user extension list, and every program id any of its
  // "OpenWithProgids" keys names: read once, not once per extension.
  NameSet user_exts;
  NameSet user_prog_ids;
  // When FileExts does not open, both user sets stay empty and only a class name can excuse an
  // extension.
  if (auto exts = ctx.registry().OpenRead(RootKey::CurrentUser, kFileExts)) {
    for (const auto& x : exts->SubkeyNames()) {
      user_exts.Add(x);
      const std::string prog_ids = std::string(kFileExts) + "\\" + x + "\\OpenWithProgids";
      if (auto key = ctx.registry().OpenRead(RootKey::CurrentUser, prog_ids))
        for (const auto& id : key->ValueNames()) user_prog_ids.Add(id);
    }
  }

  // Each extension is opened from the classes root key, opened once.
  auto root = ctx.registry().OpenRead(RootKey::ClassesRoot, "");
  for (const std::string& ext : lists.extensions) {
    if (ctx.Stopped()) return;
    ctx.progress.Show(ext);
    ctx.progress.Tick();

    auto key = OpenBelow(ctx, RootKey::ClassesRoot, root.get(), "", ext);
    if (!key) continue;
    auto def = key->Read("");
    if (!def) continue;
    const auto type = def->data_type();
    // Only string and expandable-string defaults are taken as a file type; defaults of other types
    // are skipped.
    if (type != core::DataType::String && type != core::DataType::ExpandString) continue;
    const std::string file_type = def->AsString();
    // A file type holding a backslash reads as a path, not a class name, and is skipped.
    if (file_type.empty() || file_type.find('\\') != std::string::npos ||
        !app::IsOnFixedDrive(ctx.paths.non_fixed_drives, file_type))
      continue;
    // An extension is excused when its type is a subkey of the classes root, when the user has a
    // FileExts entry for it, or when any user OpenWithProgids names the type. Example: ".abc" with
    // default "abcfile", no "abcfile" key and no user entries is recorded.
    if (class_names.Contains(file_type) || user_exts.Contains(ext) ||
        user_prog_ids.Contains(file_type))
      continue;

    const std::string key_path = std::string(kClassesRootName) + "\\" + ext;
    ProblemRecord* rec = ctx.Record(key_path, "default");
    if (!rec) continue;
    rec->KeyName = ext;
    rec->ValueData = file_type;
    // This replaces the "The Key: ..." title that Record filled in.
    rec->Title =
        "The Key " + file_type + " under " + key_path + " contains a bad path for the value";
    rec->Description = "Missing or Invalid Path";
  }
}

// Whether an extension key of the classes root carries nothing usable.
// root is the classes root key.
bool IsUselessExtensionKey(CheckContext& ctx, platform::RegKey& root, const std::string& ext) {
  auto key = OpenBelow(ctx, RootKey::ClassesRoot, &root, "", ext);
  if (!key) return true;  // a key that cannot even be opened is itself a finding

  const std::vector<std::string> subkeys = key->SubkeyNames();
  const std::vector<std::string> values = key->ValueNames();
  // any_text turns true for text in any string value, named or default; file_type keeps only the
  // default's text.
  bool any_text = false;
  std::string file_type;
  for (const auto& name : values) {
    auto value = key->Read(name);
    if (!value || value->data_type() != core::DataType::String) continue;
    const std::string text = value->AsString();
    if (name.empty()) file_type = text;
    if (!text.empty()) any_text = true;
  }

  if (subkeys.empty() && !any_text) return true;

  // Each OpenWithList or OpenWithProgIds adds one and PersistentHandler takes one away, so 2 is
  // reached only when both open-with keys are present and no handler is.
  int open_with = 0;
  for (const auto& name : subkeys) {
    if (name == "OpenWithList" || name == "OpenWithProgIds") ++open_with;
    if (name == "PersistentHandler") --open_with;
  }
  if (open_with == 2 && !any_text) return true;

  // Otherwise the key is useless only when its default names a type, it has subkeys or the default
  // is its only value, and the type is not a key of the classes root. Example: ".xyz" holding only
  // the default "xyzfile", with no "xyzfile" key, is useless.
  return !file_type.empty() && (!subkeys.empty() || values.size() == 1) &&
         !OpenBelow(ctx, RootKey::ClassesRoot, &root, "", file_type);
}

// Pass B: extension keys without usable data.
void ScanUselessExtensionKeys(CheckContext& ctx) {
  auto root = ctx.registry().OpenRead(RootKey::ClassesRoot, "");
  if (!root) return;
  for (const std::string& name : root->SubkeyNames()) {
    if (ctx.Stopped()) return;
    ctx.progress.Show(name);
    ctx.progress.Tick();
    // Only names starting with "." are extensions; the empty check guards front().
    if (name.empty() || name.front() != '.') continue;
    if (!IsUselessExtensionKey(ctx, *root, name)) continue;

    ProblemRecord* rec = ctx.Record(std::string(kClassesRootName) + "\\" + name, "default");
    if (!rec) continue;
    rec->KeyName = "\\" + name;
    // kDeleteClassesKey makes the repair delete KeyName below the classes root.
    rec->RepairAction = kDeleteClassesKey;
    rec->Description =
        "File type identifier \"" + name + "\" does not exist; this value is useless.";
  }
}

// Pass D: per-user "shell" keys without a single verb. These are reported
// even right after a repair and whatever the ignore list says.
void ScanEmptyUserShellKeys(CheckContext& ctx) {
  auto classes = ctx.registry().OpenRead(RootKey::CurrentUser, "Software\\Classes");
  if (!classes) return;
  for (const std::string& name : classes->SubkeyNames()) {
    ctx.progress.Tick();
    // The path keeps a leading backslash, so it is joined to the root name without another
    // separator.
    const std::string path = "\\Software\\Classes\\" + name + "\\shell";
    auto shell = ctx.registry().OpenRead(RootKey::CurrentUser, path);
    if (!shell || shell->Info().subkey_count != 0) continue;
    // RecordAlways never returns nullptr, so unlike Record no test follows.
    ProblemRecord* rec = ctx.RecordAlways("HKEY_CURRENT_USER" + path, "default");
    rec->KeyName = path;
    rec->RepairAction = kDeleteUserKey;
    rec->Description = "Subkey \"shell\" has no required data.";
  }
}

}  // namespace

void ScanFileAssociations(CheckContext& ctx) {
  switch (ctx.pass) {
    case 0:
      ScanMissingFileTypes(ctx);
      break;
    case 1:
      ScanUselessExtensionKeys(ctx);
      break;
    case 2:
      ScanMachineClasses(ctx);
      break;
    // Any pass number from 3 on runs pass D.
    default:
      ScanEmptyUserShellKeys(ctx);
      break;
  }
}

ChangeStep RepairFileAssociations(const ProblemRecord& record) {
  // The key tags carry the key below their root in KeyName.
  auto key_step = [&](RootKey root) {
    // KeyName holds the key below its root, so prefixing the root name and a separator rebuilds
    // the full path; KeyPath serves as the step's name.
    return DeleteKeyStep(std::string(core::RootKeyName(root)) + "\\" + record.KeyName,
                         record.KeyPath);
  };
  if (record.RepairAction == kDeleteClassesKey) return key_step(RootKey::ClassesRoot);
  if (record.RepairAction == kDeleteMachineKey) return key_step(RootKey::LocalMachine);
  if (record.RepairAction == kDeleteUserKey) return key_step(RootKey::CurrentUser);
  // Records with any other tag, such as kDeleteValue from the shell command test, have only their
  // ValueName deleted from KeyPath.
  return DeleteValueStep(record.KeyPath, record.ValueName, record.KeyPath);
}

}  // namespace corvane::regclean
