#include "regclean/checks/file_cache.h"

#include <memory>

#include "app/shared_functions.h"

namespace corvane::regclean {
namespace {

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

size_t CachedFileSystem::NoCaseHash::operator()(std::string_view s) const {
  // FNV-1a over the upper-cased bytes.
  uint64_t h = 14695981039346656037ull;
  for (char c : s) {
    h ^= static_cast<unsigned char>(Upper(c));
    h *= 1099511628211ull;
  }
  return static_cast<size_t>(h);
}

bool CachedFileSystem::NoCaseEqual::operator()(std::string_view a, std::string_view b) const {
  return app::SameText(a, b);
}

std::optional<uint32_t> CachedFileSystem::GetAttributes(std::string_view path) {
  if (auto it = answers_.find(path); it != answers_.end()) return it->second;
  ++misses_;
  auto attributes = inner_.GetAttributes(path);
  answers_.emplace(std::string(path), attributes);
  return attributes;
}

platform::Status CachedFileSystem::SetAttributes(std::string_view path, uint32_t attributes) {
  return Changed(inner_.SetAttributes(path, attributes));
}
platform::Status CachedFileSystem::WriteFile(std::string_view path,
                                             const std::vector<uint8_t>& data) {
  return Changed(inner_.WriteFile(path, data));
}
platform::Status CachedFileSystem::AppendFile(std::string_view path,
                                              const std::vector<uint8_t>& data) {
  return Changed(inner_.AppendFile(path, data));
}
platform::Status CachedFileSystem::CopyFile(std::string_view from, std::string_view to,
                                            bool overwrite) {
  return Changed(inner_.CopyFile(from, to, overwrite));
}
platform::Status CachedFileSystem::MoveFile(std::string_view from, std::string_view to) {
  return Changed(inner_.MoveFile(from, to));
}
platform::Status CachedFileSystem::DeleteFile(std::string_view path) {
  return Changed(inner_.DeleteFile(path));
}
platform::Status CachedFileSystem::CreateDirectory(std::string_view path) {
  return Changed(inner_.CreateDirectory(path));
}
platform::Status CachedFileSystem::RemoveDirectory(std::string_view path) {
  return Changed(inner_.RemoveDirectory(path));
}

CachedFileSystem& ScanFiles(CheckContext& ctx) {
  if (!ctx.shared.file_cache)
    ctx.shared.file_cache = std::make_shared<CachedFileSystem>(ctx.files());
  return *ctx.shared.file_cache;
}

PathEnv ScanPathEnv(CheckContext& ctx) {
  return PathEnv{ScanFiles(ctx), ctx.paths.windows_dir, ctx.paths.program_files_dir,
                 ctx.paths.non_fixed_drives};
}

}  // namespace corvane::regclean
