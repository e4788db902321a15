// Loads a Wine prefix as an offline target (see offline_target.h).

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "formats/wine_reg_file.h"
#include "platform/sim/host_file_reader.h"
#include "platform/sim/name_fold.h"
#include "platform/sim/offline_target.h"
#include "platform/sim/registry_copy.h"
#include "platform/sim/win_path.h"
#include "platform/sim/wine_server.h"

namespace corvane::platform::sim {
namespace {

namespace fs = std::filesystem;

// The user Wine creates in every prefix.
constexpr char kWineUserSid[] = "S-1-5-21-0-0-0-1000";

// A registry location given as a root plus the path below it. An empty path means the root itself.
struct Place {
  RootKey root;
  std::string path;
};

// A key that a .reg file marks as a link, paired with the text of its SymbolicLinkValue.
struct Link {
  Place at;
  std::string target;  // "\Registry\Machine\Software\Classes"
};

bool StartsWithFolded(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && FoldEquals(text.substr(0, prefix.size()), prefix);
}

// "REGISTRY\Machine\X" -> HKLM\X; "REGISTRY\User\S-1-...\X" -> HKU\S-1-...\X.
std::optional<Place> PlaceOfNtPath(std::string_view nt) {
  // The NT path is trimmed, then "REGISTRY\" (9 characters) is removed. For example,
  // \Registry\Machine\Software\Classes becomes HKLM "Software\Classes". A path under any other
  // hive name gives nullopt.
  nt = TrimKeyPath(nt);
  if (!StartsWithFolded(nt, "REGISTRY\\")) return std::nullopt;
  nt.remove_prefix(9);
  if (FoldEquals(nt, "Machine")) return Place{RootKey::LocalMachine, ""};
  if (StartsWithFolded(nt, "Machine\\"))
    return Place{RootKey::LocalMachine, std::string(TrimKeyPath(nt.substr(8)))};
  if (StartsWithFolded(nt, "User\\"))
    return Place{RootKey::Users, std::string(TrimKeyPath(nt.substr(5)))};
  return std::nullopt;
}

// One .reg file of the prefix. A missing file fails the load only when required is set. present is
// set once the file has been read and parsed into parsed.
struct RegSource {
  const char* file;
  bool required;
  Place fallback;  // when the file names no base
  formats::WineRegFile parsed;
  bool present = false;
};

// Creates every key of the file under its base place and writes the values in file order. Link
// targets are only collected here, so ResolveLinks can copy them after every file is in. The first
// failure stops the work and sets error to "file:line: ...".
bool ApplyFile(Registry& registry, const RegSource& source, std::vector<Link>& links,
               std::string& error) {
  Place base = source.fallback;
  if (auto named = PlaceOfNtPath(source.parsed.base)) base = *named;
  for (const auto& key : source.parsed.keys) {
    // Key paths are relative to the base. Under HKU S-1-5-21-0-0-0-1000, the key Software\Wine
    // lands at HKU\S-1-5-21-0-0-0-1000\Software\Wine.
    const Place at{base.root, JoinKeyPath(base.path, key.path)};
    Status status;
    auto k = registry.Open(at.root, at.path, KeyAccess::ReadWrite, true, RegView::Default, &status);
    if (!k) {
      error = std::string(source.file) + ":" + std::to_string(key.line) +
              ": cannot create key (error " + std::to_string(status.error) + ")";
      return false;
    }
    for (const auto& value : key.values) {
      // SymbolicLinkValue is kept back only on keys flagged as links. On an ordinary key it is
      // written like any other value.
      if (key.link && FoldEquals(value.name, "SymbolicLinkValue")) {
        links.push_back({at, value.value.AsString()});
        continue;
      }
      if (!k->Write(value.name, value.value).ok()) {
        error = std::string(source.file) + ":" + std::to_string(key.line) +
                ": cannot write value \"" + value.name + "\"";
        return false;
      }
    }
  }
  return true;
}

// True when inner is outer itself or lies below it, on whole names only. Software\ClassesX is not
// inside Software\Classes because the next character is not a backslash. An empty outer path
// covers the whole root.
bool Inside(const Place& inner, const Place& outer) {
  if (inner.root != outer.root) return false;
  if (outer.path.empty()) return true;
  return StartsWithFolded(inner.path, outer.path) &&
         (inner.path.size() == outer.path.size() || inner.path[outer.path.size()] == '\\');
}

// Gives each link key its target's tree. A link whose target holds links not
// yet resolved waits for them; links that point into themselves stay empty.
void ResolveLinks(Registry& registry, std::vector<Link> links) {
  // Links whose target is not a HKLM or HKU path are dropped, along with links that contain their
  // target or sit inside it. Copying those would copy a tree into itself.
  std::vector<std::pair<Link, Place>> pending;
  for (auto& link : links)
    if (auto target = PlaceOfNtPath(link.target))
      if (!Inside(*target, link.at) && !Inside(link.at, *target))
        pending.emplace_back(std::move(link), *target);
  bool progress = true;
  // Each pass resolves every link that nothing blocks. The loop ends when a pass resolves none,
  // for example two links whose targets hold each other, and those links stay empty.
  while (!pending.empty() && progress) {
    progress = false;
    for (size_t i = 0; i < pending.size();) {
      const auto& [link, target] = pending[i];
      bool waits = false;
      // A link waits while another pending link sits at or under its target, so the copy never
      // takes a link key before that key has its own tree.
      for (size_t j = 0; j < pending.size() && !waits; ++j)
        waits = j != i && Inside(pending[j].first.at, target);
      if (waits) {
        ++i;
        continue;
      }
      // A target that does not exist leaves the link key empty, but the link still leaves the
      // pending list.
      if (registry.KeyExists(target.root, target.path))
        CopyKeyTree(registry, target.root, target.path, link.at.root, link.at.path);
      // i is not advanced because the next entry moves into slot i.
      pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
      progress = true;
    }
  }
}

// nullopt when the key or the value is missing; otherwise whatever ReadString gives.
std::optional<std::string> ReadText(Registry& registry, RootKey root, std::string_view path,
                                    std::string_view name) {
  auto key = registry.OpenRead(root, path);
  if (!key || !key->ValueExists(name)) return std::nullopt;
  return key->ReadString(name);
}

// Version, Windows folder and user name as the prefix's registry tells them.
void ReadFacts(SimMachine& sim, const std::string& arch) {
  SimSystemConfig& config = sim.system().config();
  Registry& reg = sim.registry();
  constexpr char kNt[] = "Software\\Microsoft\\Windows NT\\CurrentVersion";
  if (auto key = reg.OpenRead(RootKey::LocalMachine, kNt)) {
    // An integer major number is preferred, with the minor number defaulting to 0. Otherwise the
    // CurrentVersion text is parsed.
    if (key->GetDataType("CurrentMajorVersionNumber") == DataType::Integer) {
      config.version.major = static_cast<int>(*key->ReadDword("CurrentMajorVersionNumber"));
      config.version.minor =
          static_cast<int>(key->ReadDword("CurrentMinorVersionNumber").value_or(0));
    } else if (auto text = key->ReadString("CurrentVersion"); text && !text->empty()) {
      int major = 0, minor = 0;
      // "6.1" gives 6 and 1, and "10" gives major 10 with minor still 0. Text with no leading
      // number, or a major of 0, leaves the defaults alone.
      if (std::sscanf(text->c_str(), "%d.%d", &major, &minor) >= 1 && major > 0) {
        config.version.major = major;
        config.version.minor = minor;
      }
    }
    if (auto build = key->ReadString("CurrentBuildNumber"); build && !build->empty())
      config.version.build = std::atoi(build->c_str());
    if (auto root = key->ReadString("SystemRoot"); root && !root->empty())
      config.windows_dir = *root;
  }
  // Any arch other than "win32" counts as 64-bit, including an empty one.
  config.is_64bit = arch != "win32";
  // The profile folder "C:\users\<name>\..." names the user.
  if (auto desktop = ReadText(
          reg, RootKey::CurrentUser,
          "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Desktop")) {
    if (auto path = ParseWinPath(*desktop);
        path && path->parts.size() >= 2 && FoldEquals(path->parts[0], "users"))
      config.user_name = path->parts[1];
  }
}

// Any other name, including an empty one, counts as Fixed.
DriveType DriveTypeOfWineName(std::string_view name) {
  if (FoldEquals(name, "cdrom")) return DriveType::CdRom;
  if (FoldEquals(name, "network")) return DriveType::Remote;
  if (FoldEquals(name, "floppy")) return DriveType::Removable;
  return DriveType::Fixed;
}

// Compares path elements, so /a/bc is not within /a/b, and equal paths count as within. Both paths
// are expected in canonical form.
bool IsWithin(const fs::path& inner, const fs::path& outer) {
  auto o = outer.begin(), i = inner.begin();
  for (; o != outer.end(); ++o, ++i)
    if (i == inner.end() || *i != *o) return false;
  return true;
}

// Denies every link inside a drive that leaves the prefix, dangles, or
// points at a folder that holds it (a loop for any walk).
void DenyOutwardLinks(SimFileSystem& files, char letter, const fs::path& drive,
                      const fs::path& prefix) {
  std::error_code ec;
  // The iterator does not descend into directory links because follow_directory_symlink is not
  // set. An iteration error ends the walk.
  fs::recursive_directory_iterator it(drive, fs::directory_options::skip_permission_denied, ec);
  for (fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
    std::error_code lec;
    if (!it->is_symlink(lec)) continue;
    // canonical resolves the whole chain of links. A dangling link fails here and is denied.
    fs::path target = fs::canonical(it->path(), lec);
    bool deny = lec || !IsWithin(target, prefix);
    if (!deny && fs::is_directory(target, lec)) {
      fs::path parent = fs::canonical(it->path().parent_path(), lec);
      deny = lec || IsWithin(parent, target);
    }
    if (!deny) continue;
    std::string windows = std::string{letter, ':'};
    // The host path relative to the drive root becomes the Windows name: dir/link on drive C gives
    // "C:\dir\link".
    for (const auto& part : it->path().lexically_relative(drive)) windows += "\\" + HostName(part);
    files.DenyAccess(windows);
  }
}

// Mounts the drive letters of dosdevices that stay inside the prefix.
void MountDrives(SimMachine& sim, const fs::path& prefix, std::vector<std::string>& notes) {
  SimSystemConfig& config = sim.system().config();
  // Every letter starts with no root, so only letters mounted below show up as drives.
  config.drives.fill(DriveType::NoRootDir);
  auto drives_key = sim.registry().OpenRead(RootKey::LocalMachine, "Software\\Wine\\Drives");
  std::error_code ec;
  const fs::path devices = prefix / "dosdevices";
  for (fs::directory_iterator it(devices, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = HostName(it->path());
    if (name.size() != 2 || name[1] != ':') continue;
    // Clearing bit 0x20 upper-cases ASCII letters. Any other character lands outside A to Z and is
    // skipped.
    const char letter = static_cast<char>(name[0] & ~0x20);
    if (letter < 'A' || letter > 'Z') continue;
    std::error_code lec;
    fs::path host = fs::canonical(it->path(), lec);
    // An entry that does not resolve or is not a folder gives no drive and is not marked as left
    // out either.
    if (lec || !fs::is_directory(host, lec)) continue;
    if (!IsWithin(host, prefix)) {
      // The prefix has the drive; only its files are not read.
      config.drives_left_out[letter - 'A'] = true;
      notes.push_back(std::string("drive ") + letter +
                      ": leads outside the prefix and is left out");
      continue;
    }
    DriveType type = DriveType::Fixed;
    // Software\Wine\Drives names its values in lower case, such as "d:", so letter | 0x20 builds
    // that name.
    if (drives_key &&
        drives_key->ValueExists(std::string(1, static_cast<char>(letter | 0x20)) + ":"))
      type = DriveTypeOfWineName(
          drives_key->ReadString(std::string(1, static_cast<char>(letter | 0x20)) + ":")
              .value_or(""));
    config.drives[letter - 'A'] = type;
    sim.files().MountDrive(letter, host);
    // The drive is mounted before its escaping links are denied by their Windows names.
    DenyOutwardLinks(sim.files(), letter, host, prefix);
  }
}

}  // namespace

std::unique_ptr<OfflineTarget> LoadWinePrefix(const fs::path& dir, std::string& error) {
  std::error_code ec;
  // The prefix is made canonical so the IsWithin checks against canonical link targets compare
  // like with like.
  const fs::path prefix = fs::canonical(dir, ec);
  if (ec || !fs::is_directory(prefix, ec)) {
    error = "no Wine prefix " + dir.string();
    return nullptr;
  }
  // The order matters: sources[0] supplies arch and sources[1] supplies the user SID below. Only
  // system.reg is required.
  RegSource sources[] = {
      {"system.reg", true, {RootKey::LocalMachine, ""}, {}},
      {"user.reg", false, {RootKey::Users, kWineUserSid}, {}},
      {"userdef.reg", false, {RootKey::Users, ".DEFAULT"}, {}},
  };
  for (auto& source : sources) {
    const fs::path path = prefix / source.file;
    // An error from exists counts as a missing file.
    if (!fs::exists(path, ec)) {
      if (!source.required) continue;
      error = dir.string() + ": not a Wine prefix (no system.reg)";
      return nullptr;
    }
    // A prefix's registry file is at most a whole registry.
    Status status;
    auto bytes = ReadRegularHostFile(path, kReadLimitRegFile, status);
    if (!bytes) {
      error = std::string(source.file) + ": " + ReadFailureText(status, kReadLimitRegFile);
      return nullptr;
    }
    formats::RegParseError parse_error;
    // The message has the form "file:line: message", and the line is left out when the parser
    // gives 0.
    if (!formats::ParseWineRegFile(*bytes, source.parsed, parse_error)) {
      error = std::string(source.file) +
              (parse_error.line ? ":" + std::to_string(parse_error.line) : std::string()) + ": " +
              parse_error.message;
      return nullptr;
    }
    source.present = true;
  }

  // The current user is the one user.reg belongs to.
  SimSystemConfig config;
  config.user_sid = kWineUserSid;
  // With the base \Registry\User\S-1-5-21-0-0-0-1000, the user SID becomes that SID. A base that
  // is missing or not under HKU keeps the default.
  if (sources[1].present)
    if (auto place = PlaceOfNtPath(sources[1].parsed.base);
        place && place->root == RootKey::Users && !place->path.empty())
      config.user_sid = place->path;
  // ReadFacts replaces this with SystemRoot when the registry has one.
  config.windows_dir = "C:\\windows";

  auto target = std::make_unique<OfflineTarget>();
  target->sim = std::make_unique<SimMachine>(std::move(config));
  SimMachine& sim = *target->sim;
  std::vector<Link> links;
  for (const auto& source : sources)
    if (source.present && !ApplyFile(sim.registry(), source, links, error)) return nullptr;
  // Links are resolved after every file has been applied, so a link can copy keys that a later
  // file wrote. The version facts and the drive table are then read from the finished registry.
  ResolveLinks(sim.registry(), std::move(links));
  ReadFacts(sim, sources[0].parsed.arch);
  MountDrives(sim, prefix, target->notes);

  // A running server does not stop the load; it only adds a note and extends the read-only reason.
  const bool running = WineServerRunning(prefix);
  if (running)
    target->notes.push_back(
        "a wineserver is running for this prefix; it writes registry changes to the prefix's "
        "files only from time to time, so what is read here may be behind");
  target->read_only_reason =
      std::string("this is a Wine prefix read from its registry files") +
      (running ? ", and a wineserver is running for it" : "") +
      "; Corvane does not write Wine's registry files (run CorvaneCli.exe in the prefix with wine "
      "to repair it)";
  return target;
}

}  // namespace corvane::platform::sim
