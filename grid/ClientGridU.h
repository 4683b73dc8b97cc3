#pragma once

#include <QDialog>
#include <array>
#include <string>
#include <vector>

#include "app/StartupValues.h"
#include "data/Table.h"
#include "grid/GridSelection.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;

namespace cw {

class ClientGridView;
class ReplaceLog;
class TDM;
class TDM2;
class TableModel;
class UpperCaseTyping;

// What the grid view works with; everything outlives it.
struct ClientGridContext {
  TDM& dm;
  TDM2& dm2;
  const StartupValues& values;
  // Lines of the completed replaces of this program run.
  ReplaceLog& replace_log;
  // The client the grid opens on and the one OK chose: the client screen's
  // code box hands it in and takes it back.
  std::string& remembered_code;
};

// The grid view: every client as a row of a grid over a client table of its own,
// sorted by code or name, positioned by typing, searched with criteria, several
// rows selected and walked with the red arrows; it closes with one client chosen
// (OK), with the selected clients for the client screen to scan (Save to Scan),
// or with nothing chosen (Finished).
//
// The client table `Client1_` stays open after the grid view closes, so that
// the client screen can read the selection through it; the client screen closes it.
//
// Thread safety: user-interface thread only.
class TClientGridF : public QDialog {
  Q_OBJECT

 public:
  static QString Caption() { return "Casewright Client Grid View"; }

  explicit TClientGridF(ClientGridContext context, QWidget* parent = nullptr);
  ~TClientGridF() override;

  // Whether the user closed it with Save to Scan.
  bool ScanRequested() const { return scan_requested_; }
  // The client codes of the selected rows, in the order they were selected.
  // Throws DataError when a selected client can no longer be read.
  std::vector<std::string> SelectedClientCodes();
  // The grid's font, width and place over the client screen.
  void Place(double font_points, int width, int left, int top);

  Table Client1_;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildTopPanel(QWidget* panel);
  void BuildBottomPanel(QWidget* panel);
  // Opens the client table on the remembered client; false after a failure was shown.
  bool OpenClients();
  // Reads the rows again in the table's order and filter, on `record` when given.
  void ReloadRows(std::optional<Table::Bookmark> record);
  void Sort(int key_number);
  void SortByTitle(const std::string& field_name);
  void SearchIncrementally(const QString& text);
  void ShowCover(bool shown);
  bool CoverShown() const;
  void UnselectAll();
  void ShowAll();
  // Search: criteria asked for, the records that meet them selected or shown alone.
  void Search();
  // Asks for criteria until the user gives some that a record meets or stops;
  // the cover panel tells afterwards whether the arrows are offered.
  void AskCriteria();
  void SelectFound(const Table::Filter& criteria);
  // Back to every client in the order of `key_number`, on the first.
  void DropCriteria(int key_number);
  // Replace: the find and replace dialog, then the run over the selected rows
  // or every client.
  void Replace();

  enum Arrow { kFirst = 0, kPrior = 1, kNext = 2, kLast = 3 };
  static constexpr int kGreyedImage = 5;
  void SetArrowImage(Arrow arrow, int image);
  void ResetArrowImages();
  void MoveAmongSelected(Arrow arrow);
  // Steps the table from the current record until a selected one; false, back
  // on the current record, when the rows end first.
  bool StepToSelected(bool forwards);

  void ChooseCurrent();
  void Finish();
  void SaveToScan();
  // Runs `action` and shows a data failure it meets.
  template <typename Action>
  void Guarded(Action action);

  ClientGridContext context_;
  GridSelection selection_;
  ClientGridView* grid_ = nullptr;
  TableModel* rows_ = nullptr;
  QRadioButton* sort_by_code_ = nullptr;
  QRadioButton* sort_by_name_ = nullptr;
  QLineEdit* incremental_search_ = nullptr;
  UpperCaseTyping* upper_case_ = nullptr;
  QCheckBox* show_found_only_ = nullptr;
  QPushButton* show_all_ = nullptr;
  QPushButton* find_ = nullptr;
  QPushButton* replace_ = nullptr;
  QStackedWidget* navigator_stack_ = nullptr;
  QWidget* navigator_ = nullptr;
  QWidget* cover_ = nullptr;
  std::array<QToolButton*, 4> arrows_{};
  bool opened_ = false;
  bool scan_requested_ = false;
};

}  // namespace cw
