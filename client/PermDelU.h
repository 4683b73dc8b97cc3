#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

namespace cw {

class RecordFileLayer;

// The permanent-delete list: one line per deleted client
// (PermanentDeleteListLine) in the sorted multi-select list `ListBox1`, with
// "&Cancel" and "&Permanently Delete Client". Clicking a line chooses its code
// (with several lines selected, the first one's) and enables the delete button,
// which asks before it closes the form accepted.
//
// Thread safety: user-interface thread only.
class TPermDelF : public QDialog {
  Q_OBJECT

 public:
  // The whole command: lists the deleted clients of `data_folder`, lets the user
  // choose one and removes it for good with its deleted matters, each step's
  // failure and the outcome told in a message. The files are opened through
  // `layer` for the length of the command.
  static void Run(RecordFileLayer& layer, const std::string& data_folder, QWidget* parent);

  explicit TPermDelF(QWidget* parent = nullptr);

  // Fills the list with `lines` (record text).
  void SetLines(const std::vector<std::string>& lines);
  // The chosen client code, 7 characters; empty until a line was chosen.
  const std::string& ChosenCode() const { return chosen_code_; }

  QListWidget* List() const { return list_; }
  QPushButton* DeleteButton() const { return delete_button_; }

 private:
  void LineChosen();
  void Confirm();

  QListWidget* list_;
  QPushButton* delete_button_;
  std::string chosen_code_;
};

}  // namespace cw
