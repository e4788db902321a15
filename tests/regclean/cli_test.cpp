#include "headless/cli_runner.h"
#include "headless/sim_handle.h"

#include <gtest/gtest.h>

#include <sstream>

#include "headless/cli_args.h"
#include "headless/json_writer.h"
#include "regclean/checks/check.h"
#include "regclean/sections.h"
#include "regclean/test_machine.h"

namespace corvane::headless {
namespace {

using core::RootKey;

struct CliRun {
  int code;
  std::string out;
  std::string err;
  int saves = 0;  // how often the machine was saved
};

CliRun RunWith(const std::vector<std::string>& args, regclean::test::TestMachine* tm) {
  std::ostringstream out, err;
  CliIo io{out, err, false};
  int saves = 0;
  auto opener = [&](const std::optional<std::string>&,
                    std::string& error) -> std::unique_ptr<MachineHandle> {
    if (!tm) {
      error = "no machine";
      return nullptr;
    }
    auto handle = std::make_unique<test::SimHandle>(tm->machine());
    handle->saves = &saves;
    return handle;
  };
  const int code = RunCli(args, opener, io);
  return {code, out.str(), err.str(), saves};
}

TEST(CliArgs, ErrorsExitTwoWithAMessage) {
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"frobnicate"},
      {"scan", "--sections"},
      {"scan", "--sections", "0"},
      {"scan", "--sections", "18"},
      {"scan", "--sections", "2,,3"},
      {"scan", "--sections", "2;3"},
      {"scan", "--sections=x"},
      {"scan", "--bogus"},
      {"scan", "extra"},
      {"health", "--sections", "2"},
      {"ignore"},
      {"ignore", "drop"},
      {"ignore", "add", "Application Paths", "HKEY_LOCAL_MACHINE\\x"},
      {"ignore", "remove"},
      {"ignore", "list", "more"},
      {"--machine"},
  };
  for (const auto& args : bad) {
    const CliRun r = RunWith(args, nullptr);
    EXPECT_EQ(r.code, 2) << testing::PrintToString(args);
    EXPECT_NE(r.err.find("corvane-cli: "), std::string::npos) << testing::PrintToString(args);
  }
  // The ignore list is one entry a line: a line break is refused as such,
  // not blamed on the file.
  const CliRun split =
      RunWith({"ignore", "add", "Application Paths", "HKEY_LOCAL_MACHINE\\x\ny", "v"}, nullptr);
  EXPECT_EQ(split.code, 2);
  EXPECT_NE(split.err.find("cannot hold a line break"), std::string::npos) << split.err;

  CliArgs parsed;
  std::string error;
  ASSERT_TRUE(
      ParseCliArgs({"--machine=M", "scan", "--sections", "5,2,5", "--json"}, parsed, error));
  EXPECT_EQ(parsed.machine_dir, "M");
  EXPECT_EQ(*parsed.sections, (std::vector<int>{5, 2}));
  EXPECT_TRUE(parsed.json);
}

TEST(CliArgs, MachineThatCannotBeOpenedExitsTwo) {
  const CliRun r = RunWith({"scan"}, nullptr);
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("no machine"), std::string::npos);
}

TEST(Json, StringEscaping) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"plain", "\"plain\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"\r\n\t\b\f", "\"\\r\\n\\t\\b\\f\""},
      {std::string("\x01\x1f", 2), "\"\\u0001\\u001f\""},
      {std::string("nul\0x", 5), "\"nul\\u0000x\""},
      {"\xE4\xB8\xAD \xF0\x9F\x98\x80", "\"\xE4\xB8\xAD \xF0\x9F\x98\x80\""},
      {"bad \xFF end", "\"bad \xEF\xBF\xBD end\""},
      {"cut \xE4\xB8", "\"cut \xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // an encoded surrogate
      {"/", "\"/\""},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonString(c.in), c.out) << c.in;

  JsonWriter w;
  w.BeginObject().Key("a").BeginArray().Number(int64_t{1}).Number(2.5).EndArray();
  w.Key("b").Null().Key("c").Bool(false).Key("d").BeginArray().EndArray().EndObject();
  EXPECT_EQ(w.text(), "{\"a\":[1,2.5],\"b\":null,\"c\":false,\"d\":[]}");
}

class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    tm.Key(RootKey::LocalMachine,
           "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\gone \"x\".exe")
        .String("", "C:\\Gone\\gone.exe");
  }
  regclean::test::TestMachine tm;
};

