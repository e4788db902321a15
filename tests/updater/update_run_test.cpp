/*
 * Tests the updater on a simulated drive C:, which is mounted on a scratch folder, and on a
 * simulated HTTP server that serves files from the scratch web folder. The fixture writes version
 * 5.0 files, serves 5.1 and writes an Update.ini that lists the file URLs under [HTTP] and their
 * SHA-256 digests under [SHA256]. Run builds a new Updater, loads the list and runs it with hooks.
 * The hooks record the rows started and the last progress report, and can ask the run to cancel.
 * Tests compare the folder's contents with the expected replacements and .BAK backups. Every
 * failure, a cancel or a bad list must leave version 5.0 whole.
 */
#include "updater/update_run.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/sha256.h"
#include "platform/sim/scratch_dir.h"
#include "platform/sim/sim_file_system.h"
#include "platform/sim/sim_http.h"

namespace corvane::updater {
namespace {

// This gives the hex SHA-256 of the text's bytes. Tests use it for the right digests and, on other
// text, for digests that must not match.
std::string Digest(std::string_view text) {
  return core::Sha256Hex(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// The updater's folder C:\Corvane holding version 5.0 of two programs, and a
// server offering 5.1 of both.
class UpdateRunTest : public testing::Test {
 protected:
  UpdateRunTest() {
    std::filesystem::create_directories(scratch.path() / "web" / "update");
    std::filesystem::create_directories(scratch.path() / "C" / "Corvane");
    files.MountDrive('C', scratch.path() / "C");
    files.WriteText("C:\\Corvane\\Corvane.exe", "corvane 5.0");
    files.WriteText("C:\\Corvane\\Helper.dll", "helper 5.0");
    Serve("Corvane.exe", kNewMain);
    Serve("Helper.dll", kNewHelper);
    // An 8-byte chunk size splits each download into several progress reports. The 38-byte new
    // main file takes five chunks and the 31-byte helper takes four.
    http.SetChunkSize(8);
    hooks.row_started = [this](size_t row) { rows_started.push_back(row); };
    hooks.progress = [this](size_t, const platform::HttpProgress& p) {
      last_progress = p;
      ++progress_calls;
    };
    // The default limit of INT32_MAX never cancels. A test lowers it to cancel once that many
    // progress reports have arrived.
    hooks.cancelled = [this] { return progress_calls >= cancel_after_progress; };
  }
  void Serve(std::string_view name, std::string_view content) {
    std::ofstream(scratch.path() / "web" / "update" / std::string(name), std::ios::binary)
        << content;
  }
  // Update.ini with the two files and the given digests.
  void List(std::string digest_main, std::string digest_helper, std::string extra = "") {
    // Digests are keyed by the file's name, not by its URL, and lines end in CRLF.
    files.WriteText("C:\\Corvane\\Update.ini",
                    "[Version]\r\nVer=5.1\r\n[HTTP]\r\n"
                    "File1=http://127.0.0.1:8080/update/Corvane.exe\r\n"
                    "File2=http://127.0.0.1:8080/update/Helper.dll\r\n" +
                        extra + "[SHA256]\r\nCorvane.exe=" + digest_main +
                        "\r\nHelper.dll=" + digest_helper + "\r\n");
  }
  void ListGood() { List(Digest(kNewMain), Digest(kNewHelper)); }
  std::string Text(std::string_view path) {
    auto bytes = files.ReadFile(path);
    // A missing file gives a readable "<missing>" in a failed comparison instead of an empty
    // string.
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<missing>";
  }
  UpdateRunResult Run() {
    // A new Updater on each call rereads Update.ini. The rows are copied out before the updater
    // goes away.
    Updater updater(files, http, "C:\\Corvane");
    updater.Load();
    auto result = updater.Run(hooks);
    rows = updater.rows();
    return result;
  }
  // What the folder holds, every file but Update.ini.
  std::string Folder() {
    std::string out;
    // Update.ini is left out because tests rewrite it. The expected strings list names in the
    // order the listing gives them.
    for (const auto& e : files.List("C:\\Corvane"))
      if (e.name != "Update.ini") out += e.name + "=" + Text("C:\\Corvane\\" + e.name) + ";";
    return out;
  }

  static constexpr const char* kNewMain = "corvane 5.1, a somewhat longer program";
  static constexpr const char* kNewHelper = "helper 5.1 with more code in it";
  platform::sim::ScratchDir scratch{"update-run"};
  platform::sim::SimFileSystem files;
  platform::sim::SimHttp http{scratch.path() / "web"};
  UpdateRunHooks hooks;
  std::vector<size_t> rows_started;
  std::vector<UpdateRow> rows;
  platform::HttpProgress last_progress;
  int progress_calls = 0;
  int cancel_after_progress = INT32_MAX;
  const std::string kOld = "Corvane.BAK=corvane 5.0;Corvane.exe=corvane 5.0;";
};

TEST_F(UpdateRunTest, ReplacesBothFilesAndKeepsTheirBackups) {
  ListGood();
  const auto result = Run();
  EXPECT_TRUE(result.completed) << result.message;
  EXPECT_EQ(Folder(), std::string("Corvane.BAK=corvane 5.0;Corvane.exe=") + kNewMain +
                          ";Helper.BAK=helper 5.0;Helper.dll=" + kNewHelper + ";");
  EXPECT_EQ(rows_started, (std::vector<size_t>{0, 1}));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].file_name, "Corvane.exe");
  // The 38-byte file is under 1024 bytes, so its size shows as 0 KB.
  EXPECT_EQ(rows[0].download_text, "0 KB");
  // The last report comes from the second file, and by default the server announces each file's
  // size.
  EXPECT_EQ(last_progress.announced, std::string(kNewHelper).size());
}

TEST_F(UpdateRunTest, RunningTwiceReplacesTheOlderBackup) {
  ListGood();
  ASSERT_TRUE(Run().completed);
  // The second run backs up the 5.1 file, so the Corvane.BAK from the first run is overwritten.
  Serve("Corvane.exe", "corvane 5.2");
  List(Digest("corvane 5.2"), Digest(kNewHelper));
  ASSERT_TRUE(Run().completed);
  EXPECT_EQ(Text("C:\\Corvane\\Corvane.BAK"), kNewMain);  // the file as it was before this run
  EXPECT_EQ(Text("C:\\Corvane\\Corvane.exe"), "corvane 5.2");
}

TEST_F(UpdateRunTest, NewFileIsAddedWithoutBackupAndRemovedOnRollBack) {
  // With Helper.dll absent, the update adds it and makes no Helper.BAK.
  files.DeleteFile("C:\\Corvane\\Helper.dll");
  ListGood();
  ASSERT_TRUE(Run().completed);
  EXPECT_FALSE(files.Exists("C:\\Corvane\\Helper.BAK"));
  EXPECT_EQ(Text("C:\\Corvane\\Helper.dll"), kNewHelper);

  // Again from 5.0 with the first file added new and the second one failing.
  files.DeleteFile("C:\\Corvane\\Corvane.exe");
  files.DeleteFile("C:\\Corvane\\Corvane.BAK");
  files.WriteText("C:\\Corvane\\Helper.dll", "helper 5.0");
  files.DeleteFile("C:\\Corvane\\Helper.BAK");
  // Corvane.exe is now added new and Helper.dll fails its digest. Rolling back must both delete
  // the added file and put Helper.dll back.
  List(Digest(kNewMain), Digest("something else"));
  EXPECT_FALSE(Run().completed);
  EXPECT_EQ(Folder(), "Helper.dll=helper 5.0;");
}

// Whatever stops the run, the folder holds the old version whole: no file of
// this run stays replaced, no download or half file is left.
TEST_F(UpdateRunTest, EveryFailureRollsBackTheWholeRun) {
  struct Case {
    const char* label;
    std::function<void()> arrange;
    const char* says;  // in the message, beside the file's name
    const char* file;
  };
  const Case cases[] = {
      {"tampered second file",
       [&] {
         Serve("Helper.dll", "helper 5.1 with a virus in it");
         ListGood();
       },
       "does not match", "Helper.dll"},
      {"cut transfer",
       [&] {
         ListGood();
         // The transfer stops after 20 bytes, inside the 38-byte first file, so Corvane.exe is
         // named.
         http.CutAfter(20);
       },
       "could not be downloaded", "Corvane.exe"},
      {"missing on the server",
       [&] {
         // Only the second file is missing, so the first has already been replaced when the 404
         // comes.
         std::filesystem::remove(scratch.path() / "web" / "update" / "Helper.dll");
         ListGood();
       },
       "status 404", "Helper.dll"},
      {"server down",
       [&] {
         ListGood();
         http.SetDown();
       },
       "could not be reached", "Corvane.exe"},
      {"backup cannot be made",
       [&] {
         ListGood();
         // A locked Helper.dll cannot be moved to its backup, and the message names Helper.BAK.
         files.LockFile("C:\\Corvane\\Helper.dll");
       },
       kBackupFailedMessage, "Helper.BAK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The cases share one fixture, so the files, the served content and the server faults are
    // reset before each case.
    files.DeleteFile("C:\\Corvane\\Corvane.BAK");
    files.WriteText("C:\\Corvane\\Corvane.exe", "corvane 5.0");
    files.WriteText("C:\\Corvane\\Helper.dll", "helper 5.0");
    Serve("Corvane.exe", kNewMain);
    Serve("Helper.dll", kNewHelper);
    http.CutAfter(std::nullopt);
    http.SetDown(false);
    c.arrange();
    const auto result = Run();
    // Unlocking before the checks lets Folder read Helper.dll and gives the next case an unlocked
    // file.
    files.LockFile("C:\\Corvane\\Helper.dll", false);
    EXPECT_FALSE(result.completed);
    // A failure is never reported as a cancel.
    EXPECT_FALSE(result.cancelled);
    EXPECT_NE(result.message.find(c.says), std::string::npos) << result.message;
    EXPECT_NE(result.message.find(c.file), std::string::npos) << result.message;
    EXPECT_EQ(Folder(), "Corvane.exe=corvane 5.0;Helper.dll=helper 5.0;");
  }
}

// A file that cannot be put back is named, never passed over in silence.
TEST_F(UpdateRunTest, RollBackThatFailsIsSaid) {
  Serve("Helper.dll", "tampered");
  ListGood();
  // When row 1 starts, Corvane.exe has been replaced. Locking its backup then makes the rollback
  // after the tampered helper fail. This hook also replaces the one that records started rows.
  hooks.row_started = [this](size_t row) {
    if (row == 1) files.LockFile("C:\\Corvane\\Corvane.BAK");
  };
  auto result = Run();
  files.LockFile("C:\\Corvane\\Corvane.BAK", false);
  EXPECT_NE(result.message.find("\"Corvane.exe\" could not be put back from Corvane.BAK"),
            std::string::npos)
      << result.message;
  // Once a file could not be put back, the message must not claim that every file was restored.
  EXPECT_EQ(result.message.find("Every file"), std::string::npos);

  // The same when the user cancelled.
  files.WriteText("C:\\Corvane\\Corvane.exe", "corvane 5.0");
  files.DeleteFile("C:\\Corvane\\Corvane.BAK");
  Serve("Helper.dll", kNewHelper);
  ListGood();
  // The download goes to Helper.dll.download, so this cancels during the second file. The
  // row_started hook from above is still set and locks the new Corvane.BAK again.
  hooks.cancelled = [this] { return files.Exists("C:\\Corvane\\Helper.dll.download"); };
  result = Run();
  files.LockFile("C:\\Corvane\\Corvane.BAK", false);
  EXPECT_TRUE(result.cancelled);
  EXPECT_NE(result.message.find("could not be put back"), std::string::npos) << result.message;
}

TEST_F(UpdateRunTest, ServerWithoutSizeStillCountsAndVerifies) {
  // With no announced size, progress still counts the bytes received, and the digest still
  // decides.
  http.AnnounceSize(false);
  ListGood();
  EXPECT_TRUE(Run().completed);
  EXPECT_FALSE(last_progress.announced);
  EXPECT_EQ(last_progress.received, std::string(kNewHelper).size());
  EXPECT_EQ(Text("C:\\Corvane\\Helper.dll"), kNewHelper);
}

TEST_F(UpdateRunTest, CancelStopsQuietlyAndPutsEverythingBack) {
  ListGood();
  // The first file's five 8-byte chunks come before the eighth report.
  cancel_after_progress = 8;  // inside the second file
  const auto result = Run();
  EXPECT_FALSE(result.completed);
  EXPECT_TRUE(result.cancelled);
  // A cancel leaves the message empty, unlike a failure.
  EXPECT_EQ(result.message, "");
  EXPECT_EQ(Folder(), "Corvane.exe=corvane 5.0;Helper.dll=helper 5.0;");
}

// The list is checked before anything is fetched or moved.
TEST_F(UpdateRunTest, BadListsAreRefusedBeforeAnyDownload) {
  struct Case {
    const char* label;
    std::string ini;
    const char* says;
  };
  const std::string good = Digest(kNewMain);
  // Each list must be refused before any request. The cases are a name with ..\, a drive path, a
  // URL ending in a slash, a file with no digest, two files whose backups would both be
  // Corvane.BAK, and an empty [HTTP] section.
  const Case cases[] = {
      {"parent folder",
       "[HTTP]\nA=http://127.0.0.1/update/..\\Corvane.exe\n[SHA256]\n..\\Corvane.exe=" + good,
       "Refused to download \"..\\Corvane.exe\""},
      {"drive", "[HTTP]\nA=http://127.0.0.1/C:\\Windows\\x.exe\n", "Refused"},
      {"empty name", "[HTTP]\nA=http://127.0.0.1/update/\n", "Refused"},
      {"no digest", "[HTTP]\nA=http://127.0.0.1/update/Corvane.exe\n",
       "\"Corvane.exe\" has no SHA-256 digest"},
      {"same backup name",
       "[HTTP]\nA=http://127.0.0.1/update/Corvane.exe\nB=http://127.0.0.1/update/Corvane.dll\n"
       "[SHA256]\nCorvane.exe=" +
           good + "\nCorvane.dll=" + good,
       "\"Corvane.BAK\""},
      {"nothing listed", "[Version]\nVer=5.1\n", "lists no files"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    files.WriteText("C:\\Corvane\\Update.ini", c.ini);
    // An unchanged request count proves nothing was fetched.
    const size_t asked = http.requests().size();
    const auto result = Run();
    EXPECT_FALSE(result.completed);
    EXPECT_NE(result.message.find(c.says), std::string::npos) << result.message;
    EXPECT_EQ(http.requests().size(), asked);
    EXPECT_EQ(Folder(), "Corvane.exe=corvane 5.0;Helper.dll=helper 5.0;");
  }
  // The drive case must not have written outside the updater's folder.
  EXPECT_FALSE(files.Exists("C:\\Windows\\x.exe"));
}

TEST(UpdateNamesTest, BackupNamesAndKbText) {
  // Only the last extension is replaced, and a name with no extension gets .BAK appended.
  EXPECT_EQ(BackupName("Corvane.exe"), "Corvane.BAK");
  EXPECT_EQ(BackupName("a.b.dll"), "a.b.BAK");
  EXPECT_EQ(BackupName("readme"), "readme.BAK");
  EXPECT_EQ(KbText(0), "0 KB");
  // KB text rounds down: 1023 gives 0, and 3048 / 1024 ≈ 2.98 gives 2.
  EXPECT_EQ(KbText(1023), "0 KB");
  EXPECT_EQ(KbText(2048 + 1000), "2 KB");
}

}  // namespace
}  // namespace corvane::updater
