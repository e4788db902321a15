// The shared file system behaviour, held by the live file system in a fresh
// folder under the temp folder.
#include "platform/file_system_suite.h"

#include "wine/wine_test_env.h"

namespace corvane::platform::testing_suite {
namespace {

class LiveScratch : public FileSystemScratch {
 public:
  FileSystem& files() override { return wine_tests::Live().files(); }
  std::string dir() const override { return dir_.path(); }

 private:
  wine_tests::ScratchDir dir_;
};

INSTANTIATE_TEST_SUITE_P(Win32, FileSystemSuite,
                         testing::Values(FileSystemBackend{
                             "Win32", [] { return std::make_unique<LiveScratch>(); },
                             // Wine copies and renames over a read-only file; Windows refuses.
                             !wine_tests::RunningOnWine()}),
                         FileSystemBackendName);

}  // namespace
}  // namespace corvane::platform::testing_suite
