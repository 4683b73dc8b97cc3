#pragma once

#include "lookups/CodeLookU.h"

namespace cw {

// The client type 1 panel: client type codes ("L") for the client's `Client Type 1`.
class TClType1F : public TCodeLookF {
  Q_OBJECT

 public:
  explicit TClType1F(PanelContext context, QWidget* parent = nullptr)
      : TCodeLookF(std::move(context), kClientType1Panel, parent) {}
};

}  // namespace cw
