#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;

namespace cw {

// The client panel at the top of the client screen: the client code box, the
// first-name box and the client name box. In lookup mode the code and name boxes
// choose a client; in edit mode the name box holds the last name and the
// first-name box is visible.
//
// Thread safety: user-interface thread only.
class TClientLookF : public QFrame {
  Q_OBJECT

 public:
  explicit TClientLookF(QWidget* parent = nullptr);

  QLineEdit* ClientCode() const { return client_code_; }
  QLineEdit* FirstName() const { return first_name_; }
  QLineEdit* ClientName() const { return client_name_; }

  bool InEditMode() const { return edit_mode_; }
  // Shows "First Name" and "Last Name", limits the name box to 40 characters and
  // gives the first-name box its width.
  void EnterEditMode();
  // Back to choosing a client: the name box emptied and unlimited, the first-name
  // box without width, the lookup labels shown.
  void LeaveEditMode();

 private:
  QLineEdit* client_code_;
  QLineEdit* first_name_;
  QLineEdit* client_name_;
  QLabel* code_label_;
  QLabel* name_label_;
  QLabel* first_name_label_;
  bool edit_mode_ = false;
};

}  // namespace cw
