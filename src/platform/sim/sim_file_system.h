#pragma once

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/file_system.h"
#include "platform/sim/host_dir.h"
#include "platform/sim/win_path.h"

namespace corvane::platform::sim {

// Further Win32 codes the file system reports.
inline constexpr uint32_t kErrorNotSameDevice = 17;
inline constexpr uint32_t kErrorFileExists = 80;
inline constexpr uint32_t kErrorDirNotEmpty = 145;

// The file system of a simulated machine: Windows paths mapped onto host
// folders. Each drive letter (and any other mounted Windows folder, such as
// the program's own) is a host folder; names are matched case-insensitively
// against the host's real names, so "C:\WINDOWS\System32" finds
// drives/C/Windows/system32 on a case-sensitive host.
//
// Attributes: directories 16, files 32 (archive) unless SetAttributes said
// otherwise; the override lives in memory only. A read-only file refuses
// writes and deletion, as on Windows. Times are the host's, read as local.
//
// Host symbolic links stand for Windows' links (symbolic links, junctions):
// they show as reparse points, reads follow them, and nothing is written,
// wiped or deleted through one. A write, overwrite or copy onto a link, and
// any change whose path passes through a linked folder, fail with
// kErrorStoppedOnLink; deleting, renaming or recycling a link acts on the
// link itself. An overwrite in place refuses a file with several names
// (kErrorTooManyLinks). Mount points are not links.
class SimOverwriter;

class SimFileSystem final : public FileSystem {
 public:
  SimFileSystem() = default;

  void MountDrive(char letter, const std::filesystem::path& host);
  // Maps a Windows folder (e.g. "C:\Program Files\Corvane") to a host folder;
  // it overlays whatever the drive has there.
  void Mount(std::string_view windows_folder, const std::filesystem::path& host);
  // For relative paths.
  void SetCurrentDirectory(std::string_view windows_folder) { current_dir_ = windows_folder; }

  // The host path a Windows path maps to (existing names resolved), or
  // nullopt when no mounted folder holds it.
  std::optional<std::filesystem::path> ToHost(std::string_view path);

  std::optional<uint32_t> GetAttributes(std::string_view path) override;
  Status SetAttributes(std::string_view path, uint32_t attributes) override;
  bool ForEachEntry(std::string_view dir,
                    const std::function<bool(const DirEntry&)>& visit) override;
  bool ForEachEntryBrief(std::string_view dir,
                         const std::function<bool(const DirEntry&)>& visit) override;
  std::optional<uint64_t> FileSize(std::string_view path) override;
  std::optional<std::vector<uint8_t>> ReadLimited(std::string_view path, uint64_t max_bytes,
                                                  Status* error) override;
  Status WriteFile(std::string_view path, const std::vector<uint8_t>& data) override;
  Status AppendFile(std::string_view path, const std::vector<uint8_t>& data) override;
  Status CopyFile(std::string_view from, std::string_view to, bool overwrite) override;
  Status MoveFile(std::string_view from, std::string_view to) override;
  Status DeleteFile(std::string_view path) override;
  Status CreateDirectory(std::string_view path) override;
  // A host symbolic link goes by itself, as a junction does on Windows.
  Status RemoveDirectory(std::string_view path) override;
  Status DeleteTree(std::string_view dir) override;
  // Moves the file or folder into the drive's "$Recycle.Bin" folder, each
  // deletion in a numbered folder of its own under its own name.
  Status DeleteToRecycleBin(std::string_view path) override;
  Status OverwriteFile(std::string_view path, uint64_t offset,
                       const std::vector<uint8_t>& data) override;
  std::optional<FileVersionInfo> VersionInfo(std::string_view path) override;
  std::optional<std::string> ShortcutTarget(std::string_view lnk_path) override;
  std::unique_ptr<FileOverwriter> OpenForOverwrite(std::string_view path, Status* error) override;
  Status RenameNew(std::string_view from, std::string_view to) override;

  // What each Flush of an overwriter left on the disk, in order, while
  // recording is on: the path the file was opened under and its whole
  // content at that moment. Shows the passes of a wipe one by one. Turning
  // it on starts a fresh record.
  struct FlushedFile {
    std::string path;
    std::vector<uint8_t> content;
  };
  void RecordFlushes(bool on = true) {
    if (on) flushes_.clear();
    record_flushes_ = on;
  }
  const std::vector<FlushedFile>& flushes() const { return flushes_; }

  // Fault switches. A locked file (opened elsewhere without sharing) fails
  // reads, writes, copies, moves and deletion with a sharing violation. On a
  // full drive writes, appends and copies fail with disk full and leave the
  // old file as it was. A drive given some free space takes that many bytes
  // more and is then full: the write that crosses the line writes what fits
  // (a file written in place is then cut off, as on a real disk) and fails
  // with disk full. A denied path (and everything below it) fails every
  // operation but GetAttributes with access denied.
  void LockFile(std::string_view path, bool locked = true);
  void SetDiskFull(char letter, bool full = true);
  void SetFreeSpace(char letter, uint64_t bytes);
  void DenyAccess(std::string_view path, bool denied = true);

  // Test helpers: write a file creating its folders; set the write time;
  // give a file version resource data (kept in memory).
  Status PlantFile(std::string_view path, std::string_view content = {});
  Status SetWriteTime(std::string_view path, const DateTime& local_time);
  void SetVersionInfo(std::string_view path, FileVersionInfo info);

