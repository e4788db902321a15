// Browser Repair and Error Fix in the main window, on Wine's real registry.
#include <string>
#include <vector>

#include "app/program_files.h"
#include "gui_fixture.h"
#include "main/main_form.h"
#include "main/tool_table.h"
#include "ui/message_box.h"
#include "utilities/gui/browser_repair_form.h"
#include "utilities/gui/error_fix_form.h"

namespace corvane::gui_test {
namespace {

using app::Navigation;
using core::RawValue;
using core::RootKey;

// Internet Explorer's typed URL key; the test plants a value here for Browser Repair's row 11 to
// clear.
constexpr const char* kTyped = "Software\\Microsoft\\Internet Explorer\\TypedUrls";
// Scratch key under HKEY_CURRENT_USER named in the planted error lists; TearDown deletes its whole
// tree.
constexpr const char* kFixKey = "Software\\CorvaneGuiErrorFix";

class FixFormsTest : public GuiTest {
 protected:
  void SetUp() override {
    // With `answer` set to kPressEnter, a question is shown for real, Enter is pressed in it, and
    // the chosen button is both recorded in `answers` and returned. Otherwise questions get
    // `answer` and every other box gets OK.
    ui::SetMessageHook([this](std::wstring_view text, std::wstring_view title, UINT type) {
      messages.emplace_back(text);
      if ((type & MB_YESNO) && answer == kPressEnter) {
        answers.push_back(AnswerWithEnter(form.hwnd(), text, title, type));
        return answers.back();
      }
      return (type & MB_YESNO) ? answer : IDOK;
    });
    // Records whether the repair backup folder existed and what errorlist.txt held, so TearDown
    // can put back the earlier state.
    repair_backup = app::BesideProgram(live.system(), changes::kRepairBackupFolder);
    had_repair_backup = live.files().Exists(repair_backup);
    error_list = app::BesideProgram(live.system(), "errorlist.txt");
    old_error_list = live.files().ReadFile(error_list);
    ASSERT_TRUE(OpenMainWindow(form));
  }
  void TearDown() override {
    // Returns to Home before the message hook is removed, so anything shown as the page changes
    // still goes to the hook.
    form.PageButtonClick(Navigation::kHome);
    ui::SetMessageHook(nullptr);
    if (!had_repair_backup) live.files().DeleteTree(repair_backup);
    // The list is rewritten with its old bytes, or deleted if there was none before the test.
    if (old_error_list)
      live.files().WriteFile(error_list, *old_error_list);
    else
      live.files().DeleteFile(error_list);
    live.registry().DeleteKeyTree(RootKey::CurrentUser, kFixKey);
  }

  // Shows the Advanced page, clicks the named tool button, and returns that tool's window. It
  // returns null if no tool has that button or if the window is of another type.
  template <typename Form>
  Form* Open(const wchar_t* button) {
    form.PageButtonClick(Navigation::kAdvanced);
    ClickOn(Find(form.hwnd(), button)->hwnd());
    Pump();
    for (size_t t = 0; t < app::Tools().size(); ++t)
      if (std::wstring(app::Tools()[t].button) == button)
        return dynamic_cast<Form*>(form.tool_window(static_cast<int>(t)));
    return nullptr;
  }
  // True when any entry in the repair backup folder starts with `prefix`; rfind(prefix, 0) == 0 is
  // a starts-with test.
  bool BackupWritten(std::string_view prefix) {
    bool found = false;
    live.files().ForEachEntry(repair_backup, [&](const platform::DirEntry& e) {
      if (e.name.rfind(prefix, 0) == 0) found = true;
      return true;
    });
    return found;
  }

  // A question is shown for real and Enter pressed in it.
  static constexpr int kPressEnter = -1;

