#include "regclean/section_selection.h"

#include "formats/ini_file.h"
#include "platform/ini_files.h"
#include "regclean/sections.h"

namespace corvane::regclean {

bool IsValidJobName(std::string_view name) {
  static constexpr std::string_view kForm = "00-00-0000_000000";
  if (name.size() != kForm.size()) return false;
  for (size_t i = 0; i < kForm.size(); ++i) {
    if (kForm[i] == '0' ? (name[i] < '0' || name[i] > '9') : name[i] != kForm[i]) return false;
  }
  return true;
}

SectionSelection LoadSectionSelection(platform::FileSystem& fs, std::string_view file,
                                      std::string_view ini_section) {
  const auto ini = platform::LoadIniFile(fs, file);
  SectionSelection selection{};
  for (const auto& s : Sections())
    selection[static_cast<size_t>(s.number - 1)] = ini.ReadBool(ini_section, s.caption, true);
  return selection;
}

platform::Status SaveSectionSelection(platform::FileSystem& fs, std::string_view file,
                                      std::string_view ini_section,
                                      const SectionSelection& selection) {
  platform::Status read;
  auto ini = platform::LoadIniFile(fs, file, &read);
  // A file there that could not be read (it holds the other selections too)
  // is not written over.
  if (!read.ok() && !read.not_found()) return read;
  for (const auto& s : Sections())
    ini.WriteBool(ini_section, s.caption, selection[static_cast<size_t>(s.number - 1)]);
  return platform::SaveIniFile(fs, file, ini);
}

}  // namespace corvane::regclean
