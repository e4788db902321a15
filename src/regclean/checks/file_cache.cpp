#include "regclean/checks/file_cache.h"

#include <memory>

namespace corvane::regclean {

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
