#include "formats/update_ini.h"

#include "core/sha256.h"
#include "core/text.h"
#include "formats/text_encoding.h"

namespace corvane::formats {
namespace {

// "[Name]" -> "Name"; nullopt for other lines.
std::optional<std::string> SectionName(const std::string& line) {
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
  return core::Trim(std::string_view(line).substr(1, line.size() - 2));
}

bool IsReservedDeviceName(std::string_view name) {
  std::string stem = core::UpperCase(name.substr(0, name.find('.')));
  stem = core::Trim(stem);
  static constexpr std::string_view kDevices[] = {"CON", "PRN", "AUX", "NUL"};
  for (auto device : kDevices)
    if (stem == device) return true;
  return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) &&
         stem[3] >= '1' && stem[3] <= '9';
}

}  // namespace

std::string FileNameRefusal(std::string_view name) {
  if (name.empty()) return "the file name is empty";
  if (name == "." || name == "..") return "the file name is \"" + std::string(name) + "\"";
  for (char c : name) {
    if (c == '\\' || c == '/') return "the file name holds a path separator";
    if (c == ':') return "the file name holds a drive or stream colon";
    if (static_cast<unsigned char>(c) < 32 ||
        std::string_view("<>\"|?*").find(c) != std::string_view::npos)
      return "the file name holds a character Windows does not allow";
  }
  if (name.back() == '.' || name.back() == ' ') return "the file name ends in a dot or a space";
  if (IsReservedDeviceName(name)) return "the file name is a device name";
  return {};
}

UpdateIni ParseUpdateIni(const std::vector<uint8_t>& bytes) {
  UpdateIni ini;
  std::vector<std::pair<std::string, std::string>> digests;  // file name, hex
  std::string section;
  for (const std::string& raw : SplitLines(DecodeText(bytes))) {
    const std::string line = core::Trim(raw);
    if (line.empty() || line.front() == ';') continue;
    if (auto name = SectionName(line)) {
      section = core::LowerCase(*name);
      continue;
    }
    const size_t eq = line.find('=');
    if (section == "version") {
      if (eq != std::string::npos && core::SameText(core::Trim(line.substr(0, eq)), "Ver") &&
          ini.offered_version.empty())
        ini.offered_version = core::Trim(line.substr(eq + 1));
    } else if (section == "http") {
      UpdateFileEntry entry;
      entry.line = line;
      entry.address = eq == std::string::npos ? line : core::Trim(line.substr(eq + 1));
      const size_t slash = line.rfind('/');
      entry.file_name = slash == std::string::npos ? line : line.substr(slash + 1);
      entry.name_refusal = FileNameRefusal(entry.file_name);
      ini.files.push_back(std::move(entry));
    } else if (section == "sha256" && eq != std::string::npos) {
      digests.emplace_back(core::Trim(line.substr(0, eq)), core::Trim(line.substr(eq + 1)));
    }
  }
  for (auto& entry : ini.files) {
    for (const auto& [name, hex] : digests) {
      if (core::SameText(name, entry.file_name) && core::IsSha256Hex(hex)) {
        entry.sha256 = core::LowerCase(hex);
        break;
      }
    }
  }
  return ini;
}

}  // namespace corvane::formats
