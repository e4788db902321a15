/*
 * Reads and parses the fix list. LoadErrorList reads the file within a size cap, decodes it and
 * hands the text to ParseErrorList, which splits each line into Title, KeyPath, Values and
 * Description. The Values text is later split by SplitSpecs, each spec is parsed by ParseErrorSpec
 * and integer data by ParseSpecInteger. SplitErrorKeyPath validates KeyPaths while parsing and
 * splits them again when fixes are planned.
 */
#include "utilities/error_fix_list.h"

#include <charconv>

#include "changes/outcome_text.h"
#include "core/text.h"
#include "formats/text_encoding.h"

namespace corvane::utilities {
namespace {

// A list of fixes is a few kilobytes; a file far beyond that is not one.
constexpr uint64_t kMaxListBytes = 4u << 20;

}  // namespace

std::optional<SplitKeyPath> SplitErrorKeyPath(std::string_view key_path) {
  const size_t slash = key_path.find('\\');
  if (slash == std::string_view::npos) return std::nullopt;
  const auto root = core::RootKeyFromName(key_path.substr(0, slash));
  std::string path(key_path.substr(slash + 1));
  while (!path.empty() && path.back() == '\\') path.pop_back();
  if (!root || path.empty() || path.front() == '\\') return std::nullopt;
  return SplitKeyPath{*root, std::move(path)};
}

ErrorListFile ParseErrorList(std::string_view text) {
  ErrorListFile out;
  for (const std::string& raw : formats::SplitLines(text)) {
    const std::string line = core::Trim(raw);
    if (line.empty()) continue;
    // The first ")" ends the Title, so a Title cannot hold ")"; Values run from the first "||" to
    // the first "##" after it, or to the line's end. "T)R\K||A#1$1@0##Why" gives Title "T",
    // KeyPath "R\K", Values "A#1$1@0" and Description "Why".
    const size_t close = line.find(')');
    const size_t bars = line.find("||");
    if (close == std::string::npos || bars == std::string::npos || bars < close) {
      ++out.malformed_lines;
      continue;
    }
    TErrorContentItem item;
    item.Title = line.substr(0, close);
    item.KeyPath = line.substr(close + 1, bars - close - 1);
    const size_t hashes = line.find("##", bars + 2);
    item.Values =
        line.substr(bars + 2, hashes == std::string::npos ? std::string::npos : hashes - bars - 2);
    if (hashes != std::string::npos) item.Description = line.substr(hashes + 2);
    if (core::Trim(item.Title).empty() || !SplitErrorKeyPath(item.KeyPath)) {
      ++out.malformed_lines;
      continue;
    }
    out.records.push_back(std::move(item));
  }
  return out;
}

bool LoadErrorList(platform::FileSystem& files, const std::string& path, ErrorListFile& out,
                   std::string& error) {
  platform::Status read;
  auto bytes = files.ReadFile(path, kMaxListBytes, &read);
  // A file that is too large is reported first; for any other read failure the words depend on the
  // error, and FileExists is asked only to choose between them.
  if (!bytes && read.error == platform::kErrorFileTooLarge) {
    error = "The file \"" + path + "\" is too large to be a list of fixes.";
    return false;
  }
  if (!bytes) {
    error = "Cannot open file \"" + path + "\". " +
            (read.error == platform::kErrorBadFileType ? "It is not a regular file."
             : files.FileExists(path)                  ? "The file could not be read."
                                                       : "The file does not exist.");
    return false;
  }
  out = ParseErrorList(formats::DecodeText(*bytes));
  return true;
}

std::vector<std::string> SplitSpecs(std::string_view values) {
  std::vector<std::string> specs;
  while (true) {
    // Every comma starts a new spec, so "" gives one empty spec and "a,,b" gives three; the empty
    // ones are later rejected as malformed.
    const size_t comma = values.find(',');
    specs.emplace_back(values.substr(0, comma));
    if (comma == std::string_view::npos) break;
    values.remove_prefix(comma + 1);
  }
  return specs;
}

std::optional<ErrorSpec> ParseErrorSpec(std::string_view text) {
  const size_t hash = text.find('#');
  if (hash == std::string_view::npos) return std::nullopt;
  const size_t dollar = text.find('$', hash + 1);
  // Op and Type are the single characters right after "$" and "@", and anything after Type is
  // ignored; "A#x#y$1@1" gives data "x#y".
  if (dollar == std::string_view::npos || dollar + 1 >= text.size()) return std::nullopt;
  const size_t at = text.find('@', dollar + 1);
  if (at == std::string_view::npos || at + 1 >= text.size()) return std::nullopt;
  ErrorSpec spec{std::string(text.substr(0, hash)),
                 std::string(text.substr(hash + 1, dollar - hash - 1)), text[dollar + 1],
                 text[at + 1]};
  if (spec.op != '1' && spec.op != '2') return std::nullopt;
  const bool digit = spec.type >= '0' && spec.type <= '9';
  if (digit && spec.type != '0' && spec.type != '1') return std::nullopt;
  return spec;
}

std::optional<uint32_t> ParseSpecInteger(std::string_view data) {
  const std::string text = core::Trim(data);
  if (text.empty()) return std::nullopt;
  int64_t n = 0;
  // std::from_chars takes no leading "+", so it is skipped here, and "+-5" is refused rather than
  // read as -5.
  const char* first = text.data() + (text[0] == '+' ? 1 : 0);
  if (first != text.data() && text.size() > 1 && text[1] == '-') return std::nullopt;
  const char* last = text.data() + text.size();
  auto [end, ec] = std::from_chars(first, last, n);
  // Values from INT32_MIN to UINT32_MAX are kept and then cast: "-1" becomes 4294967295,
  // "4294967295" stays as it is, and "4294967296" is refused.
  if (ec != std::errc() || end != last || n < INT32_MIN || n > UINT32_MAX) return std::nullopt;
  return static_cast<uint32_t>(n);
}

}  // namespace corvane::utilities
