#pragma once

#include <cstddef>
#include <string_view>

namespace corvane::core {

// Where long loops report. The GUI pumps window messages from Tick (throttled),
// the CLI prints a progress line. Implementations keep Tick cheap: no
// allocation when nothing is due.
class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  virtual void Tick() {}                              // one item processed
  virtual void Current(std::string_view /*text*/) {}  // the key or file being visited
  virtual void Count(size_t /*count*/) {}             // the running section's problem count
};

// A sink that ignores everything.
class NullProgress final : public ProgressSink {};

}  // namespace corvane::core
