/*
 * Checks SimFileSystem against a scratch host folder. The fixture maps drive C: to one host folder
 * and mounts a second folder at C:\Program Files\Corvane. Tests plant files behind the
 * simulation's back with HostFile, then query them through files_ with Windows paths in any case
 * or spelling. The checks cover how names are resolved, which Windows error code each refusal
 * reports, and the state the simulation keeps on top of the host: attributes, locks, full drives,
 * denied folders, recycled items and version info.
 */
#include "platform/sim/sim_file_system.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <iostream>

#include "platform/ends_within.h"
#include "platform/sim/scratch_dir.h"

namespace corvane::platform::sim {
namespace {

namespace fs = std::filesystem;

// Copies each character as one byte, for the calls that take raw bytes rather than text.
std::vector<uint8_t> Bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

class SimFileSystemTest : public ::testing::Test {
 protected:
  // Both host folders are made before mounting. The second mount sits inside C: at a path whose
  // parent folders the drive itself does not hold.
  SimFileSystemTest() {
    fs::create_directories(dir_.path() / "C");
    fs::create_directories(dir_.path() / "program");
    files_.MountDrive('C', dir_.path() / "C");
    files_.Mount("C:\\Program Files\\Corvane", dir_.path() / "program");
  }
  // Writes a host file behind the simulated machine's back.
  void HostFile(const fs::path& rel, std::string_view content) {
    // Parent folders are created first, and binary mode keeps the bytes exactly as given.
    fs::create_directories((dir_.path() / rel).parent_path());
    std::ofstream(dir_.path() / rel, std::ios::binary) << content;
  }
  std::string Text(std::string_view path) {
    auto data = files_.ReadFile(path);
    return data ? std::string(data->begin(), data->end()) : "<none>";
  }
  std::vector<std::string> Names(std::string_view dir) {
    std::vector<std::string> names;
    // Keeps the order List returns, so tests that compare with Names also check the sort order.
    for (const auto& e : files_.List(dir)) names.push_back(e.name);
    return names;
  }

