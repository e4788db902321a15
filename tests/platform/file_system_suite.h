#pragma once

// File system behaviour every backend must show, the simulated one natively
// and the real one under Wine. Everything here holds on real Windows; where
// the backends disagreed, Windows decided. Include this header in exactly one
// source file of a test program and instantiate it:
//
//   using corvane::platform::testing_suite::FileSystemSuite;  // the macro wants a plain name
//   INSTANTIATE_TEST_SUITE_P(Sim, FileSystemSuite, testing::Values(FileSystemBackend{...}),
//                            FileSystemBackendName);

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/staged_file.h"
#include "platform/status.h"

namespace corvane::platform::testing_suite {

// Win32 codes the contract names beyond platform/status.h.
inline constexpr uint32_t kErrorFileExists = 80;
inline constexpr uint32_t kErrorDirNotEmpty = 145;

// A file system and an empty scratch folder the test may do anything in;
// destroying the object removes whatever the test left.
class FileSystemScratch {
 public:
  virtual ~FileSystemScratch() = default;
  virtual FileSystem& files() = 0;
  virtual std::string dir() const = 0;  // a full Windows path, no trailing backslash
  // Makes link (a full Windows path) a symbolic link to target, a file or,
  // with folder, a folder. "" when made, else why this backend cannot make
  // one (the test is then skipped with that reason).
  virtual std::string MakeLink(const std::string& link, const std::string& target, bool folder) = 0;
  // Gives the file target the second name link; "" or why not.
  virtual std::string MakeHardLink(const std::string& link, const std::string& target) = 0;
};

struct FileSystemBackend {
  std::string name;
  std::function<std::unique_ptr<FileSystemScratch>()> make;
  // Windows refuses to copy or rename a file over a read-only one (access
  // denied); Wine replaces it. Where false, those cases are not checked.
  bool replace_refuses_read_only_target = true;
};

inline void PrintTo(const FileSystemBackend& backend, std::ostream* os) {
  *os << backend.name;
}

inline std::string FileSystemBackendName(const ::testing::TestParamInfo<FileSystemBackend>& info) {
  return info.param.name;
}

class FileSystemSuite : public ::testing::TestWithParam<FileSystemBackend> {
 protected:
  void SetUp() override { scratch_ = GetParam().make(); }

  FileSystem& fs() { return scratch_->files(); }
  std::string Path(std::string_view sub) { return JoinPath(scratch_->dir(), sub); }

  static std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }
  std::string Text(std::string_view sub) {
    auto data = fs().ReadFile(Path(sub));
    return data ? std::string(data->begin(), data->end()) : "<none>";
  }
  // Setup that the test cannot go on without.
  void Plant(std::string_view sub, std::string_view text) {
    ASSERT_TRUE(fs().WriteFile(Path(sub), Bytes(text)).ok()) << Path(sub);
  }
  std::vector<std::string> SortedNames(std::string_view sub) {
    std::vector<std::string> names;
    for (const auto& e : fs().List(Path(sub))) names.push_back(e.name);
    std::sort(names.begin(), names.end());
    return names;
  }

  std::unique_ptr<FileSystemScratch> scratch_;
};

