#pragma once

#include <string>

#include "grid/CodeChoiceReplace.h"

namespace cw {

// The electronic billing code replace: the eight combinations of Task (4),
// Activity (2) and Expense (1) to find and to put in their place. Shrinks on a
// 96 dpi screen.
//
// Thread safety: user-interface thread only.
class TEBFModF final : public TCodeChoiceReplaceF {
  Q_OBJECT

 public:
  explicit TEBFModF(std::string scope, QWidget* parent = nullptr);
};

}  // namespace cw
