#pragma once

#include "platform/win32/win.h"

#include <functional>
#include <string>

#include "platform/file_system.h"
#include "platform/http.h"
#include "platform/processes.h"
#include "ui/control.h"
#include "ui/label.h"
#include "ui/list_view.h"
#include "updater/update_run.h"

namespace corvane::updater {

// A system push button that reports its clicks.
class PushButton : public ui::Control {
 public:
  bool Create(HWND parent, const RECT& design, std::wstring_view caption,
              std::function<void()> on_click);
  void Click() {
    if (enabled() && on_click_) on_click_();
  }

 protected:
  bool OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

 private:
  std::function<void()> on_click_;
};

// A system progress bar.
class ProgressBar : public ui::Control {
 public:
  bool Create(HWND parent, const RECT& design);
  void SetMax(uint64_t max);
  void SetPosition(uint64_t position);
  int max() const;
  int position() const;
};

// The updater's one window: the files of Update.ini with their download
// counts, the whole run's progress, Update and Close. The run starts when the
// window is first activated.
class TCorvaneUpdateForm : public ui::Window {
 public:
  static constexpr UINT kTerminateMessage = 1500;
  static constexpr int kClientWidth = 426;
  static constexpr int kClientHeight = 246;

  TCorvaneUpdateForm(platform::FileSystem& files, platform::Http& http,
                     platform::Processes& processes, std::string folder);
  ~TCorvaneUpdateForm() override { Destroy(); }

  // Creates the window centred on the screen and fills the list (FormShow).
  bool Create();
  void btn_UpdateClick();
  void Btn_CancelClick();

  ui::ListView FileListView;
  ProgressBar PB_Whole;
  PushButton btn_Update;
  PushButton Btn_Cancel;

  bool running() const { return running_; }
  const UpdateRunResult& last_result() const { return result_; }
  const std::vector<UpdateRow>& rows() { return updater_.rows(); }
  // Called once the window is gone (the program then ends); the default
  // posts the quit message.
  std::function<void()> on_end = [] { PostQuitMessage(0); };

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void FormShow();
  void StartRun();
  void FormClose();
  void ShowProgress(size_t row, const platform::HttpProgress& progress);
  void End(bool start_first_file);

  platform::Processes& processes_;
  Updater updater_;
  ui::Window picture_;
  ui::Label percent_;
  UpdateRunResult result_;
  bool activated_ = false;
  bool running_ = false;
  bool cancel_ = false;
  bool close_pending_ = false;
};

}  // namespace corvane::updater