TEST_P(FileSystemSuite, AttributesOfFilesAndFolders) {
  Plant("file.txt", "x");
  ASSERT_TRUE(fs().CreateDirectory(Path("folder")).ok());

  auto file = fs().GetAttributes(Path("file.txt"));
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(*file & kAttrDirectory, 0u);
  auto folder = fs().GetAttributes(Path("FOLDER"));  // names compare case-insensitively
  ASSERT_TRUE(folder.has_value());
  EXPECT_NE(*folder & kAttrDirectory, 0u);
  EXPECT_TRUE(fs().FileExists(Path("FILE.TXT")));
  EXPECT_FALSE(fs().DirectoryExists(Path("file.txt")));
  EXPECT_TRUE(fs().DirectoryExists(Path("folder")));

  ASSERT_TRUE(fs().SetAttributes(Path("file.txt"), kAttrHidden | kAttrReadOnly).ok());
  EXPECT_EQ(*fs().GetAttributes(Path("file.txt")) & (kAttrHidden | kAttrReadOnly),
            kAttrHidden | kAttrReadOnly);
  ASSERT_TRUE(fs().SetAttributes(Path("file.txt"), kAttrNormal).ok());
  EXPECT_EQ(*fs().GetAttributes(Path("file.txt")) & (kAttrHidden | kAttrReadOnly), 0u);

  // A folder keeps its directory bit whatever attributes are set on it.
  ASSERT_TRUE(fs().SetAttributes(Path("folder"), kAttrHidden).ok());
  auto hidden_folder = fs().GetAttributes(Path("folder"));
  ASSERT_TRUE(hidden_folder.has_value());
  EXPECT_EQ(*hidden_folder & (kAttrDirectory | kAttrHidden), kAttrDirectory | kAttrHidden);

  EXPECT_FALSE(fs().GetAttributes(Path("missing")).has_value());
  EXPECT_FALSE(fs().GetAttributes(Path("missing\\below")).has_value());
  EXPECT_TRUE(fs().SetAttributes(Path("missing"), kAttrHidden).not_found());
}

// A read takes a regular file whole up to the limit its caller gives, and
// refuses what is past it or no file at all, saying which it was.
TEST_P(FileSystemSuite, ReadsOnlyRegularFilesWithinTheirLimit) {
  Plant("list.txt", std::string(100, 'a'));
  ASSERT_TRUE(fs().CreateDirectory(Path("folder")).ok());
  struct Case {
    const char* sub;
    uint64_t limit;
    uint32_t error;  // 0: read
  };
  for (const Case& c : {Case{"list.txt", 100, 0}, Case{"list.txt", 99, kErrorFileTooLarge},
                        Case{"folder", kReadLimitDefault, kErrorBadFileType},
                        Case{"missing.txt", kReadLimitDefault, kErrorFileNotFound}}) {
    Status error = Status::Error(kErrorInvalidData);
    const auto data = fs().ReadFile(Path(c.sub), c.limit, &error);
    EXPECT_EQ(error.error, c.error) << c.sub << " " << c.limit;
    EXPECT_EQ(data.has_value(), c.error == 0) << c.sub << " " << c.limit;
    if (data) {
      EXPECT_EQ(data->size(), 100u);
    }
  }
  EXPECT_EQ(ReadFailureText(Status::Error(kErrorFileTooLarge), kReadLimitDefault),
            "is larger than 16 MB, more than such a file holds");
}

TEST_P(FileSystemSuite, ListsNamesKindsAndSizes) {
  Plant("a.bin", std::string(1234, 'a'));
  Plant("Ünï.txt", "");
  ASSERT_TRUE(fs().CreateDirectory(Path("sub")).ok());
  Plant("sub\\inner.txt", "inner");

  auto entries = fs().List(scratch_->dir());
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "a.bin");
  EXPECT_EQ(entries[0].size, 1234u);
  EXPECT_FALSE(entries[0].is_directory());
  EXPECT_EQ(entries[1].name, "sub");
  EXPECT_TRUE(entries[1].is_directory());
  EXPECT_EQ(entries[2].name, "Ünï.txt");
  EXPECT_EQ(entries[2].size, 0u);

  std::vector<std::string> brief;
  EXPECT_TRUE(fs().ForEachEntryBrief(scratch_->dir(), [&](const DirEntry& e) {
    brief.push_back(e.name + (e.is_directory() ? "\\" : ""));
    return true;
  }));
  std::sort(brief.begin(), brief.end());
  EXPECT_EQ(brief, (std::vector<std::string>{"a.bin", "sub\\", "Ünï.txt"}));

  int visited = 0;
  EXPECT_TRUE(fs().ForEachEntry(scratch_->dir(), [&](const DirEntry&) { return ++visited < 2; }));
  EXPECT_EQ(visited, 2);  // stopped when asked
  EXPECT_EQ(SortedNames("sub\\"), std::vector<std::string>{"inner.txt"});

  const auto any = [](const DirEntry&) { return true; };
  EXPECT_FALSE(fs().ForEachEntry(Path("missing"), any));
  EXPECT_FALSE(fs().ForEachEntry(Path("a.bin"), any));  // a file is no folder
}