  ScratchDir dir_{"simfs"};
  SimFileSystem files_;
};

TEST_F(SimFileSystemTest, FindsHostNamesCaseInsensitively) {
  HostFile("C/Windows/system32/kernel32.dll", "MZ12");
  for (const char* path :
       {"C:\\WINDOWS\\System32\\KERNEL32.DLL", "c:/windows/system32/kernel32.dll",
        "C:\\Windows\\Temp\\..\\system32\\.\\kernel32.dll",
        "C:\\Windows\\\\system32\\kernel32.dll. ", "\\\\?\\C:\\Windows\\system32\\kernel32.dll"}) {
    EXPECT_TRUE(files_.FileExists(path)) << path;
    EXPECT_EQ(files_.FileSize(path), 4u) << path;
    EXPECT_EQ(Text(path), "MZ12") << path;
  }
  // A folder reports exactly kAttrDirectory. A host file whose attributes were never set reports
  // kAttrArchive alone.
  EXPECT_EQ(files_.GetAttributes("C:\\windows\\SYSTEM32"), kAttrDirectory);
  EXPECT_EQ(files_.GetAttributes("C:\\windows\\system32\\kernel32.dll"), kAttrArchive);
  EXPECT_TRUE(files_.DirectoryExists("C:\\"));
  EXPECT_FALSE(files_.Exists("C:\\Windows\\system32\\missing.dll"));
  // A path that continues below a file names nothing.
  EXPECT_FALSE(files_.Exists("C:\\Windows\\system32\\kernel32.dll\\inside"));
  EXPECT_FALSE(files_.Exists("D:\\anything"));  // no such drive
  // A UNC path has no drive letter, so it is not found.
  EXPECT_FALSE(files_.Exists("\\\\server\\share\\file"));

  files_.SetCurrentDirectory("C:\\Windows");
  // After SetCurrentDirectory, a relative path resolves against that folder. A path that starts
  // with a backslash resolves against the root of the current drive.
  EXPECT_TRUE(files_.FileExists("system32\\kernel32.dll"));
  EXPECT_TRUE(files_.FileExists("\\Windows\\system32\\kernel32.dll"));
}

// A pipe, a device or a link to one is refused at once, by its kind; a file
// past the caller's limit is refused before it is read.
TEST_F(SimFileSystemTest, ReadsRefuseWhatIsNoRegularFileWithoutWaiting) {
  const fs::path fifo = dir_.path() / "C" / "pipe.txt";
  // A named pipe with no writer: opening it to read would block, so a read must refuse it by its
  // kind before opening.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink(dir_.path() / "C" / "pipe.txt", dir_.path() / "C" / "to-pipe.txt");
  fs::create_symlink("/dev/zero", dir_.path() / "C" / "zero.txt");
  fs::create_symlink("/dev/null", dir_.path() / "C" / "null.txt");
  HostFile("C/big.txt", "");
  // Made one byte over 48 MiB, that is 50,331,649 bytes, which the test expects to exceed
  // kReadLimitDefault. resize_file leaves the file sparse, so no data is written.
  fs::resize_file(dir_.path() / "C" / "big.txt", (uint64_t{48} << 20) + 1);
  HostFile("C/fine.txt", "fine");
  fs::create_symlink(dir_.path() / "C" / "fine.txt", dir_.path() / "C" / "to-fine.txt");
  struct Case {
    const char* path;
    uint32_t error;
  };
  for (const Case& c :
       {Case{"C:\\pipe.txt", kErrorBadFileType}, Case{"C:\\to-pipe.txt", kErrorBadFileType},
        Case{"C:\\zero.txt", kErrorBadFileType}, Case{"C:\\null.txt", kErrorBadFileType},
        Case{"C:\\big.txt", kErrorFileTooLarge}, Case{"C:\\to-fine.txt", 0}}) {
    Status error;
    std::optional<std::vector<uint8_t>> data;
    // The expectation fails if the read has not returned within ten seconds, which is how a
    // blocking open on the pipe would show.
    EXPECT_TRUE(corvane::test::EndsWithin(
        std::chrono::seconds(10),
        [&] { data = files_.ReadFile(c.path, kReadLimitDefault, &error); }, {fifo}))
        << c.path;
    EXPECT_EQ(error.error, c.error) << c.path;
    // Data must be present exactly when no error is expected.
    EXPECT_EQ(data.has_value(), c.error == 0) << c.path;
  }
  EXPECT_EQ(Text("C:\\to-fine.txt"), "fine");
}

TEST_F(SimFileSystemTest, WritesKeepTheExistingSpelling) {
  HostFile("C/Data/Report.TXT", "old");
  // Writing and appending under other spellings must reuse the host's Report.TXT rather than add a
  // second file. The one name Names returns shows this.
  ASSERT_TRUE(files_.WriteText("C:\\DATA\\report.txt", "new").ok());
  ASSERT_TRUE(files_.AppendFile("c:\\data\\REPORT.txt", Bytes("+more")).ok());
  EXPECT_EQ(Names("C:\\Data"), std::vector<std::string>{"Report.TXT"});
  EXPECT_EQ(Text("C:\\Data\\Report.TXT"), "new+more");
  // A new file takes the name as given, in the folder as the host spells it.
  ASSERT_TRUE(files_.WriteText("C:\\DATA\\Fresh.log", "x").ok());
  // The folder part follows the host's "Data", while the new leaf keeps the caller's spelling
  // "Fresh.log".
  EXPECT_TRUE(fs::exists(dir_.path() / "C" / "Data" / "Fresh.log"));
}

TEST_F(SimFileSystemTest, ListsEntriesSortedWithAttributesAndTimes) {
  HostFile("C/Dir/b.txt", "12345");
  HostFile("C/Dir/A.txt", "");
  HostFile("C/Dir/_under.txt", "");
  fs::create_directories(dir_.path() / "C" / "Dir" / "sub");
  // A leap day, stored through a differently cased path and expected back unchanged in the
  // listing.
  DateTime when{2020, 2, 29, 13, 45, 10, 0};
  ASSERT_TRUE(files_.SetWriteTime("C:\\dir\\B.TXT", when).ok());

  // The expected order puts _under.txt after sub. That matches names compared in upper case: '_'
  // (0x5F) sorts after 'S' (0x53), though in lower case it would come before 'a' (0x61).
  auto entries = files_.List("C:\\DIR\\");
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].name, "A.txt");
  EXPECT_EQ(entries[1].name, "b.txt");
  EXPECT_EQ(entries[1].size, 5u);
  EXPECT_EQ(entries[1].attributes, kAttrArchive);
  EXPECT_EQ(entries[1].write_time, when);
  EXPECT_EQ(entries[2].name, "sub");
  EXPECT_TRUE(entries[2].is_directory());
  EXPECT_EQ(entries[3].name, "_under.txt");