TEST_F(Cli, ScanJson) {
  const CliRun r = RunWith({"scan", "--sections", "3,2", "--json"}, &tm);
  EXPECT_EQ(r.code, 0) << r.err;
  const std::string key =
      "HKEY_LOCAL_MACHINE\\\\SOFTWARE\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\App "
      "Paths\\\\gone \\\"x\\\".exe";
  EXPECT_EQ(r.out,
            "{\"sections\":[{\"number\":2,\"caption\":\"Application Paths\",\"built\":true,"
            "\"problems\":[{\"Selected\":1,\"KeyPath\":\"" +
                key +
                "\",\"KeyName\":\"gone \\\"x\\\".exe\",\"ValueName\":\"Path\",\"ValueData\":"
                "\"C:\\\\Gone\\\\gone.exe\",\"AuxText\":\"\",\"RepairAction\":\"\",\"Title\":"
                "\"The Key: " +
                key +
                "\",\"Description\":\"Application does not have executable file \\\"gone "
                "\\\"x\\\".exe\\\" at C:\\\\Gone\\\\gone.exe\"}]},"
                "{\"number\":3,\"caption\":\"Empty Registry Keys\",\"built\":true,"
                "\"problems\":[]}],\"total\":1}\n");
}

TEST_F(Cli, RepairJsonAndIgnoreCommands) {
  CliRun r = RunWith({"repair", "--sections", "2", "--json"}, &tm);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("\"full_backup\":\"C:\\\\Program Files\\\\Corvane\\\\FullBackup\\\\Backup_"),
            std::string::npos);
  EXPECT_NE(r.out.find("\"backup\":\"C:\\\\Program Files\\\\Corvane\\\\RepairBackup\\\\_"),
            std::string::npos);
  EXPECT_NE(r.out.find("\"outcomes\":[{\"Name\":\"HKEY_LOCAL_MACHINE\\\\SOFTWARE"),
            std::string::npos);
  EXPECT_NE(r.out.find("\"Status\":\"Repaired Successfully\"}]"), std::string::npos);
  EXPECT_FALSE(tm.machine().registry.KeyExists(
      RootKey::LocalMachine,
      "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\gone \"x\".exe"));

  r = RunWith({"health"}, &tm);
  EXPECT_NE(r.out.find("Health: 100 (5 of 5 stars)"), std::string::npos) << r.out;

  // The second repair finds nothing; no second full backup is offered.
  r = RunWith({"repair", "--sections", "2", "--json"}, &tm);
  EXPECT_NE(r.out.find("\"full_backup\":null,\"backup\":null,\"outcomes\":[{\"Name\":\"Faults "
                       "Found: 0\",\"Status\":\"\"}]"),
            std::string::npos)
      << r.out;

  r = RunWith({"ignore", "add", "Application Paths", "HKEY_LOCAL_MACHINE\\k", "Path"}, &tm);
  EXPECT_EQ(r.code, 0);
  r = RunWith({"ignore", "add", "No Such Section", "k", "v"}, &tm);
  EXPECT_EQ(r.code, 2);
  r = RunWith({"ignore", "list", "--json"}, &tm);
  EXPECT_EQ(r.out,
            "{\"entries\":[{\"Category\":\"Application Paths\",\"KeyPath\":"
            "\"HKEY_LOCAL_MACHINE\\\\k\",\"ValueName\":\"Path\"}]}\n");
  EXPECT_EQ(RunWith({"ignore", "remove", "2"}, &tm).code, 2);
  EXPECT_EQ(RunWith({"ignore", "remove", "1"}, &tm).code, 0);
  EXPECT_EQ(RunWith({"ignore", "list"}, &tm).out, "The ignore list is empty.\n");
  EXPECT_EQ(RunWith({"ignore", "clear"}, &tm).code, 0);
}

// With no backup nothing is repaired, so nothing is saved, and the
// backup's failure is what the user is told.
TEST_F(Cli, ARepairRefusedForWantOfItsBackupSavesNothing) {
  tm.files().SetDiskFull('C');
  const CliRun r = RunWith({"repair", "--sections", "2"}, &tm);
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("the repair backup could not be written"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("could not be saved"), std::string::npos) << r.err;
  EXPECT_EQ(r.saves, 0);
  EXPECT_TRUE(tm.machine().registry.KeyExists(
      RootKey::LocalMachine,
      "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\gone \"x\".exe"));

  tm.files().SetDiskFull('C', false);
  EXPECT_EQ(RunWith({"repair", "--sections", "2"}, &tm).saves, 1);
}

TEST_F(Cli, ExportRegPrintsTheRegistry) {
  const CliRun r = RunWith({"export-reg"}, &tm);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out.rfind("Windows Registry Editor Version 5.00\n", 0), 0u);
  EXPECT_NE(r.out.find("App Paths\\gone \"x\".exe]\n@=\"C:\\\\Gone\\\\gone.exe\"\n"),
            std::string::npos);
}

}  // namespace
}  // namespace corvane::headless
