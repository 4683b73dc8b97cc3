#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "printing/ChosenReportOutput.h"

class QLabel;
class QPushButton;
class QStatusBar;

namespace cw {

class RecordFileLayer;
class Reallocation;
class TwoDigitYearDateEdit;

// What the reallocation window works with; everything outlives the window.
struct ReallocationContext {
  RecordFileLayer& layer;
  std::string data_folder;
  std::string client_code;   // the client on display, trimmed
  std::string working_date;  // a file date
  // The printing choices for the report; absent when the user cancelled.
  std::function<std::optional<ChosenReportOutput>()> choose_output;
};

// The dummy-receptor reallocation window: the client's cases, a date range, and
// one run that rebuilds the receptor transactions of every unbilled dummy
// transaction in the range, each in a transaction of its own, with a report of
// what it did. Runs once per opening.
//
// Thread safety: user-interface thread only.
class TReAllocF : public QDialog {
  Q_OBJECT

 public:
  static QString Caption() { return "Casewright Dummy-Receptor Reallocation"; }

  explicit TReAllocF(ReallocationContext context, QWidget* parent = nullptr);
  ~TReAllocF() override;

  // The cases the run will walk, as 20-character entries.
  const std::vector<std::string>& CaseList() const { return case_list_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Opens the files and lists the cases; false when the program must end.
  bool Prepare();
  void Run();
  void SetStatus(const std::string& text);

  ReallocationContext context_;
  std::unique_ptr<Reallocation> reallocation_;
  std::vector<std::string> case_list_;
  QLabel* label_dummy_ = nullptr;
  TwoDigitYearDateEdit* start_date_ = nullptr;
  TwoDigitYearDateEdit* end_date_ = nullptr;
  QPushButton* run_ = nullptr;
  QStatusBar* status_ = nullptr;
  bool prepared_ = false;
};

}  // namespace cw
