#include "platform/sim/sim_machine.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <limits>
#include <new>
#include <system_error>

#include "formats/reg_file.h"
#include "platform/sim/host_file_reader.h"
#include "platform/sim/host_file_writer.h"
#include "platform/sim/reg_file_io.h"
#include "platform/sim/regedit_emulation.h"
#include "platform/sim/standard_links.h"

namespace corvane::platform::sim {
namespace {

namespace fs = std::filesystem;

// Why a host file cannot be loaded: "" when it is a regular file (or a link
// to one). A FIFO or a device would block the read, or never end it, and a
// link to nothing must not read as an empty file.
std::string HostFileProblem(const fs::path& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found && fs::is_symlink(fs::symlink_status(path, ec)))
    return "is a link to nothing";
  if (status.type() == fs::file_type::not_found) return "does not exist";
  if (status.type() != fs::file_type::regular) return "is not a regular file";
  return "";
}

// What a machine folder's files may weigh before they are called damaged: a
// settings file is a few lines (the limit of lists and INI files everywhere),
// and a whole registry exported is some hundreds of MB. Past this a file
// would only exhaust the memory.
constexpr uintmax_t kMaxSettingsFile = kReadLimitDefault;
constexpr uintmax_t kMaxRegistryFile =
    std::min<uintmax_t>(uintmax_t{4} << 30, std::numeric_limits<ptrdiff_t>::max());

// Read through the one host reader, sized first and read in one go: a
// registry-sized file grown byte by byte would be copied and held twice
// while its buffer doubles.
std::optional<std::vector<uint8_t>> ReadHostFile(const fs::path& path, uintmax_t max_bytes,
                                                 std::string& error) {
  const std::string name = HostName(path);
  if (std::string problem = HostFileProblem(path); !problem.empty()) {
    error = name + ": " + problem;
    return std::nullopt;
  }
  Status status;
  auto data = ReadRegularHostFile(path, max_bytes, status);
  if (data) return data;
  if (status.error == kErrorBadFileType)
    error = name + ": is not a regular file";
  else if (status.error == kErrorFileTooLarge)
    error = name + ": larger than " + std::to_string(max_bytes >> 20) +
            " MB, more than such a file holds; not loaded";
  else
    error = name + ": cannot be read";
  return std::nullopt;
}

// Whether a folder entry is there at all, a link to nothing included.
bool EntryPresent(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// registry.reg first, then the other .reg files by name.
std::vector<fs::path> RegistryFiles(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    // Everything named .reg but a folder: what cannot be read is refused
    // when it is loaded, not passed over as if it were not there.
    if (!it->is_directory(ec) && FoldEquals(HostName(it->path().extension()), ".reg"))
      files.push_back(it->path());
  auto rank = [](const fs::path& p) { return FoldEquals(HostName(p), "registry.reg") ? 0 : 1; };
  std::sort(files.begin(), files.end(), [&](const fs::path& a, const fs::path& b) {
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    return FoldCompare(HostName(a), HostName(b)) < 0;
  });
  return files;
}

// Streams the file into the registry key by key, so a large registry is
// never held twice (bytes, parsed file and tree); a machine whose file turns
// out bad halfway is thrown away by the caller.
bool LoadRegistryFile(SimRegistry& registry, const fs::path& path, std::string& error) {
  const std::string name = HostName(path);
  auto bytes = ReadHostFile(path, kMaxRegistryFile, error);
  if (!bytes) return false;
  std::string apply_error;
  const formats::RegKeySink apply = [&](formats::RegFileVersion, formats::RegFileKey&& key) {
    std::string key_error;
    if (!ApplyRegKey(registry, key, key_error) && apply_error.empty()) apply_error = key_error;
    return true;
  };
  formats::RegParseError parse_error;
  if (!formats::ParseRegFileStreaming(std::move(*bytes), apply, parse_error)) {
    error = name + (parse_error.line ? ":" + std::to_string(parse_error.line) : std::string()) +
            ": " + parse_error.message;
    return false;
  }
  if (!apply_error.empty()) {
    error = name + ": " + apply_error;
    return false;
  }
  return true;
}

}  // namespace

SimMachine::SimMachine(SimSystemConfig config) : system_(std::move(config)) {
  registry_.SetUserSid(system_.UserSid());
  files_.SetCurrentDirectory(system_.CurrentDirectory());
  processes_.AddHandler(MakeRegeditHandler(registry_, files_));
  restore_points_.UseClock(&clock_);
}

void SimMachine::SetUserSid(const std::string& sid) {
  system_.config().user_sid = sid;
  registry_.SetUserSid(sid);
}

bool SimMachine::SaveRegistry(std::string& error) {
  if (folder_.empty()) {
    error = "the machine has no folder to save to";
    return false;
  }
  HostFileWriter out(folder_ / "registry.reg");
  formats::RegWriter writer(formats::RegFileVersion::Regedit5,
                            [&out](const uint8_t* data, size_t size) { out.Write(data, size); });
  registry_.ExportPhysical(writer);
  writer.Finish();
  // A name the file cannot carry would make it a registry that does not load.
  if (!writer.ok()) {
    error = "cannot write registry.reg: " + writer.error();
    return false;
  }
  return out.Commit(error);
}

bool SimMachine::SaveRestorePoints(std::string& error) {
  if (folder_.empty()) {
    error = "the machine has no folder to save to";
    return false;
  }
  const std::string text = restore_points_.Save().ToText();
  HostFileWriter out(folder_ / "restore_points.ini");
  out.Write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  return out.Commit(error);
}

std::unique_ptr<SimMachine> LoadMachineFolder(const fs::path& dir, std::string& error) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    std::u8string text = dir.u8string();
    error = "no machine folder " + std::string(text.begin(), text.end());
    return nullptr;
  }
  SimSystemConfig config;
  bool drives_declared = false;
  if (EntryPresent(dir / "machine.ini")) {
    auto bytes = ReadHostFile(dir / "machine.ini", kMaxSettingsFile, error);
    if (!bytes) return nullptr;
    const formats::IniFile ini = formats::IniFile::Parse(*bytes);
    if (!ReadMachineIni(ini, config, error)) return nullptr;
    drives_declared = ini.SectionExists("Drives");
  }

  auto machine = std::make_unique<SimMachine>(std::move(config));
  machine->folder_ = dir;
  // A clock frozen at one date would keep "cleaned in the last hours" true,
  // and every job name the same, for good.
  machine->clock_.SetNow(machine->system_.config().now.value_or(HostLocalNow()));
  // The registry and the restore points first: a folder that does not load
  // is left exactly as it was, with no drive or program folder made for it.
  for (const fs::path& file : RegistryFiles(dir))
    if (!LoadRegistryFile(machine->registry_, file, error)) return nullptr;
  // A registry exported or saved leaves its links out, as regedit does.
  MakeStandardLinks(machine->registry_);
  if (EntryPresent(dir / "restore_points.ini")) {
    auto bytes = ReadHostFile(dir / "restore_points.ini", kMaxSettingsFile, error);
    if (!bytes) return nullptr;
    machine->restore_points_.Load(formats::IniFile::Parse(*bytes));
  }
  if (!machine->url_cache_.Bind(dir / "url_cache.txt", error)) return nullptr;

  // A drive is there only when the folder holds it. An empty one made here
  // would turn every file the registry names on it into a missing file, and
  // would write into a folder that may only be read.
  auto& drive_types = machine->system_.config().drives;
  auto& left_out = machine->system_.config().drives_left_out;
  const auto& none = machine->system_.config().drives_none;
  std::array<bool, 26> held{};
  for (fs::directory_iterator it(dir / "drives", ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = HostName(it->path());
    std::error_code kind;
    if (name.size() != 1 || !it->is_directory(kind)) continue;
    char letter = static_cast<char>(name[0] & ~0x20);
    if (letter < 'A' || letter > 'Z' || none[letter - 'A']) continue;
    machine->files_.MountDrive(letter, it->path());
    held[letter - 'A'] = true;
    if (drive_types[letter - 'A'] == DriveType::NoRootDir)
      drive_types[letter - 'A'] = DriveType::Fixed;
  }
  // A fixed drive whose folder was not given is the machine's all the same:
  // its files are just not here. Where machine.ini declares the drives, any
  // other letter is a letter the machine lacks, and what the registry names
  // there is missing as on a running Windows; without the declaration the
  // folder tells only the drives it holds, so no other letter is tested.
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const int i = letter - 'A';
    if (held[i]) continue;
    if (drive_types[i] == DriveType::Fixed) {
      drive_types[i] = DriveType::NoRootDir;
      left_out[i] = true;
      machine->unavailable_drives_.push_back(letter);
    } else if (!drives_declared && drive_types[i] == DriveType::NoRootDir) {
      left_out[i] = true;
    }
  }
  fs::create_directories(dir / "program", ec);
  machine->files_.Mount(machine->system_.ProgramDirectory(), dir / "program");
  return machine;
}

}  // namespace corvane::platform::sim
