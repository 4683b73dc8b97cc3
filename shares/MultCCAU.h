#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/RecordFileService.h"
#include "shares/AttorneyShareGrid.h"

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QTableWidget;

namespace cw {

class RecordFileLayer;
class ShareCellDelegate;

// The form that edits a client's additional coordinating attorneys: the grid
// `StringGridCCA` of an employee code and a percent share per row (row 1 the
// primary coordinating attorney, which only the client screen changes), the
// employee picker `ComboBoxEmp` laid over the code cell of the current row, the
// total `EditTotalPercent` and the buttons Save, Cancel, Delete, Clear and
// "Distribute Percentages Equally".
//
// The rules live in shares/AttorneyShareGrid.h and shares/ShareCellRules.h; the
// form shows the cells, keeps the current cell and applies a rule when the user
// leaves a cell, the picker or the grid. A save only hands the record text back
// (saved()); Run writes it.
//
// Thread safety: user-interface thread only.
class TMultCCAF : public QDialog {
  Q_OBJECT

 public:
  // One press of the "+" button of the coordinating-attorney panel: finds the
  // client's list in the data folder, shows the form modally over `parent` and
  // writes what it saved. `primary_code` is the coordinating-attorney code box's
  // text, `client_code` the shown client's. Every refusal and failure is shown;
  // the form does not open then (a first press makes the missing list file).
  // Requires: `layer` has no file open as the list file's number.
  static void Run(RecordFileLayer& layer, const std::string& data_folder,
                  std::string_view primary_code, std::string_view client_code, QWidget* parent,
                  RecordFileService& record_files);

  // The form for `client_code` whose primary is `primary_code`, over the 90 entry
  // bytes of its stored record (`stored_entries`, empty when it has none);
  // `primary_changed`: the stored list names another primary. The current cell is
  // the share of row 1, the picker hidden and without employees until
  // LoadEmployees.
  TMultCCAF(std::string_view primary_code, std::string_view client_code, std::string stored_entries,
            bool primary_changed, QWidget* parent = nullptr);
  ~TMultCCAF() override;

  // Fills the picker with the blank entry and every employee code of the employee
  // file (standard file 3 of `layer`'s standard-file folder). On failure the
  // message is shown and the picker offers the blank entry only.
  void LoadEmployees(RecordFileLayer& layer);

  // What Save handed back; absent until the form was saved.
  const std::optional<SavedShareList>& saved() const { return saved_; }

 public slots:
  // Cancel, Escape: closes without saving unless the WARNING question keeps the
  // form open.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildGrid();
  void BuildButtons();
  // Writes row `row`'s cells from grid_, shares right-aligned.
  void ShowRow(int row);
  void ShowAllRows();
  // The total, and Save once a share of row 2 or later holds text (it stays
  // enabled: a cleared list must still be savable).
  void ShowTotal();

  // The grid asks before the current cell moves from `from` to `to`: the rules of
  // leaving a cell. A share accepted on the way is kept for Moved.
  bool MayMove(const QModelIndex& from, const QModelIndex& to);
  // The current cell moved: the accepted share is written back normalised and the
  // picker follows the new row.
  void Moved(const QModelIndex& to);
  // Makes (row, column) current through the rules; false when they refused.
  bool MoveTo(int row, int column);
  // Moves the current cell without the rules, as the form itself does.
  void MoveQuietly(int row, int column);

  // Lays the picker over the code cell of `row` with the row's code.
  void PlacePicker(int row);
  void SetPickerText(const std::string& code);
  // Writes the picker's text into the code cell of its row; a blank one removes
  // the row's attorney and moves one row down.
  void LeavePicker();
  // Tab in the picker: its row's share becomes current.
  void PickerTabbed();
  // A list entry chosen in the picker.
  void PickerActivated();
  // Keys typed on a code cell of the grid itself.
  bool TypedOnCodeCell(QKeyEvent* key);
  void FocusChanged(QWidget* old, QWidget* now);
  bool InGrid(const QWidget* widget) const;
  bool InPicker(const QWidget* widget) const;

  void Save();
  void Clear();
  void DistributeEqually();

  std::string primary_code_;
  std::string client_code_;
  std::string stored_entries_;
  bool primary_changed_;
  AttorneyShareGrid grid_;
  std::vector<std::string> employee_codes_;
  std::optional<SavedShareList> saved_;
  // Set while the form moves the current cell itself: no rule applies then.
  bool suppress_ = true;
  bool showing_cells_ = false;
  // The row the picker lies over; 0 while it is hidden.
  int picker_row_ = 0;
  // A share accepted while leaving its cell, written back once the cell is left.
  std::optional<std::pair<int, std::string>> accepted_share_;
  QMetaObject::Connection focus_watch_;

  QTableWidget* table_;
  ShareCellDelegate* delegate_;
  QComboBox* picker_;
  QLineEdit* total_;
  QPushButton* save_;
  QPushButton* delete_row_;
};

}  // namespace cw