  app::TCorvaneMainForm form{ctx};
  std::vector<std::wstring> messages;
  std::vector<int> answers;
  // Defaults to Yes, so questions go ahead unless a test sets otherwise.
  int answer = IDYES;
  std::string repair_backup, error_list;
  bool had_repair_backup = false;
  std::optional<std::vector<uint8_t>> old_error_list;
};

TEST_F(FixFormsTest, BrowserRepairOpensFromTheUtilitiesPageAndClearsTypedUrls) {
  auto typed = live.registry().OpenWrite(RootKey::CurrentUser, kTyped, true);
  ASSERT_TRUE(typed->Write("url1", RawValue::String("http://corvane-gui-test")).ok());

  auto* window = Open<utilities::TBrowserRepairForm>(L"btnIERestore");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Find(form.hwnd(), L"TBrowserRepairForm"), window);
  auto& model = window->model();
  // Browser Repair lists 13 rows, and every one starts out checked.
  ASSERT_EQ(model.rows().size(), 13u);
  for (const auto& row : model.rows()) EXPECT_TRUE(row.checked);

  // "Select All" is one captioned box: a click on its caption unchecks every
  // row, the next checks them all again.
  EXPECT_EQ(window->cbSelectAll.text(), L"Select All");
  Click(window->cbSelectAll.hwnd());
  EXPECT_FALSE(window->cbSelectAll.checked());
  EXPECT_FALSE(model.AnyChecked());
  Click(window->cbSelectAll.hwnd());
  EXPECT_TRUE(window->cbSelectAll.checked());
  for (const auto& row : model.rows()) EXPECT_TRUE(row.checked);
  // With nothing checked the button only asks for a choice.
  Click(window->cbSelectAll.hwnd());
  EXPECT_FALSE(model.AnyChecked());
  Click(window->DeleteItemBtn.hwnd());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], L"Please select the specific item for this operation!");

  // Only row 11 is checked, so a repair can touch nothing but the typed URLs.
  model.SetChecked(11, true);  // "Delete IE Typed URL History"
  answer = IDNO;
  Click(window->DeleteItemBtn.hwnd());
  // After No, the row shows no status and the planted URL is still there.
  EXPECT_EQ(utilities::BrowserRepairModel::StatusText(model.rows()[11]), "");
  EXPECT_TRUE(live.registry().OpenRead(RootKey::CurrentUser, kTyped)->ValueExists("url1"));

  answer = IDYES;
  Click(window->DeleteItemBtn.hwnd());
  EXPECT_EQ(utilities::BrowserRepairModel::StatusText(model.rows()[11]), "Completed");
  EXPECT_FALSE(live.registry().OpenRead(RootKey::CurrentUser, kTyped)->ValueExists("url1"));
  // The clear first writes a backup whose name starts with BrowserRepair_.
  EXPECT_TRUE(BackupWritten("BrowserRepair_"));
}