TEST_P(FileSystemSuite, WritesReplaceAndAppendsExtend) {
  ASSERT_TRUE(fs().WriteFile(Path("f.txt"), Bytes("hello")).ok());
  ASSERT_TRUE(fs().AppendFile(Path("F.TXT"), Bytes(", world")).ok());
  EXPECT_EQ(Text("f.txt"), "hello, world");
  EXPECT_EQ(fs().FileSize(Path("f.txt")), 12u);

  ASSERT_TRUE(fs().WriteFile(Path("f.txt"), Bytes("x")).ok());  // replaces, shorter
  EXPECT_EQ(Text("f.txt"), "x");
  ASSERT_TRUE(fs().WriteFile(Path("empty"), {}).ok());
  EXPECT_EQ(fs().ReadFile(Path("empty")), std::vector<uint8_t>{});
  EXPECT_EQ(fs().FileSize(Path("empty")), 0u);
  ASSERT_TRUE(fs().AppendFile(Path("new.log"), Bytes("line")).ok());  // appending creates
  EXPECT_EQ(Text("new.log"), "line");

  EXPECT_FALSE(fs().ReadFile(Path("missing")).has_value());
  EXPECT_FALSE(fs().FileSize(Path("missing")).has_value());
  EXPECT_FALSE(fs().FileSize(scratch_->dir()).has_value());  // a folder has no file size
  EXPECT_FALSE(fs().ReadFile(scratch_->dir()).has_value());
  // Writing into a folder that is not there does not create it.
  EXPECT_TRUE(fs().WriteFile(Path("no\\such\\f.txt"), Bytes("x")).not_found());
  EXPECT_TRUE(fs().AppendFile(Path("no\\such\\f.txt"), Bytes("x")).not_found());
  EXPECT_FALSE(fs().Exists(Path("no")));
}

TEST_P(FileSystemSuite, ReadOnlyFileRefusesDeletionAndOverwrite) {
  Plant("locked.txt", "keep");
  ASSERT_TRUE(fs().SetAttributes(Path("locked.txt"), kAttrReadOnly).ok());
  Plant("other.txt", "other");

  EXPECT_EQ(fs().DeleteFile(Path("locked.txt")).error, kErrorAccessDenied);
  if (GetParam().replace_refuses_read_only_target) {
    EXPECT_EQ(fs().CopyFile(Path("other.txt"), Path("locked.txt"), true).error, kErrorAccessDenied);
    EXPECT_EQ(fs().MoveFile(Path("other.txt"), Path("locked.txt")).error, kErrorAccessDenied);
    EXPECT_TRUE(fs().FileExists(Path("other.txt")));
  }
  EXPECT_EQ(Text("locked.txt"), "keep");

  ASSERT_TRUE(fs().SetAttributes(Path("locked.txt"), kAttrNormal).ok());
  EXPECT_TRUE(fs().DeleteFile(Path("locked.txt")).ok());
}

