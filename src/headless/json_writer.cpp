/*
 * Produces JSON text. JsonString quotes and escapes a UTF-8 string, checking each multi-byte
 * sequence with ValidSequence and replacing bad bytes. JsonWriter appends tokens to one string,
 * keeping a stack of open containers to place commas and a flag that stops a comma after a key.
 * Begin and End calls must pair up, because End pops the stack without any check.
 */
#include "headless/json_writer.h"

#include <charconv>
#include <cmath>

namespace corvane::headless {
namespace {

// Length of the valid UTF-8 sequence at s[i], or 0 when it is not valid.
size_t ValidSequence(std::string_view s, size_t i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) return 1;
  size_t len;
  uint32_t cp;
  // Lead bytes 0xC0 and 0xC1 would only start overlong two-byte forms, and bytes above 0xF4 start
  // values beyond U+10FFFF, so both fall through to 0.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3;
    cp = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4;
    cp = b0 & 0x07;
  } else {
    return 0;
  }
  // A sequence cut short by the end of the string is rejected rather than read past the end.
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not text.
  if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  return len;
}

}  // namespace

std::string JsonString(std::string_view utf8) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  // Plus two for the quotes; escapes may still grow the string.
  out.reserve(utf8.size() + 2);
  out.push_back('"');
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out.push_back(kHex[c >> 4]);
          out.push_back(kHex[c & 0xF]);
        } else if (c < 0x80) {
          out.push_back(static_cast<char>(c));
        } else if (size_t len = ValidSequence(utf8, i)) {
          out.append(utf8.substr(i, len));
          i += len;
          continue;
        } else {
          // Only the single bad byte is replaced, and ++i moves on by one, so each bad byte
          // becomes its own U+FFFD.
          out += "\xEF\xBF\xBD";
        }
    }
    ++i;
  }
  out.push_back('"');
  return out;
}

// Called before every value and key. Right after a key it writes nothing, because the colon
// already separates the two. Otherwise it writes a comma when the innermost container already
// holds an element, and marks the container as non-empty. At top level the stack is empty and
// nothing is written.
void JsonWriter::BeforeValue() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!has_element_.empty()) {
    if (has_element_.back()) text_.push_back(',');
    has_element_.back() = true;
  }
}

JsonWriter& JsonWriter::BeginObject() {
  BeforeValue();
  text_.push_back('{');
  has_element_.push_back(false);
  return *this;
}

// Writes no comma handling of its own; popping the stack returns the flag to the enclosing
// container.
JsonWriter& JsonWriter::EndObject() {
  text_.push_back('}');
  has_element_.pop_back();
  return *this;
}

JsonWriter& JsonWriter::BeginArray() {
  BeforeValue();
  text_.push_back('[');
  has_element_.push_back(false);
  return *this;
}

JsonWriter& JsonWriter::EndArray() {
  text_.push_back(']');
  has_element_.pop_back();
  return *this;
}

// A key counts as the container's element for comma placement, and its value then skips
// BeforeValue's comma through after_key_.
JsonWriter& JsonWriter::Key(std::string_view name) {
  BeforeValue();
  text_ += JsonString(name);
  text_.push_back(':');
  after_key_ = true;
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view value) {
  BeforeValue();
  text_ += JsonString(value);
  return *this;
}

JsonWriter& JsonWriter::Number(int64_t value) {
  BeforeValue();
  text_ += std::to_string(value);
  return *this;
}

JsonWriter& JsonWriter::Number(double value) {
  BeforeValue();
  // JSON has no NaN or infinity, so those are written as null.
  if (!std::isfinite(value)) {
    text_ += "null";
    return *this;
  }
  char buf[32];
  // to_chars gives the shortest form that reads back to the same double, which fits in 32 bytes.
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  text_.append(buf, r.ptr);
  return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
  BeforeValue();
  text_ += value ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::Null() {
  BeforeValue();
  text_ += "null";
  return *this;
}

}  // namespace corvane::headless
