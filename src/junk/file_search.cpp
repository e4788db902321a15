#include "junk/file_search.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>

#include "core/text.h"
#include "junk/file_mask.h"

namespace corvane::junk {
namespace {

using platform::DirEntry;

// The worker hands over a batch when this many events wait, or when this
// long has passed since the last batch, so a window sees a steady trickle of
// folders and a million matches cost a few thousand messages.
constexpr size_t kBatchEvents = 512;
constexpr auto kBatchInterval = std::chrono::milliseconds(30);

bool IsUnder(std::string_view path, std::string_view folder) {
  return path.size() >= folder.size() && core::SameText(path.substr(0, folder.size()), folder);
}

// The Recycle Bin's folders of the Windows versions we run on.
bool IsRecycleBin(std::string_view parent, std::string_view name) {
  if (parent.size() != 3 || parent[1] != ':') return false;  // only at a drive's root
  return core::SameText(name, "$Recycle.Bin") || core::SameText(name, "RECYCLER") ||
         core::SameText(name, "RECYCLED");
}

bool HasDetails(const DirEntry& e) {
  return e.write_time.year != core::DateTime{}.year || e.size != 0;
}

// A brief listing may leave size and time out; the folder's matches then get
// them from one detailed listing of the folder.
void FillDetails(platform::FileSystem& files, const std::string& folder,
                 std::vector<DirEntry>& matches) {
  bool needed = false;
  for (const DirEntry& e : matches) needed = needed || (!e.is_directory() && !HasDetails(e));
  if (!needed) return;
  std::unordered_map<std::string, size_t> by_name;
  for (size_t i = 0; i < matches.size(); ++i) by_name.emplace(matches[i].name, i);
  files.ForEachEntry(folder, [&](const DirEntry& e) {
    auto it = by_name.find(e.name);
    if (it != by_name.end()) {
      matches[it->second].size = e.size;
      matches[it->second].write_time = e.write_time;
    }
    return true;
  });
}

}  // namespace

std::vector<std::string> SearchRoots(std::string_view locations) {
  std::vector<std::string> roots;
  for (const std::string& item : SplitList(locations)) {
    const std::string folder = platform::IncludeTrailingBackslash(item);
    bool covered = false;
    for (const std::string& r : roots) covered = covered || IsUnder(folder, r);
    if (covered) continue;
    std::erase_if(roots, [&](const std::string& r) { return IsUnder(r, folder); });
    roots.push_back(folder);
  }
  return roots;
}

void WalkForJunk(platform::FileSystem& files, const SearchCriteria& criteria,
                 const std::atomic<bool>& stop, const std::function<void(SearchEvent&&)>& emit) {
  emit({SearchEventKind::Begin, nullptr, {}});
  const MaskSet masks(criteria.masks);
  std::vector<std::string> pending = SearchRoots(criteria.locations);
  std::reverse(pending.begin(), pending.end());  // a stack: the first root first
  std::vector<DirEntry> matches;
  std::vector<std::string> subfolders;
  bool stopped = false;
  while (!pending.empty() && !stopped) {
    auto folder = std::make_shared<const std::string>(std::move(pending.back()));
    pending.pop_back();
    emit({SearchEventKind::FolderChange, folder, {}});
    matches.clear();
    subfolders.clear();
    const bool listed = files.ForEachEntryBrief(*folder, [&](const DirEntry& e) {
      if (stop.load(std::memory_order_relaxed)) {
        stopped = true;
        return false;
      }
      if (!masks.empty() && masks.Matches(e.name)) matches.push_back(e);
      if (e.is_directory() && (e.attributes & platform::kAttrReparsePoint) == 0 &&
          !IsRecycleBin(*folder, e.name))
        subfolders.push_back(*folder + e.name + "\\");
      return true;
    });
    if (!listed) {
      emit({SearchEventKind::Unreadable, folder, {}});
      continue;
    }
    FillDetails(files, *folder, matches);
    for (DirEntry& e : matches) {
      FoundFile f{folder, std::move(e.name), e.is_directory(), e.is_directory() ? 0 : e.size,
                  e.write_time};
      emit({SearchEventKind::Match, folder, std::move(f)});
    }
    // Pushed in reverse so the walk goes on in listing order.
    for (auto it = subfolders.rbegin(); it != subfolders.rend(); ++it)
      pending.push_back(std::move(*it));
  }
  if (stopped || stop.load()) emit({SearchEventKind::Abort, nullptr, {}});
  emit({SearchEventKind::Finish, nullptr, {}});
}

FileSearch::~FileSearch() {
  Abort();
  Join();
}

bool FileSearch::Start(const SearchCriteria& criteria, std::function<void()> wake) {
  if (running_) return false;
  Join();
  {
    std::lock_guard lock(mutex_);
    queue_.clear();
  }
  stop_ = false;
  running_ = true;
  wake_ = std::move(wake);
  worker_ = std::thread([this, criteria] {
    std::vector<SearchEvent> batch;
    auto last = std::chrono::steady_clock::now();
    WalkForJunk(files_, criteria, stop_, [&](SearchEvent&& event) {
      const bool urgent =
          event.kind != SearchEventKind::Match && event.kind != SearchEventKind::FolderChange;
      batch.push_back(std::move(event));
      const auto now = std::chrono::steady_clock::now();
      if (urgent || batch.size() >= kBatchEvents || now - last >= kBatchInterval) {
        Deliver(batch);
        last = now;
      }
    });
    Deliver(batch);
  });
  return true;
}

void FileSearch::Deliver(std::vector<SearchEvent>& batch) {
  if (batch.empty()) return;
  bool was_empty;
  {
    std::lock_guard lock(mutex_);
    was_empty = queue_.empty();
    if (was_empty) {
      queue_.swap(batch);
    } else {
      for (auto& e : batch) queue_.push_back(std::move(e));
    }
  }
  batch.clear();
  arrived_.notify_all();
  if (was_empty && wake_) wake_();
}

void FileSearch::Abort() {
  stop_ = true;
}

std::vector<SearchEvent> FileSearch::TakeEvents() {
  std::vector<SearchEvent> events;
  {
    std::lock_guard lock(mutex_);
    events.swap(queue_);
  }
  if (!events.empty() && events.back().kind == SearchEventKind::Finish) running_ = false;
  return events;
}

std::vector<SearchEvent> FileSearch::WaitForEvents() {
  {
    std::unique_lock lock(mutex_);
    arrived_.wait(lock, [&] { return !queue_.empty() || !running_; });
  }
  return TakeEvents();
}

void FileSearch::Join() {
  if (worker_.joinable()) worker_.join();
}

}  // namespace corvane::junk
