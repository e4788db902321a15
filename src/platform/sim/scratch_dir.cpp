#include "platform/sim/scratch_dir.h"

#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <system_error>

namespace corvane::platform::sim {

ScratchDir::ScratchDir(std::string_view label) {
  static std::atomic<unsigned> counter{0};
  std::random_device rd;
  auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  for (;;) {
    std::string name = std::string(label) + "-" + std::to_string(rd()) + "-" +
                       std::to_string(stamp) + "-" + std::to_string(counter++);
    path_ = std::filesystem::temp_directory_path() / name;
    std::error_code ec;
    if (std::filesystem::create_directory(path_, ec)) return;
    if (ec) throw std::filesystem::filesystem_error("cannot create scratch folder", path_, ec);
  }
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace corvane::platform::sim