  // What the Recycle Bins of the drives hold, drive by drive, oldest first:
  // where it was and where the bin keeps it. The bins live in the drives'
  // folders ("$Recycle.Bin\N\name" beside "$Recycle.Bin\N.info" with the
  // original path), so a machine folder keeps them from run to run.
  struct RecycledItem {
    std::string original;
    std::string stored;
  };
  std::vector<RecycledItem> recycled();
  // Puts a recycled item (by its stored path) back where it was; fails with
  // kErrorAlreadyExists when something else is there now.
  Status RestoreRecycled(std::string_view stored);
  // Deletes everything in the Recycle Bins for good.
  Status EmptyRecycleBin() override;

 private:
  struct MountPoint {
    WinPath prefix;
    std::filesystem::path host;
  };
  struct Resolved {
    WinPath win;
    std::filesystem::path host;
    bool exists = false;
    bool is_dir = false;
    bool parent_exists = false;  // the folder that would hold it
    bool is_link = false;        // a host link (never a mount point)
    const MountPoint* mount = nullptr;
  };
  std::optional<Resolved> Resolve(std::string_view path);
  // The first half of Resolve, without host calls: win set, host spelled as
  // the Windows path spells it.
  std::optional<Resolved> Spell(std::string_view path) const;
  // The second half: finds the entry on the host.
  void FindOnHost(Resolved& r);
  std::optional<std::filesystem::path> FindEntry(const std::filesystem::path& dir,
                                                 std::string_view name);
  // The case-insensitive half of FindEntry, for a folder known to exist.
  std::optional<std::filesystem::path> FindFolded(const std::filesystem::path& dir,
                                                  const HostStat& dir_stat, std::string_view name);
  bool ListFolder(std::string_view dir, bool details,
                  const std::function<bool(const DirEntry&)>& visit);
  const MountPoint* FindMount(const WinPath& path) const;
  // A folder on the way to a mount point that the host does not have.
  bool IsVirtualFolder(const WinPath& path) const;
  uint32_t AttributesOf(const Resolved& r) const;
  bool IsDenied(const WinPath& path) const;
  bool IsLocked(const WinPath& path) const { return locked_.count(path.Key()) != 0; }
  bool IsFull(const WinPath& path) const { return Room(path) == 0; }
  // How many bytes more the drive takes (the most a uint64_t holds when the
  // switch is off), and taking some of them.
  uint64_t Room(const WinPath& path) const;
  void UseRoom(const WinPath& path, uint64_t bytes);
  bool IsReadOnly(const Resolved& r) const;
  // Checks shared by the writing operations.
  Status CheckWritable(const Resolved& r) const;
  // Refuses a change whose path passes through a host link (a folder on the
  // way from the mount point), and, with entry_too, one at a link itself,
  // since the change would land wherever the link points. Deletion and
  // renaming act on a link itself and ask about the way only.
  static Status CheckNoLink(const Resolved& r, bool entry_too);
  Status WriteBytes(std::string_view path, const std::vector<uint8_t>& data, bool append);

  // Folded name -> host name of host folders (see FindFolded). A listing
  // holds while the folder's modification time is the one it was taken at;
  // the program's own changes are written into it (BeginEdit, EndEdit), so a
  // batch of changes in one folder lists it once, not once a change.
  struct FolderNames {
    std::chrono::sys_time<std::chrono::nanoseconds> stamp;  // the folder's time it matches
    std::chrono::system_clock::time_point relist;  // an own listing is taken afresh from then
    bool settled = false;  // listed when no later change could share the stamp
    bool own = false;      // the program's own changes are written into it
    std::unordered_map<std::string, std::string> by_folded;
    std::unordered_set<std::string> ambiguous;  // folded names several host names share
  };
  std::map<std::filesystem::path::string_type, FolderNames> folder_names_;
  // A change the program makes in a host folder: BeginEdit before it keeps
  // the folder's listing when nothing else changed the folder since; EndEdit
  // after it looks the named entries up on the host, writes them into the
  // kept listing and takes the folder's new time.
  struct FolderEdit {
    std::filesystem::path dir;
    bool kept = false;
  };
  FolderEdit BeginEdit(const std::filesystem::path& dir);
  void EndEdit(const FolderEdit& edit, std::initializer_list<std::filesystem::path> names);
  // Drops the listings of a folder and of every folder below it (moved or
  // removed: a folder made there later is another one).
  void ForgetTree(const std::filesystem::path& dir);
  // Drops the listings of the folders from dir up to the host root.
  void ForgetUp(std::filesystem::path dir);

  std::vector<MountPoint> mounts_;
  std::string current_dir_;
  std::map<std::string, uint32_t> attributes_;  // by WinPath::Key()
  std::map<std::string, FileVersionInfo> versions_;
  std::set<std::string> locked_;
  std::vector<WinPath> denied_;
  std::map<char, uint64_t> room_;  // by drive letter: bytes it takes before it is full
  // By drive letter: where the search for a free Recycle Bin number starts
  // (found from the bin's highest number at the first deletion of a run).
  std::map<char, size_t> next_bin_number_;
  bool record_flushes_ = false;
  std::vector<FlushedFile> flushes_;

  friend class SimOverwriter;
};

}  // namespace corvane::platform::sim