TEST_P(FileSystemSuite, CopiesAndMoves) {
  Plant("src.txt", "source");
  Plant("dst.txt", "old");

  EXPECT_EQ(fs().CopyFile(Path("src.txt"), Path("dst.txt"), false).error, kErrorFileExists);
  EXPECT_EQ(Text("dst.txt"), "old");
  EXPECT_TRUE(fs().CopyFile(Path("src.txt"), Path("dst.txt"), true).ok());
  EXPECT_EQ(Text("dst.txt"), "source");
  EXPECT_EQ(Text("src.txt"), "source");
  EXPECT_TRUE(fs().CopyFile(Path("missing"), Path("x"), true).not_found());
  EXPECT_FALSE(fs().Exists(Path("x")));
  EXPECT_TRUE(fs().CopyFile(Path("src.txt"), Path("no\\such\\x"), true).not_found());

  Plant("moved.txt", "new");
  EXPECT_TRUE(fs().MoveFile(Path("moved.txt"), Path("dst.txt")).ok());  // replaces
  EXPECT_EQ(Text("dst.txt"), "new");
  EXPECT_FALSE(fs().Exists(Path("moved.txt")));
  EXPECT_TRUE(fs().MoveFile(Path("missing"), Path("y")).not_found());
  EXPECT_TRUE(fs().MoveFile(Path("dst.txt"), Path("no\\such\\y")).not_found());
  EXPECT_EQ(Text("dst.txt"), "new");

  // A folder moves with everything in it.
  Plant("src.txt", "source");
  ASSERT_TRUE(fs().CreateDirectory(Path("d1\\inner")).ok());
  Plant("d1\\inner\\f.txt", "deep");
  EXPECT_TRUE(fs().MoveFile(Path("d1"), Path("d2")).ok());
  EXPECT_FALSE(fs().Exists(Path("d1")));
  EXPECT_EQ(Text("d2\\inner\\f.txt"), "deep");
}

TEST_P(FileSystemSuite, DeletesFiles) {
  Plant("f.txt", "x");
  ASSERT_TRUE(fs().CreateDirectory(Path("folder")).ok());

  EXPECT_TRUE(fs().DeleteFile(Path("F.txt")).ok());
  EXPECT_FALSE(fs().Exists(Path("f.txt")));
  EXPECT_TRUE(fs().DeleteFile(Path("f.txt")).not_found());
  EXPECT_TRUE(fs().DeleteFile(Path("no\\such\\f.txt")).not_found());
  EXPECT_FALSE(fs().DeleteFile(Path("folder")).ok());  // a folder is not deleted as a file
  EXPECT_TRUE(fs().DirectoryExists(Path("folder")));
}

TEST_P(FileSystemSuite, CreatesAndRemovesFolders) {
  EXPECT_TRUE(fs().CreateDirectory(Path("a\\b\\c\\")).ok());  // with its parents
  EXPECT_TRUE(fs().DirectoryExists(Path("a\\b\\c")));
  EXPECT_TRUE(fs().CreateDirectory(Path("a\\b\\c")).ok());  // already there
  Plant("a\\b\\c\\f", "x");
  EXPECT_FALSE(fs().CreateDirectory(Path("a\\b\\c\\f")).ok());     // a file has the name
  EXPECT_FALSE(fs().CreateDirectory(Path("a\\b\\c\\f\\g")).ok());  // a file is in the way
  EXPECT_TRUE(fs().FileExists(Path("a\\b\\c\\f")));

  EXPECT_EQ(fs().RemoveDirectory(Path("a\\b\\c")).error, kErrorDirNotEmpty);
  EXPECT_FALSE(fs().RemoveDirectory(Path("a\\b\\c\\f")).ok());  // a file is no folder
  EXPECT_TRUE(fs().FileExists(Path("a\\b\\c\\f")));
  ASSERT_TRUE(fs().DeleteFile(Path("a\\b\\c\\f")).ok());
  EXPECT_TRUE(fs().RemoveDirectory(Path("A\\B\\C")).ok());
  EXPECT_FALSE(fs().Exists(Path("a\\b\\c")));
  EXPECT_TRUE(fs().RemoveDirectory(Path("a\\b\\c")).not_found());
  EXPECT_TRUE(fs().DirectoryExists(Path("a\\b")));
}

