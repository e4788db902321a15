#pragma once

// Runs a step that must not block, on a thread of its own, so that a read
// that waits on a FIFO or reads an endless device fails the test instead of
// hanging it.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <utility>
#include <vector>

namespace corvane::test {

// True when step ended within limit. When it did not, the FIFOs given are
// opened for writing and closed again, which ends a read waiting on them; a
// step that still does not end (reading an endless device) ends the test
// program, since nothing else can free its thread.
template <typename Step>
bool EndsWithin(std::chrono::seconds limit, Step&& step,
                const std::vector<std::filesystem::path>& fifos = {}) {
  auto run = std::async(std::launch::async, std::forward<Step>(step));
  if (run.wait_for(limit) == std::future_status::ready) {
    run.get();
    return true;
  }
  for (const auto& fifo : fifos) {
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  }
  if (run.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    std::fprintf(stderr, "a read did not end and cannot be stopped; ending the tests\n");
    std::_Exit(1);
  }
  run.get();
  return false;
}

}  // namespace corvane::test
