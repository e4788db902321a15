#include "regclean/ignore_list.h"

#include "formats/text_encoding.h"
#include "regclean/sections.h"

namespace corvane::regclean {
namespace {

std::vector<uint8_t> Bytes(std::string_view text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

std::vector<std::string> ReadLines(platform::FileSystem& fs, std::string_view file) {
  auto bytes = fs.ReadFile(file);
  if (!bytes) return {};
  return formats::SplitLines(formats::DecodeText(*bytes));
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace

int TIgnoreContents::Add() {
  items_.emplace_back();
  return Count() - 1;
}

app::IgnoreEntry ParseIgnoreLine(std::string_view line) {
  app::IgnoreEntry e;
  const size_t first = line.find('|');
  if (first == std::string_view::npos) {
    e.value_name = line;
    return e;
  }
  e.category = line.substr(0, first);
  const size_t second = line.find('|', first + 1);
  if (second == std::string_view::npos) {
    e.key_path = line.substr(first + 1);
    return e;
  }
  e.key_path = line.substr(first + 1, second - first - 1);
  e.value_name = line.substr(second + 1);
  return e;
}

void LoadIgnoreList(platform::FileSystem& fs, std::string_view file, TIgnoreContents& list) {
  list.Clear();
  for (const auto& line : ReadLines(fs, file)) {
    if (line.empty()) continue;
    list.Items(list.Add()) = ParseIgnoreLine(line);
  }
}

bool AppendIgnoreEntry(platform::FileSystem& fs, std::string_view file, std::string_view category,
                       std::string_view key_path, std::string_view value_name) {
  if (HasLineBreak(category) || HasLineBreak(key_path) || HasLineBreak(value_name)) return false;
  std::string line;
  line.append(category).append("|").append(key_path).append("|").append(value_name).append("\r\n");
  return fs.AppendFile(file, Bytes(line)).ok();
}

int AddCheckedToIgnoreList(platform::FileSystem& fs, std::string_view file,
                           SectionContents& contents) {
  int written = 0;
  for (const auto& s : Sections()) {
    ProblemRecords& section = contents.Section(s.number);
    ProblemRecords kept;
    for (const auto& item : section) {
      const ProblemRecord& rec = item.Content;
      // A record whose entry cannot be written stays listed, so it is not
      // silently dropped from view while the next scan reports it again.
      if (rec.Selected && AppendIgnoreEntry(fs, file, s.caption, rec.KeyPath, rec.ValueName)) {
        ++written;
        continue;
      }
      kept.Items(kept.Add()).Content = rec;
    }
    kept.SetAllChecked(true);
    section = std::move(kept);
  }
  return written;
}

bool AddProblemToIgnoreList(platform::FileSystem& fs, std::string_view file,
                            SectionContents& contents, int section, int index) {
  if (section < 1 || section > kSectionCount) return false;
  ProblemRecords& list = contents.Section(section);
  if (index < 0 || index >= list.Count()) return false;
  const ProblemRecord& rec = list.Items(index).Content;
  if (!AppendIgnoreEntry(fs, file, SectionByNumber(section).caption, rec.KeyPath, rec.ValueName))
    return false;
  list.Delete(index);
  return true;
}

void ExcludePageModel::Load(platform::FileSystem& fs, std::string_view file) {
  lines_ = ReadLines(fs, file);
  BuildRows();
}

void ExcludePageModel::BuildRows() {
  rows_.clear();
  for (size_t i = 0; i < lines_.size(); ++i) {
    const std::string& line = lines_[i];
    if (app::Trim(line).empty()) continue;
    Row row;
    row.line = i;
    const size_t bar = line.find('|');
    row.category = bar == std::string::npos ? std::string() : line.substr(0, bar);
    const std::string rest = app::ReplaceAll(line, row.category + "|", "");
    row.key_path = rest.substr(0, rest.find('|'));
    rows_.push_back(std::move(row));
  }
}

bool ExcludePageModel::RemoveRow(platform::FileSystem& fs, std::string_view file, int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
  std::vector<std::string> lines = lines_;
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(rows_[static_cast<size_t>(row)].line));
  const std::string temp = std::string(file) + ".tmp";
  if (!fs.WriteFile(temp, Bytes(JoinLines(lines))).ok()) return false;
  if (!fs.MoveFile(temp, file).ok()) {
    fs.DeleteFile(temp);
    return false;
  }
  lines_ = std::move(lines);
  BuildRows();
  return true;
}

bool ExcludePageModel::ClearAll(platform::FileSystem& fs, std::string_view file) {
  if (!fs.DeleteFile(file).ok()) return false;
  lines_.clear();
  rows_.clear();
  fs.WriteFile(file, {});
  return true;
}

}  // namespace corvane::regclean