TEST_P(FileSystemSuite, DeleteTreeTakesEverythingBelow) {
  ASSERT_TRUE(fs().CreateDirectory(Path("tree\\one\\two")).ok());
  ASSERT_TRUE(fs().CreateDirectory(Path("tree\\empty")).ok());
  Plant("tree\\top.txt", "1");
  Plant("tree\\one\\two\\deep.txt", "2");
  Plant("tree\\one\\read-only.txt", "3");
  ASSERT_TRUE(fs().SetAttributes(Path("tree\\one\\read-only.txt"), kAttrReadOnly).ok());
  ASSERT_TRUE(fs().SetAttributes(Path("tree\\one"), kAttrHidden).ok());
  Plant("beside.txt", "stays");

  EXPECT_TRUE(fs().DeleteTree(Path("Tree")).ok());
  EXPECT_FALSE(fs().Exists(Path("tree")));
  EXPECT_EQ(Text("beside.txt"), "stays");
  EXPECT_TRUE(fs().DeleteTree(Path("tree")).not_found());
}

TEST_P(FileSystemSuite, OverwriteFileWritesInPlace) {
  Plant("f.bin", "0123456789");

  EXPECT_TRUE(fs().OverwriteFile(Path("f.bin"), 2, Bytes("ab")).ok());
  EXPECT_EQ(Text("f.bin"), "01ab456789");  // the rest is kept, the size too
  EXPECT_TRUE(fs().OverwriteFile(Path("f.bin"), 8, Bytes("XYZ")).ok());
  EXPECT_EQ(Text("f.bin"), "01ab4567XYZ");  // past the end extends
  EXPECT_TRUE(fs().OverwriteFile(Path("f.bin"), 0, {}).ok());
  EXPECT_EQ(fs().FileSize(Path("f.bin")), 11u);

  EXPECT_TRUE(fs().OverwriteFile(Path("missing"), 0, Bytes("x")).not_found());
  EXPECT_FALSE(fs().Exists(Path("missing")));  // not created
}

TEST_P(FileSystemSuite, OverwriterWritesInPlaceAndRefusesWhatMayNotBeWritten) {
  Plant("f.bin", "0123456789");
  {
    Status opened;
    auto out = fs().OpenForOverwrite(Path("f.bin"), &opened);
    ASSERT_TRUE(out) << opened.error;
    EXPECT_TRUE(out->Write(2, Bytes("ab")).ok());
    EXPECT_TRUE(out->Write(9, Bytes("XY")).ok());  // past the end extends
    EXPECT_TRUE(out->Flush().ok());
  }
  EXPECT_EQ(Text("f.bin"), "01ab45678XY");

  Plant("ro.txt", "stay");
  ASSERT_TRUE(fs().SetAttributes(Path("ro.txt"), kAttrReadOnly).ok());
  ASSERT_TRUE(fs().CreateDirectory(Path("dir")).ok());
  struct Case {
    const char* name;
    bool missing;
  };
  for (const Case c : {Case{"ro.txt", false}, Case{"dir", false}, Case{"none.bin", true}}) {
    Status opened;
    EXPECT_FALSE(fs().OpenForOverwrite(Path(c.name), &opened)) << c.name;
    EXPECT_FALSE(opened.ok()) << c.name;
    EXPECT_EQ(opened.not_found(), c.missing) << c.name;
  }
  EXPECT_EQ(Text("ro.txt"), "stay");
  EXPECT_FALSE(fs().Exists(Path("none.bin")));  // not created
}

TEST_P(FileSystemSuite, RenameNewNeverReplaces) {
  Plant("a.txt", "a");
  Plant("b.txt", "b");
  EXPECT_EQ(fs().RenameNew(Path("a.txt"), Path("B.TXT")).error, kErrorAlreadyExists);
  EXPECT_EQ(Text("a.txt"), "a");
  EXPECT_EQ(Text("b.txt"), "b");
  EXPECT_TRUE(fs().RenameNew(Path("a.txt"), Path("4711")).ok());
  EXPECT_EQ(SortedNames(""), (std::vector<std::string>{"4711", "b.txt"}));
  EXPECT_TRUE(fs().RenameNew(Path("a.txt"), Path("c.txt")).not_found());
}

