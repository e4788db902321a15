/*
 * Keeps the exclusion list in memory and in its text file, one entry a line, and answers the
 * scanners' questions of whether a location or value is excluded. Load parses each line through
 * ParseExclusionLine and remembers a read failure; Save writes each entry through ExclusionLine.
 * Add, Remove and Modify edit the in-memory list and then go through Commit, which either writes
 * the whole list or puts the earlier list back, so memory and file agree after every edit.
 * EntryForRow builds the entry the Exclude action adds from a result row.
 */
#include "privacy/evidence_exclusions.h"

#include "core/hex_text.h"
#include "core/text.h"
#include "formats/text_encoding.h"
#include "platform/staged_file.h"
#include "privacy/evidence_catalog.h"

namespace corvane::privacy {
namespace {

// "%" is in this set so that, inside an escaped line, a literal "%" is written as "%25" and
// unescaping gives back exactly what was written.
constexpr std::string_view kSpecial = "|!<%\r\n";

bool NeedsEscape(const TExcludeContentItem& e) {
  for (const std::string* text : {&e.Location, &e.ValueName, &e.ValueData}) {
    // "%" alone splits fine; it is escaped only inside an escaped line.
    if (text->find_first_of("|!<\r\n") != std::string::npos) return true;
  }
  return false;
}

bool IsSpecial(char c) {
  return kSpecial.find(c) != std::string_view::npos;
}

std::string Escape(std::string_view text) {
  return core::PercentEscape(text, IsSpecial);
}

std::vector<uint8_t> Bytes(std::string_view text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace

std::string ExclusionLine(const TExcludeContentItem& e) {
  // Only the three last texts are escaped; the item name is written as it is. For example,
  // {"Cookies", "a|b", "", ""} gives "%Cookies|a%7Cb!<".
  if (!NeedsEscape(e)) return e.ItemName + "|" + e.Location + "!" + e.ValueName + "<" + e.ValueData;
  return "%" + e.ItemName + "|" + Escape(e.Location) + "!" + Escape(e.ValueName) + "<" +
         Escape(e.ValueData);
}

TExcludeContentItem ParseExclusionLine(std::string_view line) {
  // A leading "%" can only mean an escaped line, because an item name never starts with it.
  const bool escaped = !line.empty() && line.front() == '%';
  if (escaped) line.remove_prefix(1);
  TExcludeContentItem e;
  std::string_view* rest = &line;
  auto take = [&](char separator, std::string& field) {
    const size_t at = rest->find(separator);
    if (at == std::string_view::npos) {
      field = std::string(*rest);
      *rest = {};
      return false;
    }
    field = std::string(rest->substr(0, at));
    rest->remove_prefix(at + 1);
    return true;
  };
  // The short circuit stops at the first missing separator, and the field being read keeps the
  // rest of the line. For example, "X|C:\f" gives ItemName "X" and Location "C:\f", and the two
  // value texts stay empty.
  if (take('|', e.ItemName) && take('!', e.Location) && take('<', e.ValueName))
    e.ValueData = std::string(*rest);
  if (escaped) {
    e.Location = core::PercentUnescape(e.Location);
    e.ValueName = core::PercentUnescape(e.ValueName);
    e.ValueData = core::PercentUnescape(e.ValueData);
  }
  return e;
}

platform::Status TExcludeContents::Load(platform::FileSystem& fs, std::string_view file) {
  entries_.clear();
  platform::Status read;
  const auto bytes = fs.ReadFile(file, platform::kReadLimitDefault, &read);
  // A missing file counts as an empty list that later edits may create. Any other read failure is
  // kept, so Commit refuses to write over a file it could not read.
  load_failure_ = read.not_found() ? platform::Status::Ok() : read;
  if (!bytes) return load_failure_;
  const std::string text = formats::DecodeText(*bytes);
  size_t start = 0;
  // Using "<=" lets a last line without a line break still be read. After a final "\n", one more
  // empty line is seen, and the blank check drops it.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blank lines are skipped, so they never become entries with empty fields.
    if (!core::Trim(line).empty()) entries_.push_back(ParseExclusionLine(line));
    start = end + 1;
  }
  return platform::Status::Ok();
}

platform::Status TExcludeContents::Save(platform::FileSystem& fs, std::string_view file) const {
  std::string text;
  for (const TExcludeContentItem& e : entries_) text += ExclusionLine(e) + "\r\n";
  return platform::WriteFileReplacing(fs, file, Bytes(text));
}

bool TExcludeContents::IsLocationExcluded(std::string_view item_name,
                                          std::string_view location) const {
  for (const TExcludeContentItem& e : entries_)
    if (e.ItemName == item_name && e.Location == location) return true;
  return false;
}

bool TExcludeContents::IsValueExcluded(std::string_view item_name, std::string_view key_path,
                                       std::string_view /*value_name*/,
                                       std::string_view data) const {
  // The data is compared last, trimmed, and only for an entry of the same
  // item and key: most records meet no such entry.
  for (const TExcludeContentItem& e : entries_)
    if (e.ItemName == item_name && e.Location == key_path &&
        core::Trim(e.ValueData) == core::Trim(data))
      return true;
  return false;
}

ExclusionEdit TExcludeContents::Add(platform::FileSystem& fs, std::string_view file,
                                    const TExcludeContentItem& entry) {
  // The defaulted == compares all four texts, so an entry that differs only in its value data is
  // still added.
  for (const TExcludeContentItem& e : entries_)
    if (e == entry) return {};
  // The copy is taken before the edit, so Commit can restore it when the write is refused or
  // fails.
  std::vector<TExcludeContentItem> before = entries_;
  entries_.push_back(entry);
  return Commit(fs, file, std::move(before));
}

ExclusionEdit TExcludeContents::Remove(platform::FileSystem& fs, std::string_view file,
                                       std::string_view item_name, std::string_view name) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->ItemName != item_name || ShownName(*it) != name) continue;
    std::vector<TExcludeContentItem> before = entries_;
    entries_.erase(it);
    return Commit(fs, file, std::move(before));
  }
  return {};
}

