#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/date_time.h"
#include "platform/file_system.h"

namespace corvane::junk {

// What to look for: ";"-separated folders ("C:\;D:\Data\") and ";"-separated
// file masks ("*.tmp; *.bak; ").
struct SearchCriteria {
  std::string locations;
  std::string masks;
};

// One file (or folder) the search found.
struct FoundFile {
  std::shared_ptr<const std::string> folder;  // ends with a backslash
  std::string name;
  bool is_folder = false;
  uint64_t size = 0;
  core::DateTime modified;

  std::string Path() const { return *folder + name; }
};

enum class SearchEventKind {
  Begin,
  FolderChange,  // folder: the folder now being searched
  Match,         // file
  Unreadable,    // folder: could not be listed; the search goes on
  Abort,         // the search was asked to stop
  Finish,        // always the last event
};

struct SearchEvent {
  SearchEventKind kind = SearchEventKind::Begin;
  std::shared_ptr<const std::string> folder;
  FoundFile file;
};

// The folders of a location list, each ending with a backslash, in the given
// order; a repeat, or a folder inside another listed one, is dropped, so
// nothing is searched twice.
std::vector<std::string> SearchRoots(std::string_view locations);

// The walk itself, on the calling thread: every folder under the roots,
// depth first, in listing order. Links and junctions (reparse points) are
// listed like any entry but never entered, so a loop or a walk onto another
// volume cannot happen; the Recycle Bin's folders at a drive's root are not
// entered either (what is in there has been deleted once already). A folder
// that cannot be listed is reported and skipped. stop is read before each
// entry, so a stop takes effect inside a folder.
void WalkForJunk(platform::FileSystem& files, const SearchCriteria& criteria,
                 const std::atomic<bool>& stop, const std::function<void(SearchEvent&&)>& emit);

// The threaded search: the walk runs on a worker thread and its events wait
// in a queue, collected in batches, until the owner takes them. wake is
// called on the worker whenever events arrive in an empty queue (a window
// posts itself a message there); the owner then takes everything waiting.
// The file system must be safe to list from the worker while the search runs.
class FileSearch {
 public:
  explicit FileSearch(platform::FileSystem& files) : files_(files) {}
  ~FileSearch();
  FileSearch(const FileSearch&) = delete;
  FileSearch& operator=(const FileSearch&) = delete;

  // false when a search still runs.
  bool Start(const SearchCriteria& criteria, std::function<void()> wake);
  // Asks the walk to stop; it ends with Abort and Finish events.
  void Abort();
  // Every event waiting, oldest first.
  std::vector<SearchEvent> TakeEvents();
  // Blocks until events wait or the search has ended; then takes them.
  std::vector<SearchEvent> WaitForEvents();
  // True from Start until the Finish event has been taken.
  bool running() const { return running_; }
  // Waits for the worker to end.
  void Join();

 private:
  void Deliver(std::vector<SearchEvent>& batch);

  platform::FileSystem& files_;
  std::thread worker_;
  std::atomic<bool> stop_{false};
  bool running_ = false;
  std::function<void()> wake_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<SearchEvent> queue_;
};

}  // namespace corvane::junk
