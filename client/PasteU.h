#pragma once

#include <QDialog>
#include <array>

#include "client/ClipAddress.h"

class QCheckBox;
class QLabel;

namespace cw {

// The paste choices: which parts of the address clip go into the shown client.
// Each part has a check box `CheckBox1` to `CheckBox8`, all checked at first,
// beside a label showing the value it would paste. The screen makes the form
// once and reuses it, so the check marks stay as the user left them from one
// paste to the next. `BitBtnSave` confirms, `CloseBitBtn` cancels, `HelpBitBtn`
// explains.
//
// Thread safety: user-interface thread only.
class TPasteF : public QDialog {
  Q_OBJECT

 public:
  // The parts, in the order of their check boxes. The client name is the first
  // and the last name together.
  enum class Part {
    kClientName,
    kAdditionalName,
    kAddressLine1,
    kAddressLine2,
    kCity,
    kStateZipCountry,
    kPhone1,
    kPhone2,
  };
  static constexpr int kParts = 8;

  explicit TPasteF(QWidget* parent = nullptr);

  // Shows `clip` beside the check boxes and waits for the user: true when the
  // choice was confirmed with OK, false for Cancel or a closed window.
  bool Choose(const TClipAddress& clip);
  bool Chosen(Part part) const;

 private:
  void ShowHelp();

  std::array<QCheckBox*, kParts> boxes_{};
  std::array<QLabel*, kParts> labels_{};
};

}  // namespace cw
