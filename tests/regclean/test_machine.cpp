#include "regclean/test_machine.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/shared_functions.h"
#include "formats/reg_file.h"

namespace corvane::regclean::test {
namespace {

using platform::DriveType;

class TestSystemInfo final : public platform::SystemInfo {
 public:
  platform::PlatformFamily Platform() override { return platform::PlatformFamily::WindowsNT; }
  platform::WindowsVersion Version() override { return {}; }
  bool Is64BitWindows() override { return true; }
  std::string SystemDirectory() override { return "C:\\Windows\\system32"; }
  std::string WindowsDirectory() override { return "C:\\Windows"; }
  std::string TempDirectory() override { return "C:\\Windows\\Temp"; }
  std::string UserName() override { return "User"; }
  std::string UserSid() override { return "S-1-5-21-1-2-3-1001"; }
  DriveType GetDriveType(char letter) override {
    switch (letter) {
      case 'C':
        return DriveType::Fixed;
      case 'D':
        return DriveType::CdRom;
      case 'E':
        return DriveType::Removable;
      default:
        return DriveType::NoRootDir;
    }
  }
  std::string ProgramDirectory() override { return "C:\\Program Files\\Corvane"; }
  std::string CurrentDirectory() override { return ProgramDirectory(); }
  std::optional<std::string> EnvironmentVariable(const std::string&) override {
    return std::nullopt;
  }
  std::vector<std::string> CommandLineParams() override { return {}; }
};

class TestClock final : public platform::Clock {
 public:
  platform::DateTime Now() override { return platform::DateTime{2024, 3, 10, 12, 0, 0}; }
  uint64_t TickCountMs() override { return tick_ += 10; }
  void SleepMs(uint32_t ms) override { tick_ += ms; }

 private:
  uint64_t tick_ = 1000;
};

class NoProcesses final : public platform::Processes {
 public:
  platform::ProcessResult Start(const std::string&, platform::ShowWindow, bool) override {
    return {platform::Status::Error(platform::kErrorFileNotFound), std::nullopt};
  }
};

void SnapKey(platform::Registry& reg, platform::RootKey root, const std::string& path,
             platform::RegKey& key, TestMachine::Snap& snap) {
  auto& values = snap[std::string(platform::RootKeyName(root)) + "\\" + path];
  for (const auto& name : key.ValueNames())
    if (auto v = key.Read(name)) values[name] = *v;
  for (const auto& name : key.SubkeyNames()) {
    const std::string child = platform::JoinKeyPath(path, name);
    if (auto sub = reg.OpenRead(root, child)) SnapKey(reg, root, child, *sub, snap);
  }
}

}  // namespace

struct TestMachine::Parts {
  TestSystemInfo system;
  TestClock clock;
  NoProcesses processes;
};

TestMachine::TestMachine() : scratch_("regclean"), parts_(std::make_unique<Parts>()) {
  std::filesystem::create_directories(scratch_.path() / "C");
  files_.MountDrive('C', scratch_.path() / "C");
  registry_.SetUserSid(parts_->system.UserSid());
  machine_ = std::make_unique<platform::Machine>(
      platform::Machine{registry_, files_, parts_->system, parts_->clock, parts_->processes});
  Key(platform::RootKey::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion")
      .String("ProgramFilesDir", "C:\\Program Files")
      .String("CommonFilesDir", "C:\\Program Files\\Common Files");
  files_.CreateDirectory("C:\\Windows\\system32");
  files_.CreateDirectory("C:\\Program Files\\Corvane");
}

TestMachine::~TestMachine() = default;

void TestMachine::PlantFile(const std::string& path) {
  ASSERT_TRUE(files_.PlantFile(path, "x").ok()) << path;
}

void TestMachine::WriteText(const std::string& path, const std::string& text) {
  ASSERT_TRUE(files_.WriteText(path, text).ok()) << path;
}

platform::DateTime TestMachine::Now() {
  return parts_->clock.Now();
}

PathEnv TestMachine::Paths() {
  return PathEnv::For(machine(), app::CollectNonFixedDrives(parts_->system));
}

formats::IniFile TestMachine::ScanResult() {
  return formats::IniFile::Load(files_, "C:\\Program Files\\Corvane\\ScanResult");
}

TestMachine::Snap TestMachine::Snapshot() {
  Snap snap;
  for (auto root : {platform::RootKey::LocalMachine, platform::RootKey::Users})
    if (auto key = registry_.OpenRead(root, "")) SnapKey(registry_, root, "", *key, snap);
  return snap;
}

void TestMachine::Import(const std::vector<uint8_t>& reg_file) {
  formats::RegFile file;
  formats::RegParseError error;
  ASSERT_TRUE(formats::ParseRegFile(reg_file, file, error))
      << "line " << error.line << ": " << error.message;
  for (const auto& k : file.keys) {
    if (k.deleted) {
      registry_.DeleteKeyTree(k.root, k.path);
      continue;
    }
    auto key = registry_.OpenWrite(k.root, k.path, true);
    ASSERT_TRUE(key) << k.path;
    for (const auto& v : k.values) {
      if (v.deleted)
        key->DeleteValue(v.name);
      else
        ASSERT_TRUE(key->Write(v.name, v.value).ok()) << k.path << " " << v.name;
    }
  }
}

}  // namespace corvane::regclean::test
