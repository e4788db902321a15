#include "junk/file_mask.h"

#include <algorithm>

#include "core/text.h"

namespace corvane::junk {
namespace {

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

void LowerInto(std::string_view name, std::string& out) {
  out.resize(name.size());
  for (size_t i = 0; i < name.size(); ++i) out[i] = Lower(name[i]);
}

bool HasWildcard(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

bool Contains(const std::vector<std::string>& sorted, std::string_view key) {
  auto it = std::lower_bound(sorted.begin(), sorted.end(), key,
                             [](const std::string& a, std::string_view b) { return a < b; });
  return it != sorted.end() && *it == key;
}

void SortUnique(std::vector<std::string>& v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

}  // namespace

std::vector<std::string> SplitList(std::string_view list) {
  std::vector<std::string> items;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(';', start);
    if (end == std::string_view::npos) end = list.size();
    std::string item = core::Trim(list.substr(start, end - start));
    if (!item.empty()) items.push_back(std::move(item));
    start = end + 1;
  }
  return items;
}

FileMask::FileMask(std::string_view mask) {
  LowerInto(mask, text_);
  if (text_ == "*.*") {
    tokens_.push_back({Kind::Star, 0});
    return;
  }
  for (size_t i = 0; i < text_.size(); ++i) {
    const char c = text_[i];
    const char next = i + 1 < text_.size() ? text_[i + 1] : '\0';
    if (c == '?') {
      tokens_.push_back({Kind::OneChar, 0});
    } else if (c == '*') {
      tokens_.push_back({next == '.' ? Kind::DotStar : Kind::Star, 0});
    } else if (c == '.' && (next == '\0' || next == '*' || next == '?')) {
      tokens_.push_back({Kind::DotOrEnd, 0});
    } else {
      tokens_.push_back({Kind::Char, c});
    }
  }
}

bool FileMask::Matches(std::string_view name) const {
  std::string lower;
  LowerInto(name, lower);
  return MatchesLower(lower);
}

bool FileMask::MatchesLower(std::string_view name) const {
  return Match(0, name, 0, name.rfind('.'));
}

// Backtracks only at stars; a mask holds at most a few, and names are short.
bool FileMask::Match(size_t t, std::string_view name, size_t at, size_t last_dot) const {
  const size_t n = name.size();
  while (t < tokens_.size()) {
    const Token& token = tokens_[t];
    switch (token.kind) {
      case Kind::Char:
        if (at >= n || name[at] != token.c) return false;
        ++at;
        ++t;
        break;
      case Kind::OneChar:
        if (at < n && name[at] != '.') {
          ++at;
          ++t;
        } else {
          while (t < tokens_.size() && tokens_[t].kind == Kind::OneChar) ++t;
        }
        break;
      case Kind::DotOrEnd:
        if (at < n && name[at] == '.') {
          ++at;
        } else if (at != n) {
          return false;
        }
        ++t;
        break;
      case Kind::Star:
      case Kind::DotStar: {
        if (t + 1 == tokens_.size() && token.kind == Kind::Star) return true;
        size_t limit = n;
        if (token.kind == Kind::DotStar && last_dot != std::string_view::npos && last_dot >= at)
          limit = last_dot;
        for (size_t k = at; k <= limit; ++k)
          if (Match(t + 1, name, k, last_dot)) return true;
        return false;
      }
    }
  }
  return at == n;
}

MaskSet::MaskSet(std::string_view masks) {
  std::vector<std::string> texts = SplitList(masks);
  for (auto& t : texts) LowerInto(std::string(t), t);
  SortUnique(texts);
  size_ = texts.size();
  for (const std::string& t : texts) {
    const std::string_view ext = t.size() > 2 ? std::string_view(t).substr(2) : "";
    if (!HasWildcard(t) && t.back() != '.') {
      names_.push_back(t);
    } else if (t.rfind("*.", 0) == 0 && !ext.empty() && !HasWildcard(ext) &&
               ext.find('.') == std::string_view::npos) {
      extensions_.emplace_back(ext);
    } else {
      others_.emplace_back(t);
    }
  }
  SortUnique(names_);
  SortUnique(extensions_);
}

bool MaskSet::Matches(std::string_view name) const {
  thread_local std::string lower;
  LowerInto(name, lower);
  if (!names_.empty() && Contains(names_, lower)) return true;
  if (!extensions_.empty()) {
    const size_t dot = lower.rfind('.');
    if (dot != std::string::npos && Contains(extensions_, std::string_view(lower).substr(dot + 1)))
      return true;
  }
  for (const FileMask& mask : others_)
    if (mask.MatchesLower(lower)) return true;
  return false;
}

}  // namespace corvane::junk
