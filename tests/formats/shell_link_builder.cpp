#include "formats/shell_link_builder.h"

#include "formats/text_encoding.h"
#include "core/utf.h"

namespace corvane::formats::test {
namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Set32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
std::vector<uint8_t> Ansi(const std::string& utf8, bool terminate = true) {
  const std::string cp = Utf8ToCp1252(utf8);
  std::vector<uint8_t> out(cp.begin(), cp.end());
  if (terminate) out.push_back(0);
  return out;
}
std::vector<uint8_t> Unicode(const std::string& utf8, bool terminate = true) {
  std::vector<uint8_t> out;
  for (char16_t u : core::Utf8ToUtf16(utf8)) Put16(out, u);
  if (terminate) Put16(out, 0);
  return out;
}
void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& more) {
  out.insert(out.end(), more.begin(), more.end());
}

std::vector<uint8_t> NetworkLink(const ShellLinkParts& p) {
  std::vector<uint8_t> link;
  const uint32_t header = p.unicode_location ? 0x1C : 0x14;
  Put32(link, 0);        // size, set below
  Put32(link, 0);        // flags
  Put32(link, header);   // NetNameOffset
  Put32(link, 0);        // DeviceNameOffset
  Put32(link, 0x20000);  // provider type
  if (p.unicode_location) {
    Put32(link, 0);  // NetNameOffsetUnicode, set below
    Put32(link, 0);  // DeviceNameOffsetUnicode
  }
  Append(link, Ansi(p.network_share));
  if (p.unicode_location) {
    Set32(link, 0x14, static_cast<uint32_t>(link.size()));
    Append(link, Unicode(p.network_share));
  }
  Set32(link, 0, static_cast<uint32_t>(link.size()));
  return link;
}

std::vector<uint8_t> LinkInfo(const ShellLinkParts& p) {
  const bool network = !p.network_share.empty();
  const uint32_t header = p.unicode_location ? 0x24 : 0x1C;
  std::vector<uint8_t> info(header, 0);
  Set32(info, 4, header);
  Set32(info, 8, network ? 2 : 1);
  if (network) {
    Set32(info, 0x14, static_cast<uint32_t>(info.size()));
    Append(info, NetworkLink(p));
  } else {
    // A minimal VolumeID: size, drive type 3, serial, label offset, empty label.
    Set32(info, 0x0C, static_cast<uint32_t>(info.size()));
    Put32(info, 0x11);
    Put32(info, 3);
    Put32(info, 0x12345678);
    Put32(info, 0x10);
    info.push_back(0);
    Set32(info, 0x10, static_cast<uint32_t>(info.size()));
    Append(info, Ansi(p.local_base_path));
  }
  Set32(info, 0x18, static_cast<uint32_t>(info.size()));
  Append(info, Ansi(p.suffix));
  if (p.unicode_location) {
    if (!network) {
      Set32(info, 0x1C, static_cast<uint32_t>(info.size()));
      Append(info, Unicode(p.local_base_path));
    }
    Set32(info, 0x20, static_cast<uint32_t>(info.size()));
    Append(info, Unicode(p.suffix));
  }
  Set32(info, 0, static_cast<uint32_t>(info.size()));
  return info;
}

}  // namespace

std::vector<uint8_t> BuildShellLink(const ShellLinkParts& p) {
  static const uint8_t kClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                     0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
  uint32_t flags = 0;
  if (p.id_list) flags |= 0x1;
  if (p.link_info) flags |= 0x2;
  const std::string* strings[] = {&p.name, &p.relative_path, &p.working_dir, &p.arguments,
                                  &p.icon_location};
  for (int i = 0; i < 5; ++i)
    if (!strings[i]->empty()) flags |= 0x4u << i;
  if (p.unicode_strings) flags |= 0x80;
  if (p.force_no_link_info) flags |= 0x100;
  if (!p.environment_target.empty()) flags |= 0x200;

  std::vector<uint8_t> out;
  Put32(out, 0x4C);
  out.insert(out.end(), std::begin(kClsid), std::end(kClsid));
  Put32(out, flags);
  out.resize(0x4C, 0);  // attributes, times, size, icon, show command, hot key: all zero
  if (p.id_list) {
    Put16(out, static_cast<uint32_t>(p.id_list->size()));
    Append(out, *p.id_list);
  }
  if (p.link_info) Append(out, LinkInfo(p));
  for (const std::string* s : strings) {
    if (s->empty()) continue;
    const auto text = p.unicode_strings ? Unicode(*s, false) : Ansi(*s, false);
    Put16(out, static_cast<uint32_t>(text.size() / (p.unicode_strings ? 2 : 1)));
    Append(out, text);
  }
  for (const auto& [signature, payload] : p.other_blocks) {
    Put32(out, static_cast<uint32_t>(8 + payload.size()));
    Put32(out, signature);
    Append(out, payload);
  }
  if (!p.environment_target.empty()) {
    Put32(out, 0x314);
    Put32(out, 0xA0000001);
    auto ansi = Ansi(p.environment_target);
    ansi.resize(260, 0);
    Append(out, ansi);
    auto wide = p.environment_unicode ? Unicode(p.environment_target) : std::vector<uint8_t>();
    wide.resize(520, 0);
    Append(out, wide);
  }
  if (p.terminal_block) Put32(out, 0);
  return out;
}

std::vector<uint8_t> LinkTo(const std::string& target) {
  ShellLinkParts parts;
  parts.local_base_path = target;
  return BuildShellLink(parts);
}

}  // namespace corvane::formats::test
