#pragma once

#include <functional>

#include "ui/checked_results_list.h"
#include "ui/counted_tree.h"

namespace corvane::junk {

// The junk file remover's drive tree: the kit's check-box tree, which also
// tells its owner about a double-click on a node (to list its subfolders).
class DriveTreeView : public ui::CountedTree {
 public:
  std::function<void(HTREEITEM item)> on_double_click;

 protected:
  bool OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
};

// The results list: the kit's checked list, asked first whether it may sort
// (it may not while the search still adds rows).
class FoundFilesListView : public ui::CheckedResultsList {
 public:
  std::function<bool()> may_sort;

 protected:
  bool OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
};

}  // namespace corvane::junk
