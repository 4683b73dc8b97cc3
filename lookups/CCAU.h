#pragma once

#include "lookups/EmpLookU.h"

class QPushButton;

namespace cw {

// The coordinating attorney panel of the client screen: the employee lookup with
// the labels "Coordinating" / "Attorney" and the "+" button `Button1` for the
// additional coordinating attorneys (disabled until the client screen enables it).
//
// Thread safety: user-interface thread only.
class TEmpLookF1 : public TEmpLookF {
  Q_OBJECT

 public:
  TEmpLookF1(PanelContext context, QWidget* parent = nullptr);

  QPushButton* AddAttorneysButton() const { return button_; }

 private:
  QPushButton* button_;
};

}  // namespace cw
