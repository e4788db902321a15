#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::junk {

// A file name mask with the rules Windows applies to FindFirstFile patterns,
// case-insensitively (ASCII):
//   "*"  any run of characters; "*.*" matches every name, with or without a dot;
//   "?"  one character, but none at a dot or at the end of the name, so
//        "twain???.mtx" also catches "twain32.mtx";
//   "*." a star before a dot stops at the name's last dot ("*.tmp" is the
//        extension "tmp", never "a.tmp.bak");
//   ".*" or ".?" or a final "." also match the end of a name without a dot
//        ("chklist.*" catches "chklist").
class FileMask {
 public:
  explicit FileMask(std::string_view mask);

  // name: a file name without its folder.
  bool Matches(std::string_view name) const;
  // The same for a name already lower-cased (ASCII).
  bool MatchesLower(std::string_view lower_name) const;

  const std::string& text() const { return text_; }

 private:
  enum class Kind : uint8_t { Char, Star, DotStar, OneChar, DotOrEnd };
  struct Token {
    Kind kind;
    char c;
  };
  bool Match(size_t token, std::string_view name, size_t at, size_t last_dot) const;

  std::string text_;
  std::vector<Token> tokens_;
};

// The masks of a ";"-separated list ("*.tmp; *.bak; "), blanks around each
// trimmed, empty ones and repeats dropped. A name matching several masks
// matches once. Masks that are a plain name or "*." with a plain extension
// (most of the junk patterns) are looked up rather than matched one by one.
class MaskSet {
 public:
  explicit MaskSet(std::string_view masks);

  bool Matches(std::string_view name) const;
  bool empty() const { return size_ == 0; }
  size_t size() const { return size_; }

 private:
  std::vector<std::string> names_;       // sorted, lower-case
  std::vector<std::string> extensions_;  // sorted, lower-case, without the dot
  std::vector<FileMask> others_;
  size_t size_ = 0;
};

// The ";"-separated items of a list, trimmed, empty ones dropped.
std::vector<std::string> SplitList(std::string_view list);

}  // namespace corvane::junk