// The safe whole-file writes every backup goes through: staged beside the
// name, flushed, then renamed over it (or only where nothing has the name).
TEST_P(FileSystemSuite, StagedWritesReplaceOrKeepTheName) {
  Plant("list.ini", "old");
  EXPECT_TRUE(WriteFileReplacing(fs(), Path("list.ini"), Bytes("new")).ok());
  EXPECT_EQ(Text("list.ini"), "new");
  EXPECT_EQ(WriteNewFile(fs(), Path("LIST.INI"), Bytes("other")).error, kErrorAlreadyExists);
  EXPECT_EQ(Text("list.ini"), "new");
  EXPECT_TRUE(WriteNewFile(fs(), Path("backup.reg"), Bytes("data")).ok());
  EXPECT_EQ(Text("backup.reg"), "data");
  EXPECT_EQ(SortedNames(""), (std::vector<std::string>{"backup.reg", "list.ini"}));

  // A read-only file is not replaced, as Windows refuses it.
  ASSERT_TRUE(fs().SetAttributes(Path("list.ini"), kAttrReadOnly).ok());
  EXPECT_EQ(WriteFileReplacing(fs(), Path("list.ini"), Bytes("newer")).error, kErrorAccessDenied);
  ASSERT_TRUE(fs().SetAttributes(Path("list.ini"), kAttrNormal).ok());
  EXPECT_EQ(Text("list.ini"), "new");
  EXPECT_EQ(SortedNames(""), (std::vector<std::string>{"backup.reg", "list.ini"}));
  EXPECT_TRUE(fs().FlushFile(Path("missing.bin")).not_found());
}

TEST_P(FileSystemSuite, RecycleBinTakesFilesAndFolders) {
  Plant("gone.txt", "x");
  ASSERT_TRUE(fs().CreateDirectory(Path("folder\\inner")).ok());
  Plant("folder\\inner\\f.txt", "y");
  Plant("stays.txt", "z");

  EXPECT_TRUE(fs().DeleteToRecycleBin(Path("gone.txt")).ok());
  EXPECT_FALSE(fs().Exists(Path("gone.txt")));
  EXPECT_TRUE(fs().DeleteToRecycleBin(Path("folder")).ok());
  EXPECT_FALSE(fs().Exists(Path("folder")));
  EXPECT_EQ(SortedNames(""), std::vector<std::string>{"stays.txt"});
  EXPECT_TRUE(fs().DeleteToRecycleBin(Path("gone.txt")).not_found());
}

// A link stands where a change is asked for: reads follow it, but nothing is
// written through it, while renaming and deleting act on the link itself.
TEST_P(FileSystemSuite, NothingIsWrittenThroughAFileLink) {
  Plant("target.txt", "precious");
  Plant("other.txt", "other");
  if (std::string why = scratch_->MakeLink(Path("link.txt"), Path("target.txt"), false);
      !why.empty())
    GTEST_SKIP() << why;
  EXPECT_NE(fs().GetAttributes(Path("link.txt")).value_or(0) & kAttrReparsePoint, 0u);
  EXPECT_EQ(Text("link.txt"), "precious");

  const struct {
    const char* what;
    std::function<Status()> change;
  } cases[] = {
      {"write", [&] { return fs().WriteFile(Path("link.txt"), Bytes("x")); }},
      {"append", [&] { return fs().AppendFile(Path("link.txt"), Bytes("x")); }},
      {"overwrite", [&] { return fs().OverwriteFile(Path("link.txt"), 0, Bytes("xx")); }},
      {"open for overwrite",
       [&] {
         Status opened;
         return fs().OpenForOverwrite(Path("link.txt"), &opened) ? Status::Ok() : opened;
       }},
      {"copy onto it", [&] { return fs().CopyFile(Path("other.txt"), Path("link.txt"), true); }},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.change().error, kErrorStoppedOnLink) << c.what;
    EXPECT_EQ(Text("target.txt"), "precious") << c.what;
  }

  // A staged write whose temporary name is a link writes nothing through it,
  // and the link is gone afterwards, so the next one succeeds.
  ASSERT_EQ(scratch_->MakeLink(Path("list.ini.tmp"), Path("target.txt"), false), "");
  EXPECT_EQ(WriteFileReplacing(fs(), Path("list.ini"), Bytes("new")).error, kErrorStoppedOnLink);
  EXPECT_EQ(Text("target.txt"), "precious");
  EXPECT_FALSE(fs().Exists(Path("list.ini.tmp")));
  EXPECT_TRUE(WriteFileReplacing(fs(), Path("list.ini"), Bytes("new")).ok());

  // Renamed, the link is still a link; a file moved onto it replaces the link.
  ASSERT_TRUE(fs().MoveFile(Path("link.txt"), Path("moved.txt")).ok());
  EXPECT_EQ(Text("moved.txt"), "precious");
  ASSERT_TRUE(fs().MoveFile(Path("other.txt"), Path("moved.txt")).ok());
  EXPECT_EQ(Text("moved.txt"), "other");
  EXPECT_EQ(Text("target.txt"), "precious");
  // Deleted, only the link goes.
  ASSERT_EQ(scratch_->MakeLink(Path("link2.txt"), Path("target.txt"), false), "");
  EXPECT_TRUE(fs().DeleteFile(Path("link2.txt")).ok());
  EXPECT_FALSE(fs().Exists(Path("link2.txt")));
  EXPECT_EQ(Text("target.txt"), "precious");
}

