#pragma once

#include "platform/MessageBox.h"

namespace cw {

// Shows each box as a modal QMessageBox over the active window, titled with the
// application's display name. Record text is converted from Windows-1252 and each
// "\r" becomes a line break. Closing the box with Escape or the title bar answers
// the set's refusing button. Each box is also written to standard error as one
// line ("Title: error: text"), before it is shown, so that a box nobody sees (a
// session without a screen, a program started unattended) leaves a trace.
//
// REQUIRES: a QApplication exists. Thread safety: user-interface thread only.
class QtMessageBoxService final : public MessageBoxService {
 public:
  MessageAnswer Show(MessageKind kind, const std::string& text, MessageButtons buttons,
                     std::optional<MessagePlacement> placement) override;
};

}  // namespace cw
