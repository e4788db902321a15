#include "changes/file_wipe.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

namespace corvane::changes {
namespace {

using platform::Status;

// Writes in pieces so a large file never sits in memory.
constexpr uint64_t kChunk = 1 << 20;
constexpr uint32_t kNames = 100000;

// A fast generator for the random passes; what they hide needs no
// cryptographic strength, only that it is not the old content.
class SplitMix {
 public:
  explicit SplitMix(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  void Fill(std::vector<uint8_t>& bytes) {
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
      const uint64_t v = Next();
      for (int b = 0; b < 8; ++b) bytes[i + b] = static_cast<uint8_t>(v >> (8 * b));
    }
    const uint64_t v = Next();
    for (int b = 0; i < bytes.size(); ++i, ++b) bytes[i] = static_cast<uint8_t>(v >> (8 * b));
  }

 private:
  uint64_t state_;
};

uint64_t Seed(platform::Machine& machine) {
  std::random_device device;
  const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  return (static_cast<uint64_t>(device()) << 32) ^ static_cast<uint64_t>(now) ^
         machine.clock.TickCountMs();
}

// How many bytes a pass writes over a file of `size` bytes.
uint64_t PassLength(WipePass pass, uint64_t size) {
  return pass == WipePass::ZeroOneText ? (size + 1) / 2 * 2 : size;
}

Status WritePass(platform::FileOverwriter& out, WipePass pass, uint64_t size,
                 std::vector<uint8_t>& buffer, SplitMix& random) {
  const uint64_t length = PassLength(pass, size);
  buffer.resize(static_cast<size_t>(std::min(length, kChunk)));
  switch (pass) {
    case WipePass::ZeroOneText:
      for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = i % 2 == 0 ? '0' : '1';
      break;
    case WipePass::Zeros:
      std::fill(buffer.begin(), buffer.end(), uint8_t{0x00});
      break;
    case WipePass::Ones:
      std::fill(buffer.begin(), buffer.end(), uint8_t{0xFF});
      break;
    case WipePass::Random:
      break;
  }
  for (uint64_t offset = 0; offset < length; offset += kChunk) {
    const size_t n = static_cast<size_t>(std::min(kChunk, length - offset));
    if (pass == WipePass::Random) random.Fill(buffer);
    if (Status s = out.Write(offset, std::span(buffer.data(), n)); !s.ok()) return s;
  }
  return out.Flush();
}

// Renames the file to a number nothing in its folder has; the rename itself
// refuses a name that turned up meanwhile, and another is tried. Nothing
// when no rename could be made.
std::optional<std::string> RenameToFreeNumber(platform::Machine& machine, std::string_view path) {
  platform::FileSystem& files = machine.files;
  const std::string dir = platform::ExtractFileDir(path);
  std::minstd_rand random(static_cast<uint32_t>(Seed(machine)));
  auto attempt = [&](uint32_t number) -> std::optional<bool> {
    const std::string target = platform::JoinPath(dir, std::to_string(number));
    if (files.Exists(target)) return false;
    const Status s = files.RenameNew(path, target);
    if (s.ok()) return true;
    if (s.error == platform::kErrorAlreadyExists) return false;
    return std::nullopt;
  };
  for (int tries = 0; tries < 64; ++tries) {
    const uint32_t number = static_cast<uint32_t>(random() % kNames);
    const auto done = attempt(number);
    if (!done) return std::nullopt;
    if (*done) return platform::JoinPath(dir, std::to_string(number));
  }
  for (uint32_t number = 0; number < kNames; ++number) {
    const auto done = attempt(number);
    if (!done) return std::nullopt;
    if (*done) return platform::JoinPath(dir, std::to_string(number));
  }
  return std::nullopt;
}

}  // namespace

Status WipeFile(platform::Machine& machine, std::string_view path,
                std::span<const WipePass> passes) {
  // Without a pass the file would go unwiped: refused before it is touched.
  if (passes.empty()) return Status::Error(platform::kErrorInvalidParameter);
  platform::FileSystem& files = machine.files;
  const auto attributes = files.GetAttributes(path);
  if (!attributes) return Status::Error(platform::kErrorFileNotFound);
  // A read-only file is refused before a byte is written, whoever runs this
  // (an administrator's write could otherwise get through).
  if ((*attributes & (platform::kAttrDirectory | platform::kAttrReadOnly)) != 0)
    return Status::Error(platform::kErrorAccessDenied);
  // A link holds no data of its own: the wipe would land on what it points
  // at. (The overwrite refuses it too, and a file with other names.)
  if ((*attributes & platform::kAttrReparsePoint) != 0)
    return Status::Error(platform::kErrorStoppedOnLink);
  const auto size = files.FileSize(path);
  if (!size) return Status::Error(platform::kErrorAccessDenied);

  {
    Status opened;
    auto out = files.OpenForOverwrite(path, &opened);
    if (!out) return opened.ok() ? Status::Error(platform::kErrorAccessDenied) : opened;
    SplitMix random(Seed(machine));
    std::vector<uint8_t> buffer;
    for (WipePass pass : passes)
      if (Status s = WritePass(*out, pass, *size, buffer, random); !s.ok()) return s;
  }  // closed before the rename

  // Without the new name the file still has its own, and goes under that
  // (never under a name that may belong to another file): its content is
  // destroyed all the same, only the old name may stay readable in the
  // folder's entry until the disk reuses it.
  const auto renamed = RenameToFreeNumber(machine, path);
  return files.DeleteFile(renamed ? *renamed : std::string(path));
}

Status WipeFile(platform::Machine& machine, std::string_view path, int passes) {
  const std::vector<WipePass> text(static_cast<size_t>(std::max(passes, 1)), WipePass::ZeroOneText);
  return WipeFile(machine, path, text);
}

}  // namespace corvane::changes
