#pragma once

#include <QDialog>

#include "templates/TemplateList.h"

class QListWidget;
class QPushButton;

namespace cw {

// The choice of this workstation's default case manager template: the names of
// the template list in `ListBox1`, "&OK" (`SaveBitBtn`) and "&Cancel"
// (`CloseBitBtn`, also Escape). The window only chooses; the client screen
// links what was chosen.
//
// Thread safety: user-interface thread only.
class TMNGRSelF : public QDialog {
  Q_OBJECT

 public:
  explicit TMNGRSelF(QWidget* parent = nullptr);

  // Lists the names of `list`, none selected.
  void SetTemplates(const TemplateList& list);
  // Set when "&OK" closed the window on a selected template; cleared on each show.
  bool Chosen() const { return chosen_; }
  // The row of the selected template, -1 when none is selected.
  int SelectedRow() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Choose();

  QListWidget* list_;
  bool chosen_ = false;
};

}  // namespace cw
