// Windows ships "C:\ProgramData\Application Data" as a junction back to
// C:\ProgramData itself, for programs written before the folder moved. A walk
// that followed it would go round until paths grew too long, finding every
// file again at each turn. A scratch tree gets the same loop here through the
// real API, and the walks must see the junction and stay out of it.
#include <gtest/gtest.h>

#include "platform/win32/win.h"

#include <winioctl.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iostream>
#include <map>

#include "app/program_files.h"
#include "app/shared_functions.h"
#include "core/scan_state.h"
#include "junk/file_search.h"
#include "platform/forwarding_file_system.h"
#include "platform/win32/handles.h"
#include "platform/win32/wide.h"
#include "regclean/scan_driver.h"
#include "wine/shortcut_files.h"
#include "wine/wine_test_env.h"

namespace corvane {
namespace {

using platform::win32::ToWide;
using wine_tests::Live;

// The mount-point form of the reparse data FSCTL_SET_REPARSE_POINT takes
// (the layout the file system documents): a header, then the name the file
// system follows ("\??\C:\..."), then the name shown, each ending in a NUL.
std::vector<uint8_t> MountPointData(const std::wstring& target) {
  const std::wstring substitute = L"\\??\\" + target;
  const size_t sub_bytes = substitute.size() * 2, print_bytes = target.size() * 2;
  const size_t path_bytes = sub_bytes + 2 + print_bytes + 2;
  std::vector<uint8_t> data(8 + 8 + path_bytes, 0);
  auto put16 = [&data](size_t at, size_t v) {
    data[at] = static_cast<uint8_t>(v & 0xFF);
    data[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
  std::memcpy(data.data(), &tag, 4);
  put16(4, 8 + path_bytes);  // data after the 8-byte header
  put16(8, 0);               // substitute name: offset, length
  put16(10, sub_bytes);
  put16(12, sub_bytes + 2);  // print name: offset, length
  put16(14, print_bytes);
  std::memcpy(data.data() + 16, substitute.data(), sub_bytes);
  std::memcpy(data.data() + 16 + sub_bytes + 2, target.data(), print_bytes);
  return data;
}

// Makes link a junction to target as Windows' own are made; "" on success,
// else what the call reported.
std::string MakeJunction(const std::string& link, const std::string& target) {
  if (!CreateDirectoryW(ToWide(link).c_str(), nullptr))
    return "CreateDirectoryW failed with " + std::to_string(GetLastError());
  platform::win32::UniqueFile dir(
      CreateFileW(ToWide(link).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!dir) return "opening the folder failed with " + std::to_string(GetLastError());
  std::vector<uint8_t> data = MountPointData(ToWide(target));
  DWORD returned = 0;
  if (!DeviceIoControl(dir.get(), FSCTL_SET_REPARSE_POINT, data.data(),
                       static_cast<DWORD>(data.size()), nullptr, 0, &returned, nullptr))
    return "FSCTL_SET_REPARSE_POINT failed with " + std::to_string(GetLastError());
  return "";
}

// Every folder a walk lists, and how often.
class ListingRecorder final : public platform::ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  std::map<std::string, int> listed;

  bool ForEachEntry(std::string_view dir,
                    const std::function<bool(const platform::DirEntry&)>& visit) override {
    Note(dir);
    return inner().ForEachEntry(dir, visit);
  }
  bool ForEachEntryBrief(std::string_view dir,
                         const std::function<bool(const platform::DirEntry&)>& visit) override {
    Note(dir);
    return inner().ForEachEntryBrief(dir, visit);
  }

 private:
  void Note(std::string_view dir) {
    std::string key(dir);
    while (!key.empty() && key.back() == '\\') key.pop_back();
    ++listed[key];
  }
};

class JunctionLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& files = Live().files();
    ASSERT_TRUE(files.CreateDirectory(app_).ok());
    ASSERT_TRUE(files.WriteText(app_ + "\\junk.tmp", "x").ok());
    ASSERT_TRUE(files.WriteText(app_ + "\\gone.exe", "MZ").ok());
    wine_tests::SaveShortcut(app_ + "\\Gone.lnk", app_ + "\\gone.exe");
    ASSERT_TRUE(files.DeleteFile(app_ + "\\gone.exe").ok());
    // Where the file system takes no mount-point data, a directory symbolic
    // link makes the same loop (and lists as a reparse point too).
    if (std::string failed = MakeJunction(loop_, root_); !failed.empty()) {
      RemoveDirectoryW(ToWide(loop_).c_str());
      if (!CreateSymbolicLinkW(ToWide(loop_).c_str(), ToWide(root_).c_str(),
                               SYMBOLIC_LINK_FLAG_DIRECTORY)) {
        GTEST_SKIP() << "no junction could be made (" << failed
                     << "), nor a directory symbolic link (CreateSymbolicLinkW failed with "
                     << GetLastError() << ")";
      }
      // Some Wine versions report success without making anything.
      const DWORD made = GetFileAttributesW(ToWide(loop_).c_str());
      if (made == INVALID_FILE_ATTRIBUTES || (made & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        GTEST_SKIP() << "no junction could be made (" << failed
                     << "), and CreateSymbolicLinkW reported success but made "
                     << (made == INVALID_FILE_ATTRIBUTES ? "nothing (the path is missing)"
                                                         : "no reparse point");
      }
      std::cout << "note: " << failed << "; the loop is a directory symbolic link\n";
    }
    made_ = true;
  }
  void TearDown() override {
    // The junction goes by itself before the tree, so nothing is removed through it.
    if (made_) {
      EXPECT_TRUE(RemoveDirectoryW(ToWide(loop_).c_str())) << GetLastError();
    }
    Live().files().DeleteFile(
        platform::JoinPath(Live().system().ProgramDirectory(), app::kScanResultFile));
  }

  wine_tests::ScratchDir scratch_;
  const std::string root_ = scratch_ / "ProgramData";
  const std::string app_ = root_ + "\\App";
  const std::string loop_ = root_ + "\\Application Data";
  bool made_ = false;
};

TEST_F(JunctionLoop, WalksSeeTheJunctionAndVisitEachFolderOnce) {
  auto& files = Live().files();
  // The listing shows the junction as a folder that is a reparse point, and
  // it leads where Windows' own does.
  const auto entries = files.List(root_);
  const auto loop = std::find_if(entries.begin(), entries.end(),
                                 [](const auto& e) { return e.name == "Application Data"; });
  ASSERT_NE(loop, entries.end());
  EXPECT_EQ(loop->attributes & (platform::kAttrDirectory | platform::kAttrReparsePoint),
            platform::kAttrDirectory | platform::kAttrReparsePoint);
  EXPECT_TRUE(files.FileExists(loop_ + "\\App\\junk.tmp"));

  const std::map<std::string, int> each_once = {{root_, 1}, {app_, 1}};
  {
    ListingRecorder recorder(files);
    EXPECT_EQ(app::FindFileInTree(recorder, root_, "not-there.dat"), "");
    EXPECT_EQ(recorder.listed, each_once);
  }
  {
    ListingRecorder recorder(files);
    std::atomic<bool> stop{false};
    std::vector<std::string> found;
    junk::WalkForJunk(recorder, {root_ + "\\", "*.tmp"}, stop, [&](junk::SearchEvent&& e) {
      if (e.kind == junk::SearchEventKind::Match) found.push_back(e.file.Path());
    });
    EXPECT_EQ(recorder.listed, each_once);
    EXPECT_EQ(found, std::vector<std::string>{app_ + "\\junk.tmp"});
  }

  // The Invalid Shortcuts walk goes over the whole drive, the scratch tree
  // with it: the dead shortcut is reported once, under its real path.
  core::ScanState state;
  regclean::ScanDriver driver{Live().machine(), state, {}};
  driver.set_save_selection(false);
  driver.SetAllSelected(false);
  driver.SetSelected(8, true);
  core::NullProgress progress;
  driver.ScanNow(progress);
  std::vector<std::string> reported;
  for (auto& item : driver.contents().Section(8))
    if (item.Content.KeyPath.find(root_) == 0) reported.push_back(item.Content.KeyPath);
  EXPECT_EQ(reported, std::vector<std::string>{app_ + "\\Gone.lnk"});
}

}  // namespace
}  // namespace corvane
