#pragma once

#include "lookups/CodeLookU.h"

namespace cw {

// The office code panel: office codes ("O") for the client's `Office Code`.
class TOfficeCodeF : public TCodeLookF {
  Q_OBJECT

 public:
  explicit TOfficeCodeF(PanelContext context, QWidget* parent = nullptr)
      : TCodeLookF(std::move(context), kOfficeCodePanel, parent) {}
};

}  // namespace cw
