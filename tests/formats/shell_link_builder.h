#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane::formats::test {

// What goes into a shell link file built for a test. Texts are UTF-8.
struct ShellLinkParts {
  std::optional<std::vector<uint8_t>> id_list;  // the item list's bytes, without its size

  bool link_info = true;
  std::string local_base_path;    // written when network_share is empty
  std::string network_share;      // "\\server\share": a network location instead
  std::string suffix;             // CommonPathSuffix
  bool unicode_location = false;  // also the Unicode forms (LinkInfo header 0x24)
  bool force_no_link_info = false;

  bool unicode_strings = true;
  std::string name, relative_path, working_dir, arguments, icon_location;

  std::string environment_target;   // an environment-variable block when not empty
  bool environment_unicode = true;  // fill its Unicode field (else only the single-byte one)
  // Extra data blocks placed before the environment block: (signature, payload).
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> other_blocks;
  bool terminal_block = true;
};

std::vector<uint8_t> BuildShellLink(const ShellLinkParts& parts);

// The simplest link: a local target in the single-byte location fields.
std::vector<uint8_t> LinkTo(const std::string& target);

}  // namespace corvane::formats::test
