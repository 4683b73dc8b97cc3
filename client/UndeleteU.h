#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace cw {

// The undelete list: one line per deleted client (UndeleteListLine) in the
// sorted multi-select list `ListBox1`, the number of selected lines in
// `Panel1`, and "&Cancel" and "&OK". The form only chooses; the client screen
// undeletes what was chosen when the form was accepted.
//
// Thread safety: user-interface thread only.
class TUndeleteF : public QDialog {
  Q_OBJECT

 public:
  explicit TUndeleteF(QWidget* parent = nullptr);

  // Fills the list with `lines` (record text).
  void SetLines(const std::vector<std::string>& lines);
  // The selected lines in list order, as record text.
  std::vector<std::string> SelectedLines() const;

  QListWidget* List() const { return list_; }
  QLabel* SelectionPanel() const { return panel_; }

 private:
  void ShowSelectionCount();

  QListWidget* list_;
  QLabel* panel_;
};

}  // namespace cw
