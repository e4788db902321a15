/*
 * Turns ticked catalog items into result records. ScanEvidence walks the categories in order and
 * passes each ticked item to ScanEvidenceItem, which sends it to the scanner for its source.
 * ItemScan carries one item's output: it builds records with the item's fixed fields, appends
 * them, reports counts to the observer, and marks records whose file or key also has an excluded
 * entry. Each entry visited calls Step, which ticks progress and reports a stop request, so a scan
 * can end partway and keep what it has found.
 */
#include "privacy/evidence_scan.h"

#include "core/text.h"
#include "privacy/evidence_scan_internal.h"

namespace corvane::privacy {
namespace detail {
namespace {

// Prefixed to the key paths only to form the record's Location text. The keys themselves are
// opened under the current-user root.
constexpr std::string_view kUserRoot = "HKEY_CURRENT_USER\\";

// The lists hold plain string values; an expandable string, like any other
// type, is not read as text.
bool IsStringValue(const core::RawValue& value) {
  return value.data_type() == core::DataType::String;
}

// The text the exclusion test compares, which the record keeps as its data.
std::string TestedText(const EvidenceItem& item, std::string_view name, std::string_view text,
                       size_t index) {
  switch (item.tested) {
    case TestedData::ValueText:
      return std::string(text);
    case TestedData::Empty:
      return {};
    case TestedData::FoundName:
      return std::string(name);
    case TestedData::Fixed:
      // Fixed data is paired with keys or values by index. An index past the list gives empty
      // data.
      return index < item.fixed_data.size() ? std::string(item.fixed_data[index]) : std::string();
  }
  return {};
}

bool InList(const std::vector<std::string_view>& names, std::string_view name) {
  for (std::string_view n : names)
    if (core::SameText(n, name)) return true;
  return false;
}

// Adds a registry record unless the exclusion list holds it.
void AddRegistryRecord(ItemScan& scan, const std::string& location, std::string_view name,
                       std::string data) {
  const EvidenceItem& item = scan.item();
  // For items that are removed whole, the location is still noted on exclusion, so that the
  // records of the same file or key found before and after it are marked.
  if (scan.exclusions().IsValueExcluded(item.recorded_name, location, name, data)) {
    if (item.removes_whole()) scan.NoteExcluded(location);
    return;
  }
  TResultContent r = scan.Record();
  (item.name_in_entry ? r.EntryName : r.ValueName) = std::string(name);
  r.ValueData = std::move(data);
  r.Location = location;
  scan.Add(std::move(r));
}

// When limited is true, only values named in the item's list are taken, compared with
// core::SameText. Non-string values give empty text unless strings_only skips them. Returning
// false from the callback ends the enumeration.
void ScanValues(ItemScan& scan, platform::RegKey& key, const std::string& location, bool limited) {
  const EvidenceItem& item = scan.item();
  key.ForEachNamedValue([&](const std::string& name, const core::RawValue& value) {
    if (!scan.Step()) return false;
    if (limited && !InList(item.values, name)) return true;
    const bool is_string = IsStringValue(value);
    if (item.strings_only && !is_string) return true;
    const std::string text = is_string ? value.AsString() : std::string();
    AddRegistryRecord(scan, location, name, TestedText(item, name, text, 0));
    return true;
  });
}

}  // namespace

TResultContent ItemScan::Record() const {
  TResultContent r;
  r.Kind = item_.kind;
  r.Storage = item_.storage();
  r.Group = std::string(item_.group);
  r.CleanCaption = std::string(item_.clean_caption);
  r.ItemName = std::string(item_.recorded_name);
  return r;
}

void ItemScan::Add(TResultContent record) {
  // Marks records found after an exclusion was already noted at the same location.
  for (const std::string& held : held_)
    if (record.Location == held) record.HoldsExcluded = true;
  out_.push_back(std::move(record));
  ++count_;
  if (context_.observer) context_.observer->ItemCount(item_, count_);
}

void ItemScan::NoteExcluded(const std::string& location) {
  held_.push_back(location);
  // out_ also holds earlier items' records of the same category, so only the last count_ records
  // are this item's. For example, with 5 records and count_ 2, only indices 3 and 4 are checked.
  for (size_t i = out_.size() - static_cast<size_t>(count_); i < out_.size(); ++i)
    if (out_[i].Location == location) out_[i].HoldsExcluded = true;
}

std::string ShellFolder(platform::Registry& registry, std::string_view value_name) {
  auto key =
      registry.OpenRead(core::RootKey::CurrentUser,
                        "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
  if (!key) return {};
  const auto value = key->Read(value_name);
  return value && IsStringValue(*value) ? value->AsString() : std::string();
}

void ScanRegistryItem(ItemScan& scan) {
  const EvidenceItem& item = scan.item();
  platform::Registry& registry = scan.machine().registry;
  // For ExistingKeys, a record is made just because the key opens, with its name and fixed data
  // taken from index k. The other sources read the key's contents.
  for (size_t k = 0; k < item.keys.size(); ++k) {
    if (scan.context().state.stop_requested()) return;
    const std::string location = std::string(kUserRoot) + std::string(item.keys[k]);
    auto key = registry.OpenRead(core::RootKey::CurrentUser, item.keys[k]);
    if (item.source == EvidenceSource::ExistingKeys) {
      if (key) {
        const std::string name = k < item.values.size() ? std::string(item.values[k]) : "";
        AddRegistryRecord(scan, location, name, TestedText(item, name, {}, k));
      }
      continue;
    }
    if (!key) continue;
    switch (item.source) {
      case EvidenceSource::ValueList:
        // The list of value names limits only the last key. Earlier keys report all their values.
        ScanValues(scan, *key, location, !item.values.empty() && k + 1 == item.keys.size());
        break;
      case EvidenceSource::NamedValues:
        for (size_t v = 0; v < item.values.size(); ++v) {
          if (!scan.Step()) return;
          const auto value = key->Read(item.values[v]);
          if (!value) continue;
          const std::string text = IsStringValue(*value) ? value->AsString() : std::string();
          // With skip_empty, values that read as empty text are dropped, and so are non-string
          // values, because they also read as empty.
          if (item.skip_empty && text.empty()) continue;
          AddRegistryRecord(scan, location, item.values[v],
                            TestedText(item, item.values[v], text, v));
        }
        break;
      case EvidenceSource::SubkeyList:
        key->ForEachSubkey([&](std::string_view name) {
          if (!scan.Step()) return false;
          // With subkey_location, each subkey's path becomes the record's location; otherwise
          // every subkey shares the parent's location.
          const std::string where =
              item.subkey_location ? location + "\\" + std::string(name) : location;
          AddRegistryRecord(scan, where, name, TestedText(item, name, {}, 0));
          return true;
        });
        break;
      default:
        break;
    }
  }
}

}  // namespace detail

void ScanEvidenceItem(EvidenceScanContext& context, const EvidenceItem& item,
                      TResultContents& out) {
  detail::ItemScan scan(context, item, out);
  switch (item.source) {
    case EvidenceSource::ValueList:
    case EvidenceSource::NamedValues:
    case EvidenceSource::SubkeyList:
    case EvidenceSource::ExistingKeys:
      detail::ScanRegistryItem(scan);
      break;
    case EvidenceSource::CachePages:
      detail::ScanCache(scan, false);
      break;
    case EvidenceSource::CacheCookies:
      detail::ScanCache(scan, true);
      break;
    case EvidenceSource::ShellFolder:
      detail::ScanShellFolder(scan);
      break;
    case EvidenceSource::RecycleBin:
      detail::ScanRecycleBin(scan);
      break;
    case EvidenceSource::ProfileHistory:
    case EvidenceSource::ProfileCookies:
      detail::ScanProfileFile(scan);
      break;
    case EvidenceSource::ProfileCache:
      detail::ScanProfileCache(scan);
      break;
  }
}

EvidenceScanResult ScanEvidence(EvidenceScanContext& context, const std::vector<bool>& ticked) {
  EvidenceScanResult result;
  const auto catalog = EvidenceCatalog();
  for (int category = 0; category < kCategoryCount; ++category) {
    if (context.state.stop_requested()) break;
    // A category is cleared only when its turn comes. A stop skips the later categories entirely.
    result.contents[category].clear();
    for (const EvidenceItem& item : CategoryItems(category)) {
      if (context.state.stop_requested()) break;
      // The item's place in the catalog is taken from its address, so it lines up with the ticked
      // flags. Flags past the end of ticked count as unticked.
      const size_t index = static_cast<size_t>(&item - catalog.data());
      if (index >= ticked.size() || !ticked[index]) continue;
      if (context.observer) context.observer->ItemStarted(item);
      ScanEvidenceItem(context, item, result.contents[category]);
      if (context.observer) context.observer->ItemFinished(item);
    }
  }
  result.aborted = context.state.stop_requested();
  return result;
}

bool IsFirefoxRunning(platform::Processes& processes) {
  std::vector<platform::ProcessEntry> running;
  // A failed process snapshot counts as Firefox not running.
  if (!processes.Snapshot(running).ok()) return false;
  for (const platform::ProcessEntry& p : running)
    if (core::LowerCase(p.exe_name) == "firefox.exe") return true;
  return false;
}

}  // namespace corvane::privacy
