#pragma once

#include <string>

#include "grid/CodeChoiceReplace.h"

namespace cw {

// The sales tax replace: the eight combinations of fees (4), direct costs (2)
// and indirect costs (1) to find and to put in their place.
//
// Thread safety: user-interface thread only.
class TSTaxRepF final : public TCodeChoiceReplaceF {
  Q_OBJECT

 public:
  explicit TSTaxRepF(std::string scope, QWidget* parent = nullptr);
};

}  // namespace cw
