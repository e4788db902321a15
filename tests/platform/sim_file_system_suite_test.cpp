// The shared file system behaviour, held by the simulated machine's drive C:.
#include <filesystem>

#include "platform/file_system_suite.h"
#include "platform/sim/scratch_dir.h"
#include "platform/sim/sim_file_system.h"

namespace corvane::platform::testing_suite {
namespace {

// Gives the shared FileSystemSuite a simulated drive C: over its own scratch host folder, so each
// backend instance starts from an empty C:\Scratch and no state is shared between instances.
class SimScratch : public FileSystemScratch {
 public:
  SimScratch() {
    // The host folder must exist before the mount, so that dir() names a folder that is already
    // there when the suite begins.
    std::filesystem::create_directories(host_.path() / "C" / "Scratch");
    files_.MountDrive('C', host_.path() / "C");
  }
  FileSystem& files() override { return files_; }
  std::string dir() const override { return "C:\\Scratch"; }
  std::string MakeLink(const std::string& link, const std::string& target, bool folder) override {
    std::error_code ec;
    // Both names go through ToHost, and the link is made by the host at the mapped paths; an empty
    // return means the link exists, and any other text says why it does not.
    const auto at = files_.ToHost(link), to = files_.ToHost(target);
    if (!at || !to) return "no host path";
    if (folder)
      std::filesystem::create_directory_symlink(*to, *at, ec);
    else
      std::filesystem::create_symlink(*to, *at, ec);
    return ec ? "the host made no link: " + ec.message() : "";
  }
  std::string MakeHardLink(const std::string& link, const std::string& target) override {
    std::error_code ec;
    // A hard link is made in the same way: both names are mapped to host paths, and the host's own
    // error message is passed back on failure.
    const auto at = files_.ToHost(link), to = files_.ToHost(target);
    if (!at || !to) return "no host path";
    std::filesystem::create_hard_link(*to, *at, ec);
    return ec ? "the host made no hard link: " + ec.message() : "";
  }

 private:
  sim::ScratchDir host_{"fs-suite"};
  sim::SimFileSystem files_;
};

INSTANTIATE_TEST_SUITE_P(Sim, FileSystemSuite,
                         ::testing::Values(FileSystemBackend{
                             "SimFileSystem", [] { return std::make_unique<SimScratch>(); }, true}),
                         FileSystemBackendName);

}  // namespace
}  // namespace corvane::platform::testing_suite