ExclusionEdit TExcludeContents::Modify(platform::FileSystem& fs, std::string_view file,
                                       std::string_view item_name, std::string_view name,
                                       std::string_view new_text) {
  for (TExcludeContentItem& e : entries_) {
    if (e.ItemName != item_name || ShownName(e) != name) continue;
    std::vector<TExcludeContentItem> before = entries_;
    (e.ValueData.empty() ? e.Location : e.ValueData) = std::string(new_text);
    return Commit(fs, file, std::move(before));
  }
  return {};
}

ExclusionEdit TExcludeContents::Commit(platform::FileSystem& fs, std::string_view file,
                                       std::vector<TExcludeContentItem> before) {
  // A file that was there but could not be read is not written over.
  if (!load_failure_.ok()) {
    // Nothing is written. The list goes back to what it was, and saved reports the earlier read
    // failure.
    entries_ = std::move(before);
    return {.changed = true, .saved = load_failure_};
  }
  ExclusionEdit edit{.changed = true, .saved = Save(fs, file)};
  // Not written: the list stays what the file still holds.
  if (!edit.saved.ok()) entries_ = std::move(before);
  return edit;
}

int TExcludeContents::CountFor(std::string_view item_name) const {
  int n = 0;
  // The comparison adds 1 for each matching entry and 0 otherwise.
  for (const TExcludeContentItem& e : entries_) n += e.ItemName == item_name;
  return n;
}

std::string ExclusionNotSavedText(std::string_view file, std::string_view why) {
  return "The exclusion list could not be saved to " + std::string(file) + " (" + std::string(why) +
         "); it was left as it was.";
}

std::string ShownName(const TExcludeContentItem& e) {
  return e.ValueData.empty() ? e.Location : e.ValueData;
}

TExcludeContentItem EntryForRow(std::string_view item_name, std::string_view display_name,
                                std::string_view value_name, std::string_view value_data,
                                std::string_view location) {
  // Only the catalog lookup uses the trimmed name; the entry that is returned keeps item_name as
  // it was given.
  const std::string trimmed = core::Trim(item_name);
  for (const EvidenceItem& item : EvidenceCatalog()) {
    if (item.recorded_name != trimmed) continue;
    switch (item.source) {
      case EvidenceSource::CachePages:
      case EvidenceSource::CacheCookies:
        // The two-field initialization leaves ValueName and ValueData empty, so IsLocationExcluded
        // can match the entry by the address alone.
        return {std::string(item_name), std::string(value_name)};
      case EvidenceSource::ProfileHistory:
      case EvidenceSource::ProfileCookies:
        return {std::string(item_name), std::string(display_name)};
      default:
        break;
    }
  }
  // Any item that is not in the catalog, or has another source, is keyed by all three of the row's
  // texts.
  return {std::string(item_name), std::string(location), std::string(value_name),
          std::string(value_data)};
}

}  // namespace corvane::privacy