// Every change whose path passes through a linked folder is refused, however
// deep below the link; the linked folder itself goes as a link.
TEST_P(FileSystemSuite, NothingIsChangedThroughALinkedFolder) {
  ASSERT_TRUE(fs().CreateDirectory(Path("real\\sub")).ok());
  Plant("real\\inner.txt", "precious");
  Plant("real\\sub\\deep.txt", "deep");
  Plant("mine.txt", "mine");
  if (std::string why = scratch_->MakeLink(Path("via"), Path("real"), true); !why.empty())
    GTEST_SKIP() << why;
  const uint32_t link = fs().GetAttributes(Path("via")).value_or(0);
  EXPECT_EQ(link & (kAttrReparsePoint | kAttrDirectory), kAttrReparsePoint | kAttrDirectory);
  EXPECT_EQ(Text("via\\inner.txt"), "precious");  // reads follow it

  const std::string inner = Path("via\\inner.txt");
  const struct {
    const char* what;
    std::function<Status()> change;
  } cases[] = {
      {"write a new file", [&] { return fs().WriteFile(Path("via\\new.txt"), Bytes("x")); }},
      {"write over a file", [&] { return fs().WriteFile(inner, Bytes("x")); }},
      {"write deeper down", [&] { return fs().WriteFile(Path("via\\sub\\deep.txt"), Bytes("x")); }},
      {"append", [&] { return fs().AppendFile(inner, Bytes("x")); }},
      {"overwrite", [&] { return fs().OverwriteFile(inner, 0, Bytes("xx")); }},
      {"open for overwrite",
       [&] {
         Status opened;
         return fs().OpenForOverwrite(inner, &opened) ? Status::Ok() : opened;
       }},
      {"copy into it",
       [&] { return fs().CopyFile(Path("mine.txt"), Path("via\\copy.txt"), true); }},
      {"move out of it", [&] { return fs().MoveFile(inner, Path("out.txt")); }},
      {"move into it", [&] { return fs().MoveFile(Path("mine.txt"), Path("via\\mine.txt")); }},
      {"rename in it", [&] { return fs().RenameNew(inner, Path("via\\renamed.txt")); }},
      {"delete", [&] { return fs().DeleteFile(inner); }},
      {"create a folder", [&] { return fs().CreateDirectory(Path("via\\made")); }},
      {"remove a folder", [&] { return fs().RemoveDirectory(Path("via\\sub")); }},
      {"delete a tree", [&] { return fs().DeleteTree(Path("via\\sub")); }},
      {"recycle", [&] { return fs().DeleteToRecycleBin(inner); }},
      {"set attributes", [&] { return fs().SetAttributes(inner, kAttrHidden); }},
  };
  for (const auto& c : cases) EXPECT_EQ(c.change().error, kErrorStoppedOnLink) << c.what;
  EXPECT_EQ(SortedNames("real"), (std::vector<std::string>{"inner.txt", "sub"}));
  EXPECT_EQ(SortedNames("real\\sub"), std::vector<std::string>{"deep.txt"});
  EXPECT_EQ(Text("real\\inner.txt"), "precious");
  EXPECT_EQ(Text("real\\sub\\deep.txt"), "deep");
  EXPECT_EQ(fs().GetAttributes(Path("real\\inner.txt")).value_or(0) & kAttrHidden, 0u);
  EXPECT_EQ(Text("mine.txt"), "mine");

  EXPECT_TRUE(fs().DeleteTree(Path("via")).ok());
  EXPECT_FALSE(fs().Exists(Path("via")));
  EXPECT_EQ(Text("real\\inner.txt"), "precious");
}

