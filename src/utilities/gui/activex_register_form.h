#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/gui/app_context.h"
#include "app/gui/tool_window.h"
#include "ui/control.h"
#include "ui/gauge.h"
#include "ui/label.h"
#include "ui/list_view.h"
#include "ui/panel.h"
#include "ui/picture_button.h"
#include "utilities/activex_register.h"

namespace corvane::utilities {

// Register ActiveX: every .ocx and .dll of the system folder registered
// again, one after another, each row telling how its registration went.
class TFormRegDll : public app::ToolWindow {
 public:
  explicit TFormRegDll(app::AppContext& ctx);
  ~TFormRegDll() override;

  bool CreateIn(HWND host) override;
  void RequestStop() override { running_ = false; }

  void FormCreate();
  // Lists another folder's files instead of the system folder's (tests).
  void ListFolder(std::string_view folder);
  void ReRegisterBtnClick();
  void StopBtnClick() { running_ = false; }

  const std::vector<RegisterRow>& rows() const { return rows_; }
  // The registration tool (tests put a stand-in here); regsvr32 of the
  // system folder by default.
  void set_registration_tool(std::string tool) { options_.tool = std::move(tool); }
  void set_time_limit_ms(uint32_t ms) { options_.time_limit_ms = ms; }

  class Memo : public ui::Control {
   public:
    bool Create(HWND parent, const RECT& design, std::wstring_view text);
  };

  Memo MemoTxt;
  ui::ListView lvActivexDLL;
  ui::Label LabelMsg;
  ui::Panel ReRegisterPanel;
  ui::Gauge ReRegisterGauge;
  ui::PictureButton ReRegisterBtn, StopBtn;

 protected:
  bool PaintsItself() const override { return true; }
  void Paint(HDC dc, const RECT& client) override;

 private:
  app::AppContext& ctx_;
  std::vector<RegisterRow> rows_;
  RegisterOptions options_;
  bool running_ = false;  // cleared by Stop
};

std::unique_ptr<app::ToolWindow> MakeRegisterActiveXForm(app::AppContext& ctx);

}  // namespace corvane::utilities