  int visits = 0;
  // The callback returns true on the first visit and false on the second, so the walk stops at two
  // entries. ForEachEntry still returns true because the folder could be listed.
  EXPECT_TRUE(files_.ForEachEntry("C:\\Dir", [&](const DirEntry&) { return ++visits < 2; }));
  EXPECT_EQ(visits, 2);
  // False comes back for a path that is a file and for one that does not exist.
  EXPECT_FALSE(files_.ForEachEntry("C:\\Dir\\b.txt", [](const DirEntry&) { return true; }));
  EXPECT_FALSE(files_.ForEachEntry("C:\\Nope", [](const DirEntry&) { return true; }));
}

// The brief listing walks drives: the same entries and attributes as the
// full one, folders behind links and mounted folders included.
TEST_F(SimFileSystemTest, BriefListingMatchesTheFullOneInNamesAndAttributes) {
  HostFile("C/Dir/b.txt", "12345");
  HostFile("C/Dir/A.txt", "");
  HostFile("C/Dir/sub/inner.txt", "");
  HostFile("C/Target/t.txt", "");
  // A host symlink inside Dir, pointing at Target, so that one entry in the listing is a link.
  fs::create_directory_symlink(dir_.path() / "C" / "Target", dir_.path() / "C" / "Dir" / "link");
  ASSERT_TRUE(files_.SetAttributes("C:\\Dir\\A.txt", kAttrHidden).ok());

  // The listings are compared at four places: a plain folder, a nested one in another case, the
  // drive root, and the parent of the mount.
  for (const char* dir : {"C:\\DIR", "C:\\dir\\Sub", "C:\\", "C:\\Program Files"}) {
    std::vector<std::pair<std::string, uint32_t>> full, brief;
    ASSERT_TRUE(files_.ForEachEntry(dir, [&](const DirEntry& e) {
      full.emplace_back(e.name, e.attributes);
      return true;
    }));
    ASSERT_TRUE(files_.ForEachEntryBrief(dir, [&](const DirEntry& e) {
      brief.emplace_back(e.name, e.attributes);
      return true;
    }));
    // The brief walk must give the same entries, in the same order, with the same attributes as
    // the full one.
    EXPECT_EQ(brief, full) << dir;
  }
  auto attributes_of = [&](std::string_view dir, std::string_view name) {
    uint32_t found = 0;
    files_.ForEachEntryBrief(dir, [&](const DirEntry& e) {
      if (e.name == name) found = e.attributes;
      return true;
    });
    return found;
  };
  // A host link lists as Windows lists a junction: a folder that is a reparse point.
  EXPECT_EQ(attributes_of("C:\\Dir", "link"), kAttrDirectory | kAttrReparsePoint);
  EXPECT_EQ(attributes_of("C:\\Dir", "A.txt"), kAttrHidden);
  EXPECT_EQ(attributes_of("C:\\Dir", "b.txt"), kAttrArchive);
  // A mounted folder lists as a plain folder, not as a reparse point.
  EXPECT_EQ(attributes_of("C:\\Program Files", "Corvane"), kAttrDirectory);
  EXPECT_FALSE(files_.ForEachEntryBrief("C:\\Dir\\b.txt", [](const DirEntry&) { return true; }));
  EXPECT_FALSE(files_.ForEachEntryBrief("C:\\Nope", [](const DirEntry&) { return true; }));
}

TEST_F(SimFileSystemTest, ProgramFolderIsMountedOverTheDrive) {
  HostFile("program/Update.ini", "[x]");
  EXPECT_EQ(Text("C:\\Program Files\\Corvane\\update.ini"), "[x]");
  // The folders on the way exist and list the mount, though the drive has none.
  EXPECT_TRUE(files_.DirectoryExists("C:\\Program Files"));
  // The host's C folder is empty here; the drive root lists Program Files only because the mount
  // lies beneath it.
  EXPECT_EQ(Names("C:\\"), std::vector<std::string>{"Program Files"});
  EXPECT_EQ(Names("C:\\PROGRAM FILES"), std::vector<std::string>{"Corvane"});
  ASSERT_TRUE(files_.CreateDirectory("C:\\Program Files\\Corvane\\RepairBackup").ok());
  // A folder made through the mount lands in the host's program folder.
  EXPECT_TRUE(fs::is_directory(dir_.path() / "program" / "RepairBackup"));
  // The mount point itself cannot be removed.
  EXPECT_EQ(files_.RemoveDirectory("C:\\Program Files\\Corvane").error, kErrorAccessDenied);
}