// Writing over a file in place would change what its other names hold too.
TEST_P(FileSystemSuite, OverwriteInPlaceRefusesAFileWithSeveralNames) {
  Plant("a.txt", "shared");
  if (std::string why = scratch_->MakeHardLink(Path("b.txt"), Path("a.txt")); !why.empty())
    GTEST_SKIP() << why;
  Status opened;
  EXPECT_FALSE(fs().OpenForOverwrite(Path("a.txt"), &opened));
  EXPECT_EQ(opened.error, kErrorTooManyLinks);
  EXPECT_EQ(fs().OverwriteFile(Path("b.txt"), 0, Bytes("xx")).error, kErrorTooManyLinks);
  EXPECT_EQ(Text("b.txt"), "shared");
  ASSERT_TRUE(fs().DeleteFile(Path("b.txt")).ok());
  EXPECT_TRUE(fs().OverwriteFile(Path("a.txt"), 0, Bytes("xx")).ok());
  EXPECT_EQ(Text("a.txt"), "xxared");
}

// Windows trims a trailing "." or " " off a name in a plain path; the "\\?\"
// form AsGivenPath gives reaches such a name itself.
TEST_P(FileSystemSuite, NamesEndingInADotOrASpaceAreReachedAsGiven) {
  for (const std::string name : {"dot.", "space "}) {
    const std::string given = AsGivenPath(Path(name));
    ASSERT_EQ(given, std::string(kAsGivenPrefix) + Path(name));
    ASSERT_TRUE(fs().WriteFile(given, Bytes("secret")).ok()) << name;
    EXPECT_EQ(SortedNames(""), std::vector<std::string>{name});
    EXPECT_FALSE(fs().Exists(Path(name)));  // trimmed into a name nobody has
    EXPECT_TRUE(fs().FileExists(given)) << name;
    EXPECT_EQ(fs().FileSize(given).value_or(0), 6u) << name;
    EXPECT_TRUE(fs().OverwriteFile(given, 0, Bytes("XX")).ok()) << name;
    auto data = fs().ReadFile(given);
    EXPECT_EQ(data ? std::string(data->begin(), data->end()) : "<none>", "XXcret") << name;
    EXPECT_TRUE(fs().RenameNew(given, AsGivenPath(Path("moved."))).ok()) << name;
    EXPECT_TRUE(fs().DeleteFile(AsGivenPath(Path("moved."))).ok()) << name;
    EXPECT_TRUE(SortedNames("").empty()) << name;
  }
  ASSERT_TRUE(fs().CreateDirectory(AsGivenPath(Path("folder."))).ok());
  ASSERT_TRUE(fs().WriteFile(AsGivenPath(Path("folder.\\inner ")), Bytes("x")).ok());
  EXPECT_TRUE(fs().DeleteTree(AsGivenPath(Path("folder."))).ok());
  EXPECT_TRUE(SortedNames("").empty());
}

}  // namespace corvane::platform::testing_suite
