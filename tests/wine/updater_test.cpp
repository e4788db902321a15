// The updater's run on the real file system and WinINet, against a web
// server on 127.0.0.1 that each test starts and stops.
#include <gtest/gtest.h>

#include "core/sha256.h"
#include "platform/win32/win32_http.h"
#include "updater/update_run.h"
#include "wine/local_http_server.h"
#include "wine/wine_test_env.h"

namespace corvane::updater {
namespace {

// Gives the hex SHA-256 of the text's bytes, which the [SHA256] section pairs with each file name.
std::string Digest(std::string_view text) {
  return core::Sha256Hex(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// A folder with version 5.0 of two files; the server offers 5.1 of both.
class WineUpdaterTest : public testing::Test {
 protected:
  // Each test starts from this state: both files at 5.0, the server offering the 5.1 bodies, and
  // Update.ini listing both. A test may replace the served bodies or the list before calling Run.
  void SetUp() override {
    ASSERT_TRUE(server.running());
    files.WriteText(dir / "Corvane.exe", "corvane 5.0");
    files.WriteText(dir / "Helper.dll", "helper 5.0");
    server.Serve("/update/Corvane.exe", main_51);
    server.Serve("/update/Helper.dll", helper_51);
    ListBoth();
  }
  // An empty helper_digest uses the real digest of helper_51. A non-empty one is written in its
  // place.
  void ListBoth(const std::string& helper_digest = "") {
    List("File1=" + server.Url("/update/Corvane.exe") +
             "\r\nFile2=" + server.Url("/update/Helper.dll") + "\r\n",
         "Corvane.exe=" + Digest(main_51) + "\r\nHelper.dll=" +
             (helper_digest.empty() ? Digest(helper_51) : helper_digest) + "\r\n");
  }
  // The [HTTP] section header is appended directly, so http must end with CRLF. digests is the
  // last text in the file.
  void List(const std::string& http, const std::string& digests) {
    files.WriteText(dir / "Update.ini",
                    "[Version]\r\nVer=5.1\r\n[HTTP]\r\n" + http + "[SHA256]\r\n" + digests);
  }
  // A missing file yields "<missing>", so a failed expectation prints a readable value.
  std::string Text(const std::string& name) {
    auto bytes = files.ReadFile(dir / name);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<missing>";
  }
  // Each call builds a fresh Updater, so a second Run rereads Update.ini. The progress hook keeps
  // the latest HttpProgress and counts calls. cancelled reports true once the count reaches
  // cancel_after. With the default INT32_MAX it never does.
  UpdateRunResult Run() {
    Updater updater(files, http, dir.path());
    updater.Load();
    UpdateRunHooks hooks;
    hooks.progress = [this](size_t, const platform::HttpProgress& p) {
      last = p;
      ++progress_calls;
    };
    hooks.cancelled = [this] { return progress_calls >= cancel_after; };
    return updater.Run(hooks);
  }
  // This is the state every failed or cancelled run must leave: both 5.0 contents and no .download
  // files.
  void ExpectOldVersion() {
    EXPECT_EQ(Text("Corvane.exe"), "corvane 5.0");
    EXPECT_EQ(Text("Helper.dll"), "helper 5.0");
    EXPECT_FALSE(files.Exists(dir / "Corvane.exe.download"));
    EXPECT_FALSE(files.Exists(dir / "Helper.dll.download"));
  }

  platform::FileSystem& files = wine_tests::Live().files();
  platform::win32::Win32Http http;
  wine_tests::LocalHttpServer server;
  wine_tests::ScratchDir dir;
  // Big enough for several reads and a few KB of progress.
  const std::string main_51 = "corvane 5.1 " + std::string(200000, 'm');
  const std::string helper_51 = "helper 5.1 " + std::string(50000, 'h');
  platform::HttpProgress last;
  int progress_calls = 0;
  int cancel_after = INT32_MAX;
};

// Each backup keeps the file's stem with the extension .BAK, for example Corvane.exe becomes
// Corvane.BAK.
TEST_F(WineUpdaterTest, UpdateReplacesBothFilesAndKeepsTheirBackups) {
  const auto result = Run();
  ASSERT_TRUE(result.completed) << result.message;
  EXPECT_EQ(Text("Corvane.exe"), main_51);
  EXPECT_EQ(Text("Helper.dll"), helper_51);
  EXPECT_EQ(Text("Corvane.BAK"), "corvane 5.0");
  EXPECT_EQ(Text("Helper.BAK"), "helper 5.0");
  // Helper.dll is downloaded second, so the last progress report carries its size: "helper 5.1 "
  // is 11 bytes, plus 50000, giving 50011.
  EXPECT_EQ(last.announced, helper_51.size());
  EXPECT_EQ(server.requests(),
            (std::vector<std::string>{"/update/Corvane.exe", "/update/Helper.dll"}));

  // A second run keeps the files as they were before it.
  const std::string main_52 = "corvane 5.2";
  server.Serve("/update/Corvane.exe", main_52);
  // Only Corvane.exe is listed this time. Its backup is written over the earlier Corvane.BAK,
  // which therefore holds 5.1.
  List("File1=" + server.Url("/update/Corvane.exe") + "\r\n", "Corvane.exe=" + Digest(main_52));
  ASSERT_TRUE(Run().completed);
  EXPECT_EQ(Text("Corvane.BAK"), main_51);
  EXPECT_EQ(Text("Corvane.exe"), main_52);
}

TEST_F(WineUpdaterTest, TamperedFileIsRefusedAndTheOldOnesStay) {
  // The served body no longer matches the digest in Update.ini, so verification must reject
  // Helper.dll.
  server.Serve("/update/Helper.dll", "helper 5.1 with something added " + std::string(50000, 'h'));
  const auto result = Run();
  EXPECT_FALSE(result.completed);
  EXPECT_NE(result.message.find("\"Helper.dll\" is not the file the vendor published"),
            std::string::npos)
      << result.message;
  ExpectOldVersion();
}

TEST_F(WineUpdaterTest, CutTransferRollsBackEveryFile) {
  // The second file breaks off: the first, already installed, goes back too.
  server.CutAfter("/update/Helper.dll", 20000);
  const auto result = Run();
  EXPECT_FALSE(result.completed);
  EXPECT_NE(result.message.find("Helper.dll"), std::string::npos) << result.message;
  EXPECT_NE(result.message.find("put back"), std::string::npos) << result.message;
  ExpectOldVersion();
  EXPECT_FALSE(files.Exists(dir / "Corvane.BAK"));  // restored from it
}

TEST_F(WineUpdaterTest, ServerWithoutSizeCountsAndVerifies) {
  // With no announced size, last.announced must stay empty. received counts the bytes that
  // actually came, and the digest check still passes.
  server.AnnounceSize(false);
  const auto result = Run();
  ASSERT_TRUE(result.completed) << result.message;
  EXPECT_FALSE(last.announced);
  EXPECT_EQ(last.received, helper_51.size());
  EXPECT_EQ(Text("Helper.dll"), helper_51);
}

TEST_F(WineUpdaterTest, CancelPutsEverythingBack) {
  // cancelled returns true from the third progress report on.
  cancel_after = 3;
  const auto result = Run();
  EXPECT_TRUE(result.cancelled);
  ExpectOldVersion();
}

TEST_F(WineUpdaterTest, ParentFolderNameIsRefusedBeforeAnyRequest) {
  // The name would place the file outside the folder. It must be refused before any download,
  // which is why the server's request log stays empty.
  List("File1=" + server.Url("/update/..\\Corvane.exe") + "\r\n",
       "..\\Corvane.exe=" + Digest(main_51) + "\r\n");
  const auto result = Run();
  EXPECT_FALSE(result.completed);
  EXPECT_NE(result.message.find("Refused to download \"..\\Corvane.exe\""), std::string::npos)
      << result.message;
  EXPECT_TRUE(server.requests().empty());
  ExpectOldVersion();
}

}  // namespace
}  // namespace corvane::updater