TEST_F(SimFileSystemTest, FileOperationsReportWindowsErrors) {
  HostFile("C/a/one.txt", "1");
  HostFile("C/a/two.txt", "2");
  fs::create_directories(dir_.path() / "C" / "a" / "full");
  HostFile("C/a/full/x", "");

  EXPECT_EQ(files_.WriteText("C:\\missing\\f.txt", "x").error, kErrorPathNotFound);
  // Writing a file at the name of an existing folder is refused as access denied.
  EXPECT_EQ(files_.WriteText("C:\\a", "x").error, kErrorAccessDenied);  // a folder
  // An unmounted drive gives path-not-found rather than file-not-found.
  EXPECT_EQ(files_.WriteText("Q:\\f.txt", "x").error, kErrorPathNotFound);
  EXPECT_EQ(files_.DeleteFile("C:\\a\\none.txt").error, kErrorFileNotFound);
  EXPECT_EQ(files_.DeleteFile("C:\\a").error, kErrorAccessDenied);
  // TWO.txt names the existing two.txt, so a copy with overwrite off reports that the file exists.
  EXPECT_EQ(files_.CopyFile("C:\\a\\one.txt", "C:\\a\\TWO.txt", false).error, kErrorFileExists);
  EXPECT_EQ(files_.CopyFile("C:\\a\\none.txt", "C:\\a\\x.txt", true).error, kErrorFileNotFound);
  // Copying a file onto itself with overwrite on reports a sharing violation, not success.
  EXPECT_EQ(files_.CopyFile("C:\\a\\one.txt", "C:\\a\\one.txt", true).error,
            kErrorSharingViolation);
  EXPECT_EQ(files_.RemoveDirectory("C:\\a\\full").error, kErrorDirNotEmpty);
  // Removing a file as a folder gives kErrorDirectoryName. A missing folder gives file-not-found.
  EXPECT_EQ(files_.RemoveDirectory("C:\\a\\one.txt").error, kErrorDirectoryName);
  EXPECT_EQ(files_.RemoveDirectory("C:\\a\\none").error, kErrorFileNotFound);
  EXPECT_EQ(files_.CreateDirectory("C:\\a\\one.txt").error, kErrorAlreadyExists);
  // Moving a folder onto an existing file is refused, and the file keeps its content.
  EXPECT_EQ(files_.MoveFile("C:\\a\\full", "C:\\a\\one.txt").error, kErrorAlreadyExists);
  EXPECT_EQ(Text("C:\\a\\two.txt"), "2");  // none of that touched it

  ASSERT_TRUE(files_.CopyFile("C:\\a\\one.txt", "C:\\a\\two.txt", true).ok());
  EXPECT_EQ(Text("C:\\a\\two.txt"), "1");
  ASSERT_TRUE(files_.CreateDirectory("C:\\a\\new\\deeper").ok());
  // Creating a folder that already exists, under another case, counts as success; the first call
  // made both new levels at once.
  ASSERT_TRUE(files_.CreateDirectory("C:\\A\\NEW").ok());  // already there
  ASSERT_TRUE(files_.MoveFile("C:\\a\\one.txt", "C:\\a\\new\\deeper\\moved.txt").ok());
  EXPECT_FALSE(files_.Exists("C:\\a\\one.txt"));
  EXPECT_EQ(Text("C:\\a\\new\\deeper\\moved.txt"), "1");
  // The move replaces the target, and the target keeps its existing spelling "moved.txt".
  ASSERT_TRUE(files_.MoveFile("C:\\a\\two.txt", "C:\\a\\new\\deeper\\MOVED.TXT").ok());  // replaces
  EXPECT_EQ(Names("C:\\a\\new\\deeper"), std::vector<std::string>{"moved.txt"});
  ASSERT_TRUE(
      files_.MoveFile("C:\\a\\new\\deeper\\moved.txt", "C:\\a\\new\\deeper\\Moved.txt").ok());
  EXPECT_EQ(Names("C:\\a\\new\\deeper"), std::vector<std::string>{"Moved.txt"});
  // The old lower-case spelling still finds the renamed file.
  ASSERT_TRUE(files_.DeleteFile("C:\\a\\new\\deeper\\moved.txt").ok());
  ASSERT_TRUE(files_.RemoveDirectory("C:\\a\\new\\deeper").ok());
  EXPECT_FALSE(files_.Exists("C:\\a\\new\\deeper"));
}

