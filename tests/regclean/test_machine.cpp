#include "regclean/test_machine.h"
#include "platform/ini_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/shared_functions.h"
#include "formats/reg_file.h"

namespace corvane::regclean::test {
namespace {

void SnapKey(platform::Registry& reg, core::RootKey root, const std::string& path,
             platform::RegKey& key, TestMachine::Snap& snap) {
  auto& values = snap[std::string(core::RootKeyName(root)) + "\\" + path];
  for (const auto& name : key.ValueNames())
    if (auto v = key.Read(name)) values[name] = *v;
  for (const auto& name : key.SubkeyNames()) {
    const std::string child = platform::JoinKeyPath(path, name);
    if (auto sub = reg.OpenRead(root, child)) SnapKey(reg, root, child, *sub, snap);
  }
}

platform::sim::SimSystemConfig Config() {
  platform::sim::SimSystemConfig config;
  config.drives['D' - 'A'] = platform::DriveType::CdRom;
  config.drives['E' - 'A'] = platform::DriveType::Removable;
  return config;
}

}  // namespace

TestMachine::TestMachine() : scratch_("regclean"), sim_(Config()) {
  std::filesystem::create_directories(scratch_.path() / "C");
  files().MountDrive('C', scratch_.path() / "C");
  Key(core::RootKey::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion")
      .String("ProgramFilesDir", "C:\\Program Files")
      .String("CommonFilesDir", "C:\\Program Files\\Common Files");
  files().CreateDirectory("C:\\Windows\\system32");
  files().CreateDirectory("C:\\Program Files\\Corvane");
}

void TestMachine::PlantFile(const std::string& path) {
  ASSERT_TRUE(files().PlantFile(path, "x").ok()) << path;
}

void TestMachine::WriteText(const std::string& path, const std::string& text) {
  ASSERT_TRUE(files().WriteText(path, text).ok()) << path;
}

core::DateTime TestMachine::Now() {
  return sim_.clock().Now();
}

platform::PathEnv TestMachine::Paths() {
  return platform::PathEnv::For(machine(), app::CollectNonFixedDrives(sim_.system()));
}

formats::IniFile TestMachine::ScanResult() {
  return platform::LoadIniFile(files(), "C:\\Program Files\\Corvane\\ScanResult");
}

TestMachine::Snap TestMachine::Snapshot() {
  Snap snap;
  for (auto root : {core::RootKey::LocalMachine, core::RootKey::Users})
    if (auto key = registry().OpenRead(root, "")) SnapKey(registry(), root, "", *key, snap);
  return snap;
}

void TestMachine::Import(const std::vector<uint8_t>& reg_file) {
  formats::RegFile file;
  formats::RegParseError error;
  ASSERT_TRUE(formats::ParseRegFile(reg_file, file, error))
      << "line " << error.line << ": " << error.message;
  for (const auto& k : file.keys) {
    if (k.deleted) {
      registry().DeleteKeyTree(k.root, k.path);
      continue;
    }
    auto key = registry().OpenWrite(k.root, k.path, true);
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
