// WinINet behind the Http interface, against a web server on 127.0.0.1.
#include "platform/win32/win32_http.h"

#include <gtest/gtest.h>

#include "wine/local_http_server.h"

namespace corvane::platform::win32 {
namespace {

class Win32HttpTest : public testing::Test {
 protected:
  HttpResult Get(const std::string& url) {
    body.clear();
    return http.Get(
        url,
        [this](std::span<const uint8_t> piece) {
          body.append(piece.begin(), piece.end());
          return true;
        },
        [this](const HttpProgress& p) {
          ++progress_calls;
          return p.received < cancel_at;
        });
  }
  wine_tests::LocalHttpServer server;
  Win32Http http;
  std::string body;
  int progress_calls = 0;
  uint64_t cancel_at = UINT64_MAX;
};

TEST_F(Win32HttpTest, StatusLengthCutAndCancel) {
  ASSERT_TRUE(server.running());
  const std::string data(100000, 'd');
  server.Serve("/a", data);

  auto r = Get(server.Url("/a"));
  ASSERT_TRUE(r.ok()) << HttpFailureText(r);
  EXPECT_EQ(body, data);
  EXPECT_EQ(r.announced, data.size());
  EXPECT_GE(progress_calls, 2);

  r = Get(server.Url("/missing"));
  EXPECT_EQ(r.outcome, HttpOutcome::BadStatus);
  EXPECT_EQ(r.status_code, 404);

  server.AnnounceSize(false);
  r = Get(server.Url("/a"));
  EXPECT_TRUE(r.ok());
  EXPECT_FALSE(r.announced);
  EXPECT_EQ(body.size(), data.size());
  server.AnnounceSize(true);

  // A connection that ends early is never a success.
  server.CutAfter("/a", 30000);
  r = Get(server.Url("/a"));
  EXPECT_FALSE(r.ok());
  EXPECT_LT(r.received, data.size());
  server.CutAfter("/a", data.size());

  cancel_at = 1;
  EXPECT_EQ(Get(server.Url("/a")).outcome, HttpOutcome::Cancelled);
  cancel_at = UINT64_MAX;

  // Nothing listens at a server that was stopped.
  std::string gone;
  {
    wine_tests::LocalHttpServer stopped;
    gone = stopped.Url("/a");
  }
  EXPECT_EQ(Get(gone).outcome, HttpOutcome::Network);
  // Plain http to another machine is refused before any connection.
  EXPECT_EQ(Get("http://www.corvane.com/update/Update.ini").outcome, HttpOutcome::Refused);
}

}  // namespace
}  // namespace corvane::platform::win32