TEST_F(SimFileSystemTest, AttributesAreKeptAndReadOnlyProtects) {
  HostFile("C/f.txt", "data");
  // The attributes are kept by the simulation and read back through another spelling.
  ASSERT_TRUE(files_.SetAttributes("C:\\F.TXT", kAttrReadOnly | kAttrHidden).ok());
  EXPECT_EQ(files_.GetAttributes("c:\\f.txt"), kAttrReadOnly | kAttrHidden);
  // The file is the only entry on C:, so it is entry 0. The mask ignores any other bits the
  // listing may add.
  EXPECT_EQ(files_.List("C:\\")[0].attributes & (kAttrReadOnly | kAttrHidden),
            kAttrReadOnly | kAttrHidden);
  // Read-only refuses both writing and deleting, and the content stays as it was.
  EXPECT_EQ(files_.WriteText("C:\\f.txt", "x").error, kErrorAccessDenied);
  EXPECT_EQ(files_.DeleteFile("C:\\f.txt").error, kErrorAccessDenied);
  EXPECT_EQ(Text("C:\\f.txt"), "data");

  ASSERT_TRUE(files_.SetAttributes("C:\\f.txt", kAttrNormal).ok());
  EXPECT_EQ(files_.GetAttributes("C:\\f.txt"), kAttrNormal);
  ASSERT_TRUE(files_.DeleteFile("C:\\f.txt").ok());
  // Deleting drops the kept attributes, so the new file at the same name starts as kAttrArchive.
  ASSERT_TRUE(files_.WriteText("C:\\f.txt", "again").ok());  // a new file, fresh attributes
  EXPECT_EQ(files_.GetAttributes("C:\\f.txt"), kAttrArchive);
  EXPECT_EQ(files_.SetAttributes("C:\\none", kAttrHidden).error, kErrorFileNotFound);
}

TEST_F(SimFileSystemTest, LockedFileRefusesEverythingButLooking) {
  HostFile("C/locked.dat", "keep");
  // A lock set through one spelling covers every other spelling of the file.
  files_.LockFile("C:\\LOCKED.dat");
  // A locked file cannot be read or changed; only its existence and size still answer.
  EXPECT_FALSE(files_.ReadFile("C:\\locked.dat").has_value());
  EXPECT_EQ(files_.WriteText("C:\\locked.dat", "x").error, kErrorSharingViolation);
  EXPECT_EQ(files_.AppendFile("C:\\locked.dat", Bytes("x")).error, kErrorSharingViolation);
  EXPECT_EQ(files_.DeleteFile("C:\\locked.dat").error, kErrorSharingViolation);
  EXPECT_EQ(files_.MoveFile("C:\\locked.dat", "C:\\other.dat").error, kErrorSharingViolation);
  EXPECT_EQ(files_.CopyFile("C:\\locked.dat", "C:\\other.dat", true).error, kErrorSharingViolation);
  EXPECT_TRUE(files_.FileExists("C:\\locked.dat"));
  EXPECT_EQ(files_.FileSize("C:\\locked.dat"), 4u);
  // Passing false releases the lock.
  files_.LockFile("C:\\locked.dat", false);
  EXPECT_EQ(Text("C:\\locked.dat"), "keep");
}

TEST_F(SimFileSystemTest, FullDiskLeavesOldFilesIntact) {
  HostFile("C/log.txt", "old");
  HostFile("program/src.txt", "src");
  // The drive letter is accepted in lower case.
  files_.SetDiskFull('c');
  EXPECT_EQ(files_.WriteText("C:\\log.txt", "new").error, kErrorDiskFull);
  EXPECT_EQ(files_.AppendFile("C:\\log.txt", Bytes("more")).error, kErrorDiskFull);
  EXPECT_EQ(files_.WriteText("C:\\new.txt", "x").error, kErrorDiskFull);
  // Copying from the program mount onto the full drive is refused, and the old target stays
  // intact.
  EXPECT_EQ(files_.CopyFile("C:\\Program Files\\Corvane\\src.txt", "C:\\log.txt", true).error,
            kErrorDiskFull);
  EXPECT_EQ(Text("C:\\log.txt"), "old");
  EXPECT_FALSE(files_.Exists("C:\\new.txt"));
  // Deleting still works while the drive is full.
  EXPECT_TRUE(files_.DeleteFile("C:\\log.txt").ok());  // deleting frees space, it still works
  files_.SetDiskFull('C', false);
  EXPECT_TRUE(files_.WriteText("C:\\new.txt", "x").ok());
}

