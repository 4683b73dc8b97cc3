#pragma once

#include "lookups/CodeLookU.h"

namespace cw {

// The client type 2 panel: client type codes ("L") for the client's `Client Type 2`.
class TClType2F : public TCodeLookF {
  Q_OBJECT

 public:
  explicit TClType2F(PanelContext context, QWidget* parent = nullptr)
      : TCodeLookF(std::move(context), kClientType2Panel, parent) {}
};

}  // namespace cw
