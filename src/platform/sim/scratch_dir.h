#pragma once

#include <filesystem>
#include <string_view>

namespace corvane::platform::sim {

// A fresh host folder under the system temp folder, removed with everything
// in it when the object goes. For tests and benchmarks that build machines.
class ScratchDir {
 public:
  explicit ScratchDir(std::string_view label = "corvane");
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace corvane::platform::sim