TEST_F(SimFileSystemTest, DriveWithLittleRoomCutsTheWriteThatCrossesIt) {
  // With 10 bytes free, a.txt uses 6 and leaves 4. The 8 bytes of b.txt then write only "abcd" and
  // report disk full. With 0 left, c.txt is not even created.
  files_.SetFreeSpace('c', 10);
  EXPECT_TRUE(files_.WriteText("C:\\a.txt", "123456").ok());
  EXPECT_EQ(files_.WriteText("C:\\b.txt", "abcdefgh").error, kErrorDiskFull);
  EXPECT_EQ(Text("C:\\b.txt"), "abcd");  // what fitted, as a real disk leaves it
  EXPECT_EQ(files_.WriteText("C:\\c.txt", "x").error, kErrorDiskFull);
  EXPECT_FALSE(files_.Exists("C:\\c.txt"));
  // Clearing the full state gives room again, and the same write then succeeds.
  files_.SetDiskFull('C', false);
  EXPECT_TRUE(files_.WriteText("C:\\c.txt", "x").ok());
}

// The host's own cause comes through: a full disk is not reported as a
// refusal, nor a read-only folder as a full disk or a missing path.
TEST_F(SimFileSystemTest, HostFailuresKeepTheirCause) {
  // Writes to /dev/full fail with ENOSPC. It is mounted at the name, not
  // linked there: nothing is written through a link.
  if (fs::exists("/dev/full")) {
    // /dev/full is mounted directly at a file name, so the write meets the host's ENOSPC. The test
    // expects that to come back as kErrorDiskFull.
    files_.Mount("C:\\full.bin", "/dev/full");
    EXPECT_EQ(files_.WriteText("C:\\full.bin", "x").error, kErrorDiskFull);
  } else {
    std::cout << "note: this host has no /dev/full\n";
  }
  // Root writes into any folder, so only another user sees a read-only one.
  if (geteuid() != 0) {
    fs::create_directories(dir_.path() / "C" / "ro");
    // Removing owner write makes the host refuse new entries in the folder. Both a new file and a
    // new folder must then report access denied.
    fs::permissions(dir_.path() / "C" / "ro", fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_EQ(files_.WriteText("C:\\ro\\new.txt", "x").error, kErrorAccessDenied);
    EXPECT_EQ(files_.CreateDirectory("C:\\ro\\sub").error, kErrorAccessDenied);
    // Owner write is given back before the test ends.
    fs::permissions(dir_.path() / "C" / "ro", fs::perms::owner_write, fs::perm_options::add);
  } else {
    std::cout << "note: run as root, the read-only folder case is left out\n";
  }
}

TEST_F(SimFileSystemTest, DeniedFolderCoversEverythingBelow) {
  HostFile("C/Secret/inner/file.txt", "s");
  HostFile("C/Open.txt", "o");
  HostFile("C/SecretNot.txt", "n");
  // A folder denied under a lower-case spelling covers Secret and everything below it.
  files_.DenyAccess("C:\\secret");
  // Existence still answers; reads, writes, deletes, copies in, moves out and listing are refused.
  EXPECT_TRUE(files_.FileExists("C:\\Secret\\inner\\file.txt"));  // still visible
  EXPECT_FALSE(files_.ReadFile("C:\\Secret\\inner\\file.txt").has_value());
  EXPECT_EQ(files_.DeleteFile("C:\\Secret\\inner\\file.txt").error, kErrorAccessDenied);
  EXPECT_EQ(files_.WriteText("C:\\SECRET\\new.txt", "x").error, kErrorAccessDenied);
  EXPECT_EQ(files_.CopyFile("C:\\Open.txt", "C:\\Secret\\copy.txt", true).error,
            kErrorAccessDenied);
  EXPECT_EQ(files_.MoveFile("C:\\Secret\\inner\\file.txt", "C:\\x.txt").error, kErrorAccessDenied);
  EXPECT_FALSE(files_.ForEachEntry("C:\\Secret", [](const DirEntry&) { return true; }));
  // SecretNot.txt shares the name's prefix but lies outside the folder, so it is not covered.
  EXPECT_TRUE(files_.DeleteFile("C:\\SecretNot.txt").ok());  // a name, not a folder, prefix
  files_.DenyAccess("C:\\Secret", false);
  EXPECT_EQ(Text("C:\\Secret\\inner\\file.txt"), "s");
}

TEST_F(SimFileSystemTest, RecycleBinKeepsWhatWasDeleted) {
  HostFile("C/Temp/a.tmp", "one");
  HostFile("C/Other/a.tmp", "two");
  HostFile("C/Folder/Sub/b.txt", "three");
  ASSERT_TRUE(files_.DeleteToRecycleBin("C:\\Temp\\a.tmp").ok());
  // A second file with the same name gets its own stored place, and both items are kept.
  ASSERT_TRUE(files_.DeleteToRecycleBin("C:\\Other\\a.tmp").ok());  // the same name again
  ASSERT_TRUE(files_.DeleteToRecycleBin("C:\\Folder").ok());
  EXPECT_FALSE(files_.Exists("C:\\Temp\\a.tmp"));
  EXPECT_FALSE(files_.Exists("C:\\Folder"));
  // recycled() lists items in the order they were deleted. Each holds the original path and a
  // stored path that reads like any simulated file.
  const auto& bin = files_.recycled();
  ASSERT_EQ(bin.size(), 3u);
  EXPECT_EQ(bin[0].original, "C:\\Temp\\a.tmp");
  EXPECT_EQ(Text(bin[0].stored), "one");
  EXPECT_EQ(Text(bin[1].stored), "two");
  // A folder is recycled whole, and its contents lie under the stored path.
  EXPECT_EQ(Text(platform::JoinPath(bin[2].stored, "Sub\\b.txt")), "three");

  // A second delete of a file already gone reports not-found.
  EXPECT_TRUE(files_.DeleteToRecycleBin("C:\\Temp\\a.tmp").not_found());
  HostFile("C/Temp/used.tmp", "x");
  files_.LockFile("C:\\Temp\\used.tmp");
  EXPECT_EQ(files_.DeleteToRecycleBin("C:\\Temp\\used.tmp").error, kErrorSharingViolation);
  // Neither the drive root nor a mount point can be recycled.
  EXPECT_EQ(files_.DeleteToRecycleBin("C:\\").error, kErrorAccessDenied);
  EXPECT_EQ(files_.DeleteToRecycleBin("C:\\Program Files\\Corvane").error, kErrorAccessDenied);
  EXPECT_TRUE(files_.Exists("C:\\Temp\\used.tmp"));
}

// A later run numbers its deletions past the highest number the bin holds,
// so the bin lists them in the order they were deleted even after an item
// in the middle was put back; and putting one back finds it by its path.
TEST_F(SimFileSystemTest, RecycleBinKeepsTheOrderOfDeletionFromRunToRun) {
  for (const char* name : {"a", "b", "c"}) HostFile(std::string("C/T/") + name + ".tmp", name);
  ASSERT_TRUE(files_.DeleteToRecycleBin("C:\\T\\a.tmp").ok());
  ASSERT_TRUE(files_.DeleteToRecycleBin("C:\\T\\b.tmp").ok());
  // Putting a back leaves only b in the bin.
  ASSERT_TRUE(files_.RestoreRecycled(files_.recycled()[0].stored).ok());

  // A second SimFileSystem over the same host folder reads the bin from the host. Its new
  // deletions, c and then a again, are numbered after b, so the order is b, c, a.
  SimFileSystem next_run;
  next_run.MountDrive('C', dir_.path() / "C");
  ASSERT_TRUE(next_run.DeleteToRecycleBin("C:\\T\\c.tmp").ok());
  ASSERT_TRUE(next_run.DeleteToRecycleBin("C:\\T\\a.tmp").ok());
  const auto bin = next_run.recycled();
  ASSERT_EQ(bin.size(), 3u);
  EXPECT_EQ(bin[0].original, "C:\\T\\b.tmp");
  EXPECT_EQ(bin[1].original, "C:\\T\\c.tmp");
  EXPECT_EQ(bin[2].original, "C:\\T\\a.tmp");

  std::string upper = bin[1].stored;
  // The stored path is upper-cased to show that RestoreRecycled matches it case-insensitively.
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  ASSERT_TRUE(next_run.RestoreRecycled(upper).ok());
  EXPECT_EQ(Text("C:\\T\\c.tmp"), "c");
  // Once restored, the stored path is gone. The original path is not accepted as a key either.
  EXPECT_TRUE(next_run.RestoreRecycled(bin[1].stored).not_found());
  EXPECT_TRUE(next_run.RestoreRecycled("C:\\T\\b.tmp").not_found());
  HostFile("C/T/b.tmp", "new b");
  // Restoring b onto a file that now stands at its name is refused, and b stays in the bin. Two
  // items remain: b and a.
  EXPECT_EQ(next_run.RestoreRecycled(bin[0].stored).error, kErrorAlreadyExists);
  EXPECT_EQ(next_run.recycled().size(), 2u);
}

TEST_F(SimFileSystemTest, OverwriteWritesInPlace) {
  HostFile("C/f.bin", "abcdef");
  // "abcdef" with "XY" at offset 2 becomes "abXYef".
  ASSERT_TRUE(files_.OverwriteFile("C:\\f.bin", 2, Bytes("XY")).ok());
  EXPECT_EQ(Text("C:\\f.bin"), "abXYef");
  // "1234" at offset 4 runs past the end of the 6-byte file and extends it: "abXY" plus "1234"
  // gives 8 bytes.
  ASSERT_TRUE(files_.OverwriteFile("C:\\f.bin", 4, Bytes("1234")).ok());
  EXPECT_EQ(Text("C:\\f.bin"), "abXY1234");
  // Overwriting never creates a missing file.
  EXPECT_TRUE(files_.OverwriteFile("C:\\missing.bin", 0, Bytes("x")).not_found());
  EXPECT_FALSE(files_.Exists("C:\\missing.bin"));
  files_.SetAttributes("C:\\f.bin", kAttrReadOnly);
  // A read-only file refuses the overwrite and keeps its content.
  EXPECT_EQ(files_.OverwriteFile("C:\\f.bin", 0, Bytes("zz")).error, kErrorAccessDenied);
  EXPECT_EQ(Text("C:\\f.bin"), "abXY1234");
}

TEST_F(SimFileSystemTest, DeleteTreeTakesReadOnlyEntriesAndReportsWhatStays) {
  HostFile("C/Tree/a.txt", "a");
  HostFile("C/Tree/Sub/b.txt", "b");
  HostFile("C/Tree/Sub/Deep/c.txt", "c");
  files_.SetAttributes("C:\\Tree\\Sub\\b.txt", kAttrReadOnly);
  // A read-only file inside the tree does not stop DeleteTree.
  ASSERT_TRUE(files_.DeleteTree("C:\\Tree").ok());
  EXPECT_FALSE(files_.Exists("C:\\Tree"));

  HostFile("C/Tree/Sub/used.txt", "u");
  HostFile("C/Tree/free.txt", "f");
  files_.LockFile("C:\\Tree\\Sub\\used.txt");
  // The locked file stays and its sharing violation is reported, while everything else in the tree
  // is still deleted.
  EXPECT_EQ(files_.DeleteTree("C:\\Tree").error, kErrorSharingViolation);
  EXPECT_FALSE(files_.Exists("C:\\Tree\\free.txt"));  // the rest still went
  EXPECT_TRUE(files_.Exists("C:\\Tree\\Sub\\used.txt"));
  EXPECT_TRUE(files_.DeleteTree("C:\\Nothing").not_found());

  // A linked folder inside goes as a link; what it points to stays.
  HostFile("C/Elsewhere/precious.txt", "p");
  HostFile("C/Tree2/own.txt", "o");
  // Tree2 holds a link to Elsewhere. Only the link goes with the tree; what it points to is kept.
  fs::create_directory_symlink(dir_.path() / "C/Elsewhere", dir_.path() / "C/Tree2/link");
  ASSERT_TRUE(files_.DeleteTree("C:\\Tree2").ok());
  EXPECT_FALSE(files_.Exists("C:\\Tree2"));
  EXPECT_EQ(Text("C:\\Elsewhere\\precious.txt"), "p");
}

TEST_F(SimFileSystemTest, PlantedFilesAndVersionInfo) {
  // PlantFile creates every missing folder on the way to the file.
  ASSERT_TRUE(files_.PlantFile("C:\\Windows\\system32\\drivers\\etc\\hosts", "127.0.0.1").ok());
  EXPECT_EQ(Text("C:\\WINDOWS\\SYSTEM32\\DRIVERS\\ETC\\HOSTS"), "127.0.0.1");
  // A file has no version info until SetVersionInfo gives it some, here through a lower-case
  // spelling of the same path.
  EXPECT_FALSE(files_.VersionInfo("C:\\Windows\\system32\\drivers\\etc\\hosts").has_value());
  files_.SetVersionInfo("C:\\windows\\system32\\drivers\\etc\\hosts",
                        {"Acme", "Hosts", "1.0", "X"});
  auto info = files_.VersionInfo("C:\\Windows\\system32\\drivers\\etc\\hosts");
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->company_name, "Acme");
}

}  // namespace
}  // namespace corvane::platform::sim
