#include "ui/layout_table.h"

#include "ui/image_view.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "ui/picture_button.h"
#include "ui/picture_resource.h"

namespace corvane::ui {
namespace {

template <typename T>
T* As(const ControlRow& row) {
  return dynamic_cast<T*>(&row.control);
}

bool BuildOne(HWND parent, const ControlRow& row) {
  switch (row.kind) {
    case ControlKind::kPanel: {
      auto* panel = As<Panel>(row);
      if (!panel || !panel->Create(parent, row.rect, row.color, row.visible)) return false;
      if (!row.content.empty()) panel->SetPicture(JpegPicture(row.content));
      return true;
    }
    case ControlKind::kLabel:
    case ControlKind::kLink: {
      auto* label = As<Label>(row);
      if (!label ||
          !label->Create(parent, row.rect, row.content, row.font, row.color, row.format)) {
        return false;
      }
      if (row.on_click) label->SetOnClick(row.on_click, row.kind == ControlKind::kLink);
      if (!row.visible) label->Show(false);
      return true;
    }
    case ControlKind::kPicture: {
      auto* picture = As<ImageView>(row);
      if (!picture || !picture->Create(parent, row.rect, row.visible)) return false;
      if (!row.content.empty()) LoadJpegResource(*picture, row.content);
      if (row.on_click) picture->SetOnClick(row.on_click);
      return true;
    }
    case ControlKind::kPictureButton: {
      auto* button = As<PictureButton>(row);
      return button &&
             button->Create(parent, row.rect, std::wstring(row.content), row.on_click, row.visible);
    }
  }
  return false;
}

}  // namespace

bool BuildControls(HWND parent, std::span<const ControlRow> rows) {
  for (const ControlRow& row : rows) {
    if (!BuildOne(parent, row)) return false;
    if (!row.name.empty()) row.control.set_name(row.name);
    if (row.drags_window) row.control.set_drags_window(true);
  }
  return true;
}

}  // namespace corvane::ui
