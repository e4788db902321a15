#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::headless {

// The JSON string literal of a UTF-8 text, quotes included. Control
// characters are escaped; bytes that are not valid UTF-8 become U+FFFD, so
// the output is always valid JSON whatever the registry held.
std::string JsonString(std::string_view utf8);

// Builds one JSON document; commas and nesting are handled here.
class JsonWriter {
 public:
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  JsonWriter& Key(std::string_view name);
  JsonWriter& String(std::string_view value);
  JsonWriter& Number(int64_t value);
  JsonWriter& Number(double value);
  JsonWriter& Bool(bool value);
  JsonWriter& Null();

  const std::string& text() const { return text_; }

 private:
  void BeforeValue();
  std::string text_;
  // Per open container: whether it already holds an element.
  std::vector<bool> has_element_;
  bool after_key_ = false;
};

}  // namespace corvane::headless
