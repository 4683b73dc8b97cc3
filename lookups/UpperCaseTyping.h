#pragma once

#include <QObject>

class QLineEdit;

namespace cw {

// Turns what the user types or pastes into a box into capitals, as codes are
// entered. Text the program puts into the box is shown as it is: a code stored in
// lower case must not be shown, or looked up, as its upper-case twin (which a
// validator on the box would do).
//
// Owned by the box it is made for. Thread safety: user-interface thread only.
class UpperCaseTyping : public QObject {
  Q_OBJECT

 public:
  explicit UpperCaseTyping(QLineEdit* box);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* box_;
};

}  // namespace cw
