#pragma once

#include <string>
#include <vector>

#include "platform/win32/live_machine.h"

namespace corvane::wine_tests {

// The program's own arguments as the C runtime parsed them, before gtest took its flags.
void SaveArguments(int argc, char** argv);
const std::vector<std::string>& SavedArguments();

// One live machine for the whole run.
platform::win32::LiveMachine& Live();

// Wine marks its registry with HKLM\Software\Wine; where it and Windows
// differ, tests expect each its own behaviour.
bool RunningOnWine();

// A name no other run or test uses: a random salt per run and a counter.
std::string UniqueName(const std::string& prefix);

// A fresh key HKEY_CURRENT_USER\Software\CorvaneTest\<unique>, deleted with its
// tree when the object goes.
class ScratchKey {
 public:
  ScratchKey();
  ScratchKey(const ScratchKey&) = delete;
  ScratchKey& operator=(const ScratchKey&) = delete;
  ~ScratchKey();
  const std::string& path() const { return path_; }  // below HKEY_CURRENT_USER

 private:
  std::string path_;
};

// A fresh folder under the temp folder, deleted with its contents when the object goes.
class ScratchDir {
 public:
  ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  ~ScratchDir();
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const;

 private:
  std::string path_;
};

// Deletes a folder tree through the platform layer.
void RemoveTree(platform::FileSystem& files, const std::string& dir);

}  // namespace corvane::wine_tests