TEST_F(FixFormsTest, ErrorFixOpensFromTheUtilitiesPageAndRepairsThePlantedList) {
  // Three planted rows, each on its own line. The first two are the reinstall rows that ask before
  // they can be checked. The third names DisableThing and On, and its text after "##" becomes the
  // memo shown for it.
  const std::string list = std::string("IE 5.x reinstall)HKEY_CURRENT_USER\\") + kFixKey +
                           "||Five#1$1@0##five\r\n" + "IE 6.x reinstall)HKEY_CURRENT_USER\\" +
                           kFixKey + "||Six#1$1@0##six\r\n" + "Planted policy)HKEY_CURRENT_USER\\" +
                           kFixKey + "||DisableThing#$2@0,On#1$1@0##planted\r\n";
  ASSERT_TRUE(
      live.files().WriteFile(error_list, std::vector<uint8_t>(list.begin(), list.end())).ok());
  auto key = live.registry().OpenWrite(RootKey::CurrentUser, kFixKey, true);
  // DisableThing starts at 1; the repair of row 2 should remove it and write On as 1.
  ASSERT_TRUE(key->Write("DisableThing", RawValue::Dword(1)).ok());

  auto* window = Open<utilities::TErrorFixForm>(L"btnErrorUtilities");
  ASSERT_NE(window, nullptr);
  auto& model = window->model();
  // The three planted rows come first, followed by four built-in rows.
  ASSERT_EQ(model.rows().size(), 7u);  // three from the list, four built in
  window->listerrorSelectItem(2);
  EXPECT_EQ(window->memo_text(), L"planted");

  // The reinstall rows ask first; No leaves them unchecked; Select All skips them.
  answer = IDNO;
  // Clicking a reinstall row asks first, and No leaves it unchecked, with one message so far.
  window->listerrorMouseDown(0);
  EXPECT_FALSE(model.rows()[0].checked);
  EXPECT_EQ(messages.size(), 1u);
  // Select All checks rows 2 to 6 but leaves both reinstall rows unchecked.
  ClickOn(window->cbSelectAll.hwnd());
  EXPECT_FALSE(model.rows()[0].checked);
  EXPECT_FALSE(model.rows()[1].checked);
  EXPECT_TRUE(model.rows()[2].checked);
  EXPECT_TRUE(model.rows()[6].checked);

  Click(window->RepairBtn.hwnd());
  ASSERT_EQ(messages.size(), 2u);
  // The success message may have more text after it, so only its start is compared.
  EXPECT_EQ(messages[1].rfind(L"The error(s) has been repaired successfully!", 0), 0u);
  auto after = live.registry().OpenRead(RootKey::CurrentUser, kFixKey);
  EXPECT_FALSE(after->ValueExists("DisableThing"));
  EXPECT_EQ(after->Read("On"), RawValue::Dword(1));
  // Five was never written, because row 0 stayed unchecked.
  EXPECT_FALSE(after->ValueExists("Five"));
  EXPECT_TRUE(BackupWritten("ErrorFix_"));
}

// A question that warns of a loss has No as its default: Enter pressed on
// the real message box keeps what the user has.
TEST_F(FixFormsTest, QuestionsThatWarnOfALossAnswerNoToEnter) {
  auto typed = live.registry().OpenWrite(RootKey::CurrentUser, kTyped, true);
  ASSERT_TRUE(typed->Write("url1", RawValue::String("http://corvane-gui-test")).ok());
  auto* repair = Open<utilities::TBrowserRepairForm>(L"btnIERestore");
  ASSERT_NE(repair, nullptr);
  Click(repair->cbSelectAll.hwnd());     // none
  repair->model().SetChecked(11, true);  // "Delete IE Typed URL History"
  // The next question is shown as a real message box, and Enter answers it.
  answer = kPressEnter;
  Click(repair->DeleteItemBtn.hwnd());
  ASSERT_EQ(answers.size(), 1u);
  // Enter picks the default button, and here that is No, so nothing is deleted.
  EXPECT_EQ(answers[0], IDNO);
  EXPECT_EQ(utilities::BrowserRepairModel::StatusText(repair->model().rows()[11]), "");
  EXPECT_TRUE(live.registry().OpenRead(RootKey::CurrentUser, kTyped)->ValueExists("url1"));

  const std::string list =
      std::string("IE 6.x reinstall)HKEY_CURRENT_USER\\") + kFixKey + "||Six#1$1@0##six\r\n";
  ASSERT_TRUE(
      live.files().WriteFile(error_list, std::vector<uint8_t>(list.begin(), list.end())).ok());
  auto* fix = Open<utilities::TErrorFixForm>(L"btnErrorUtilities");
  ASSERT_NE(fix, nullptr);
  // The reinstall row's question also defaults to No, so Enter leaves the row unchecked.
  fix->listerrorMouseDown(0);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1], IDNO);
  EXPECT_FALSE(fix->model().rows()[0].checked);
  ExpectProgramAnswers(form.hwnd());
}

}  // namespace
}  // namespace corvane::gui_test
