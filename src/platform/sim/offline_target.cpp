#include "platform/sim/offline_target.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace corvane::platform::sim {

std::unique_ptr<OfflineTarget> LoadOfflineMachineFolder(const std::filesystem::path& dir,
                                                        std::string& error) {
  auto target = std::make_unique<OfflineTarget>();
  target->sim = LoadMachineFolder(dir, error);
  if (!target->sim) return nullptr;

  std::error_code ec;
  const auto ini_path = dir / "machine.ini";
  if (!std::filesystem::exists(ini_path, ec)) return target;
  std::ifstream in(ini_path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  const auto ini = formats::IniFile::Parse(bytes);
  if (!ReadHiveTable(ini, target->sim->system().UserSid(), target->hives, error)) return nullptr;
  if (target->hives.empty()) return target;
  if (!MountHives(target->sim->registry(), dir, target->hives, error)) return nullptr;

  const HiveMount& first = target->hives.front();
  target->read_only_reason =
      MountPlaceText(first) + " is read from the hive file " + first.file +
      (target->hives.size() > 1 ? " (and other keys from other hives)" : "") +
      "; Corvane does not write hive files, so this machine is not changed";
  return target;
}

}  // namespace corvane::platform::sim
