#include "wine/wine_test_env.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>

namespace corvane::wine_tests {
namespace {

std::vector<std::string>& Arguments() {
  static std::vector<std::string> arguments;
  return arguments;
}

}  // namespace

void SaveArguments(int argc, char** argv) {
  Arguments().assign(argv + 1, argv + argc);
}

const std::vector<std::string>& SavedArguments() {
  return Arguments();
}

platform::win32::LiveMachine& Live() {
  static platform::win32::LiveMachine machine;
  return machine;
}

bool RunningOnWine() {
  static const bool wine =
      Live().registry().KeyExists(core::RootKey::LocalMachine, "Software\\Wine");
  return wine;
}

std::string UniqueName(const std::string& prefix) {
  static std::atomic<int> counter{0};
  static const unsigned salt = std::random_device{}();
  return prefix + "-" + std::to_string(salt) + "-" + std::to_string(++counter);
}

ScratchKey::ScratchKey() : path_("Software\\CorvaneTest\\" + UniqueName("key")) {
  auto key = Live().registry().OpenWrite(core::RootKey::CurrentUser, path_, true);
  EXPECT_NE(key, nullptr) << "cannot create HKCU\\" << path_;
}

ScratchKey::~ScratchKey() {
  Live().registry().DeleteKeyTree(core::RootKey::CurrentUser, path_);
}

ScratchDir::ScratchDir()
    : path_(platform::JoinPath(Live().system().TempDirectory(), UniqueName("corvane"))) {
  EXPECT_TRUE(Live().files().CreateDirectory(path_).ok()) << path_;
}

ScratchDir::~ScratchDir() {
  RemoveTree(Live().files(), path_);
}

std::string ScratchDir::operator/(const std::string& name) const {
  return platform::JoinPath(path_, name);
}

void RemoveTree(platform::FileSystem& files, const std::string& dir) {
  for (const auto& entry : files.List(dir)) {
    const std::string child = platform::JoinPath(dir, entry.name);
    if (entry.is_directory() && (entry.attributes & platform::kAttrReparsePoint) != 0) {
      files.RemoveDirectory(child);  // a junction or link goes by itself, never followed
    } else if (entry.is_directory()) {
      RemoveTree(files, child);
    } else {
      files.SetAttributes(child, platform::kAttrNormal);
      files.DeleteFile(child);
    }
  }
  files.RemoveDirectory(dir);
}

}  // namespace corvane::wine_tests
