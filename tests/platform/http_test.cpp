/*
 * Tests the HTTP layer in three parts: the address check, the base Get wrapper and the simulated
 * backend. Per these tests, CheckHttpAddress accepts https to any host but plain http only to
 * localhost or 127.0.0.1. Get rejects a bad address before the backend's Fetch runs, and turns a
 * short body reported as Ok into Incomplete. SimHttp serves files from a scratch folder in chunks
 * with progress reports, and has switches for hiding the size, cutting the connection and being
 * down.
 */
#include "platform/http.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/sim/scratch_dir.h"
#include "platform/sim/sim_http.h"

namespace corvane::platform {
namespace {

TEST(HttpAddressTest, HttpsEverywherePlainHttpOnlyToThisMachine) {
  const char* allowed[] = {
      "https://www.corvane.com/update/Update.ini",
      "HTTPS://www.corvane.com",
      "https://www.corvane.com:8443/x",
      "http://127.0.0.1:8080/update/Update.ini",
      "http://localhost/update/x.exe",
      "http://LOCALHOST:1/x",
  };
  // An empty result means the address is accepted; any other text is the reason it was refused.
  for (const char* url : allowed) EXPECT_EQ(CheckHttpAddress(url), "") << url;
  const char* refused[] = {
      "http://www.corvane.com/update/Update.ini",
      "http://127.0.0.1.evil.com/x",
      "http://127.0.0.1@evil.com/x",   // user name: the host is evil.com
      "https://127.0.0.1@evil.com/x",  // a user name is never needed
      "http://localhost.evil.com/x",
      "http://10.0.0.1/x",
      "ftp://127.0.0.1/x",
      "file:///C:/Windows/x.exe",
      "www.corvane.com/update/Update.ini",
      "https:///x",
      "https://host:port/x",
      "https://host/a b",
      "http://127.0.0.1\\@evil.com/",
      "",
  };
  for (const char* url : refused) EXPECT_NE(CheckHttpAddress(url), "") << url;
}

// A backend that announces more than it sends but reports success.
class ShortBodyHttp final : public Http {
 public:
  int fetches = 0;

 protected:
  HttpResult Fetch(std::string_view, const HttpSink& sink, const HttpProgressHook&) override {
    ++fetches;
    const uint8_t body[3] = {1, 2, 3};
    sink(std::span(body, 3));
    // Three bytes arrive against ten announced, so Get must turn this Ok into Incomplete.
    return {HttpOutcome::Ok, 200, 0, 3, 10};
  }
};

TEST(HttpTest, GetRefusesBadAddressesAndShortBodiesForEveryBackend) {
  ShortBodyHttp http;
  auto sink = [](std::span<const uint8_t>) { return true; };
  EXPECT_EQ(http.Get("http://www.corvane.com/x", sink, {}).outcome, HttpOutcome::Refused);
  EXPECT_EQ(http.fetches, 0);  // never asked
  const auto result = http.Get("https://www.corvane.com/x", sink, {});
  EXPECT_EQ(result.outcome, HttpOutcome::Incomplete);
  EXPECT_NE(HttpFailureText(result).find("3 of 10"), std::string::npos);
}

class SimHttpTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(scratch.path() / "update");
    // 10000 bytes with a 4096-byte chunk size gives three pieces ending at 4096, 8192 and 10000.
    std::ofstream(scratch.path() / "update" / "a.bin", std::ios::binary) << std::string(10000, 'x');
  }
  HttpResult Get(std::string_view url) {
    body.clear();
    progress.clear();
    return http.Get(
        url,
        [&](std::span<const uint8_t> piece) {
          body.insert(body.end(), piece.begin(), piece.end());
          return true;
        },
        [&](const HttpProgress& p) {
          progress.push_back(p);
          // Returning false stops the transfer; with cancel_at at 4096 the first chunk still
          // arrives before the stop.
          return p.received < cancel_at;
        });
  }
  sim::ScratchDir scratch{"sim-http"};
  sim::SimHttp http{scratch.path()};
  std::vector<uint8_t> body;
  std::vector<HttpProgress> progress;
  // UINT64_MAX means the progress hook never cancels.
  uint64_t cancel_at = UINT64_MAX;
};

TEST_F(SimHttpTest, ServesItsFolderWithProgressAndFailureSwitches) {
  http.SetChunkSize(4096);
  // The query part is ignored when the URL is mapped to a file.
  auto r = Get("https://www.corvane.com/update/a.bin?x=1");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(body.size(), 10000u);
  ASSERT_EQ(progress.size(), 4u);  // the start, then 4096, 8192, 10000
  EXPECT_EQ(progress.back().received, 10000u);
  EXPECT_EQ(progress.back().announced, 10000u);

  EXPECT_EQ(Get("https://h/update/missing.bin").status_code, 404);
  // A path with ".." is refused as a bad status, even though it leads back to the same file.
  EXPECT_EQ(Get("https://h/update/../update/a.bin").outcome, HttpOutcome::BadStatus);

  http.AnnounceSize(false);
  r = Get("https://h/update/a.bin");
  EXPECT_TRUE(r.ok());
  EXPECT_FALSE(progress.back().announced);
  http.AnnounceSize(true);

  // The connection drops after 5000 bytes, which surfaces as a Network failure, not Incomplete.
  http.CutAfter(5000);
  r = Get("https://h/update/a.bin");
  EXPECT_EQ(r.outcome, HttpOutcome::Network);
  EXPECT_EQ(r.received, 5000u);
  http.CutAfter(std::nullopt);

  cancel_at = 4096;
  EXPECT_EQ(Get("https://h/update/a.bin").outcome, HttpOutcome::Cancelled);
  EXPECT_EQ(body.size(), 4096u);
  cancel_at = UINT64_MAX;

  http.SetDown();
  EXPECT_EQ(Get("https://h/update/a.bin").outcome, HttpOutcome::Network);
}

}  // namespace
}  // namespace corvane::platform
