// The generator's plumbing: names, registry output through the .reg writer,
// and file planting with a cache of the folders already made.

#include "gen/machine_gen.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <stdexcept>
#include <unordered_set>

namespace corvane::bench {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSyllables[] = {"ar", "ba", "cor", "del", "en",  "fa",  "gra", "hel",
                                      "in", "jo", "ka",  "lum", "mar", "nex", "or",  "pra",
                                      "qu", "ro", "sol", "tri", "ul",  "ver", "wex", "zen"};

std::unordered_set<std::string>& MadeFolders() {
  static std::unordered_set<std::string> made;
  return made;
}

}  // namespace

MachineGen::MachineGen(fs::path dir, GenOptions options)
    : dir_(std::move(dir)),
      options_(options),
      rng_(options.seed),
      fault_rng_(options.seed ^ 0x5EEDFA17u) {}

MachineGen::~MachineGen() {
  if (reg_out_) std::fclose(reg_out_);
}

int MachineGen::N(double at_scale_one) const {
  return std::max(1, static_cast<int>(std::lround(at_scale_one * options_.scale)));
}

std::string MachineGen::Guid(std::mt19937_64& rng) {
  uint64_t a = rng(), b = rng();
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%04X-%012llX}", static_cast<unsigned>(a >> 32),
                static_cast<unsigned>(a >> 16) & 0xFFFF, static_cast<unsigned>(a) & 0xFFFF,
                static_cast<unsigned>(b >> 48),
                static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFull));
  return text;
}

std::string MachineGen::Word() {
  std::string w;
  int n = 2 + Pick(2);
  for (int i = 0; i < n; ++i) w += kSyllables[Pick(std::size(kSyllables))];
  return w;
}

std::string MachineGen::Title() {
  std::string w = Word();
  w[0] = static_cast<char>(w[0] - 32);
  return w;
}

void MachineGen::Key(core::RootKey root, const std::string& path) {
  writer_->Key(root, path);
  ++stats_.keys;
}

void MachineGen::Str(std::string_view name, std::string_view text) {
  writer_->Value(name, core::RawValue::String(text));
  ++stats_.values;
}

void MachineGen::Expand(std::string_view name, std::string_view text) {
  writer_->Value(name, core::RawValue::ExpandString(text));
  ++stats_.values;
}

void MachineGen::Dword(std::string_view name, uint32_t v) {
  writer_->Value(name, core::RawValue::Dword(v));
  ++stats_.values;
}

void MachineGen::Binary(std::string_view name, size_t size) {
  std::vector<uint8_t> bytes(size);
  for (auto& b : bytes) b = static_cast<uint8_t>(rng_());
  writer_->Value(name, core::RawValue::Binary(std::move(bytes)));
  ++stats_.values;
}

void MachineGen::Multi(std::string_view name, const std::vector<std::string>& items) {
  writer_->Value(name, core::RawValue::MultiString(items));
  ++stats_.values;
}

void MachineGen::PlantFile(const std::string& windows_path, std::string_view content) {
  ++stats_.files;
  if (options_.registry_only) return;
  // "C:\a\b.dll" -> <dir>/drives/C/a/b.dll
  std::string host = (dir_ / "drives").string() + "/" + windows_path.substr(0, 1);
  for (size_t i = 2; i < windows_path.size(); ++i)
    host.push_back(windows_path[i] == '\\' ? '/' : windows_path[i]);
  const size_t slash = host.rfind('/');
  const std::string folder = host.substr(0, slash);
  if (MadeFolders().insert(folder).second) fs::create_directories(folder);
  int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + host);
  if (!content.empty() && ::write(fd, content.data(), content.size()) < 0)
    throw std::runtime_error("cannot write " + host);
  ::close(fd);
}

// A shell link as Windows writes one for a local file: the 76-byte header and
// a LinkInfo with the volume and the local base path (ANSI).
void MachineGen::PlantShortcut(const std::string& windows_path, const std::string& target) {
  std::string lnk;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) lnk.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  u32(0x4C);
  const uint8_t clsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                             0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
  lnk.append(reinterpret_cast<const char*>(clsid), 16);
  u32(0x02);                        // HasLinkInfo
  u32(0x20);                        // target attributes: archive
  lnk.append(24, '\0');             // creation, access and write times
  u32(4096);                        // target size
  u32(0);                           // icon index
  u32(1);                           // SW_SHOWNORMAL
  lnk.append(2 + 2 + 4 + 4, '\0');  // hot key, reserved
  const uint32_t volume_size = 17;  // size, type, serial, label offset, empty label
  const uint32_t header = 0x1C;
  const uint32_t base_offset = header + volume_size;
  const uint32_t suffix_offset = base_offset + static_cast<uint32_t>(target.size()) + 1;
  u32(suffix_offset + 1);  // LinkInfoSize
  u32(header);
  u32(0x01);  // VolumeIDAndLocalBasePath
  u32(header);
  u32(base_offset);
  u32(0);
  u32(suffix_offset);
  u32(volume_size);
  u32(3);  // DRIVE_FIXED
  u32(0x1234ABCD);
  u32(0x10);
  lnk.push_back('\0');
  lnk.append(target);
  lnk.push_back('\0');
  lnk.push_back('\0');  // empty common path suffix
  u32(0);               // no extra data blocks
  PlantFile(windows_path, lnk);
  ++stats_.shortcuts;
}

std::string MachineGen::FileRef(const std::string& windows_path) {
  if (!Chance(options_.missing)) PlantFile(windows_path);
  return windows_path;
}

void MachineGen::MachineIni() {
  fs::create_directories(dir_);
  std::FILE* f = std::fopen((dir_ / "machine.ini").c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write machine.ini");
  std::fprintf(f,
               "; A generated machine for benchmarks (bench/make-machine).\r\n"
               "[System]\r\nversion=6.1\r\nbuild=7601\r\nplatform=4\r\n64bit=1\r\nuser=Dana\r\n"
               "sid=%s\r\nwindows=C:\\Windows\r\n"
               "program=C:\\Program Files\\Corvane\r\n\r\n[Drives]\r\nC=fixed\r\nD=cdrom\r\n",
               options_.sid.c_str());
  std::fclose(f);
}

GenStats MachineGen::Run() {
  MachineIni();
  reg_out_ = std::fopen((dir_ / "registry.reg").c_str(), "wb");
  if (!reg_out_) throw std::runtime_error("cannot write registry.reg");
  std::setvbuf(reg_out_, nullptr, _IOFBF, 1 << 20);
  writer_ = std::make_unique<formats::RegWriter>(formats::RegFileVersion::Regedit5,
                                                 [this](const uint8_t* data, size_t size) {
                                                   std::fwrite(data, 1, size, reg_out_);
                                                   stats_.reg_bytes += size;
                                                 });
  SystemFolders();
  Products();
  Classes();
  FileTypes();
  WindowsLists();
  Services();
  Users();
  writer_->Finish();
  std::fclose(reg_out_);
  reg_out_ = nullptr;
  return stats_;
}

}  // namespace corvane::bench
