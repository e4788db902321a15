// The shared file system behaviour, held by the live file system in a fresh
// folder under the temp folder.
#include "platform/win32/win.h"

#include "platform/file_system_suite.h"
#include "platform/win32/wide.h"

#include "wine/wine_test_env.h"

namespace corvane::platform::testing_suite {
namespace {

class LiveScratch : public FileSystemScratch {
 public:
  FileSystem& files() override { return wine_tests::Live().files(); }
  std::string dir() const override { return dir_.path(); }
  std::string MakeLink(const std::string& link, const std::string& target, bool folder) override {
    const std::wstring at = win32::ToWide(link), to = win32::ToWide(target);
    const DWORD flags = (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) |
                        0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    if (!CreateSymbolicLinkW(at.c_str(), to.c_str(), flags))
      return "CreateSymbolicLinkW failed with " + std::to_string(GetLastError());
    // Some Wine versions report success without making a link.
    const DWORD made = GetFileAttributesW(at.c_str());
    if (made == INVALID_FILE_ATTRIBUTES || (made & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
      if (made != INVALID_FILE_ATTRIBUTES && !RemoveDirectoryW(at.c_str())) DeleteFileW(at.c_str());
      return "CreateSymbolicLinkW reported success but made no reparse point";
    }
    return "";
  }
  std::string MakeHardLink(const std::string& link, const std::string& target) override {
    if (!CreateHardLinkW(win32::ToWide(link).c_str(), win32::ToWide(target).c_str(), nullptr))
      return "CreateHardLinkW failed with " + std::to_string(GetLastError());
    return "";
  }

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
