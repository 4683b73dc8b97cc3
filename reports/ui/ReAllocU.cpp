/*
 * A modal window that runs one dummy-receptor reallocation for a client. On its first showing,
 * Prepare builds a Reallocation, opens its files, lists the cases and fills the date range. A
 * failure there rejects the window. Run asks for confirmation, has the user choose the report
 * output and starts the report. It then hands Reallocation::Process callbacks that update the
 * status bar, ask yes/no questions and write report lines. A failure during processing is shown,
 * the report is ended, program termination is requested and the window is rejected. The
 * Reallocation lives from Prepare until the destructor closes its files.
 */
#include "reports/ui/ReAllocU.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

#include "platform/ContactTexts.h"
#include "platform/MessageBox.h"
#include "platform/Termination.h"
#include "platform/TextUtil.h"
#include "platform/qt/RecordText.h"
#include "records/FileDates.h"
#include "reports/Reallocation.h"
#include "reports/TextReportWriter.h"
#include "reports/TimeOfDayText.h"
#include "reports/ui/TwoDigitYearDateEdit.h"

namespace cw {
namespace {

// Passes the picker's year, month and day unchanged into a year_month_day, so 3/8/2026 becomes
// year 2026, month 3, day 8 before conversion to a file date.
std::string FileDateOf(const QDate& date) {
  return FileDateFromDate(
      std::chrono::year_month_day{std::chrono::year(date.year()), std::chrono::month(date.month()),
                                  std::chrono::day(date.day())},
      /*quiet=*/true);
}

}  // namespace

// No minimize or maximize hints are given; the window has only a title, a system menu and a close
// button, at a fixed size.
TReAllocF::TReAllocF(ReallocationContext context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      context_(std::move(context)) {
  setObjectName("ReAllocF");
  setWindowTitle(Caption());
  setModal(true);

  label_dummy_ = new QLabel(this);
  label_dummy_->setObjectName("LabelDummy");
  label_dummy_->setStyleSheet("color: navy; font-weight: bold;");
  start_date_ = new TwoDigitYearDateEdit(this);
  start_date_->setObjectName("StartDate");
  end_date_ = new TwoDigitYearDateEdit(this);
  end_date_->setObjectName("EndDate");
  for (TwoDigitYearDateEdit* date : {start_date_, end_date_})
    date->setMinimumWidth(date->fontMetrics().horizontalAdvance("00/00/00") * 2);
  auto* dates = new QGridLayout;
  dates->addWidget(new QLabel("Start date", this), 0, 0);
  dates->addWidget(start_date_, 1, 0);
  dates->addWidget(new QLabel("End date", this), 0, 1);
  dates->addWidget(end_date_, 1, 1);

  run_ = new QPushButton("&Run", this);
  run_->setObjectName("RunBitBtn");
  // With auto-default off, Enter in a date box does not click Run.
  run_->setAutoDefault(false);
  auto* exit = new QPushButton("E&xit", this);
  exit->setObjectName("CancelBitBtn");
  exit->setAutoDefault(false);
  connect(run_, &QPushButton::clicked, this, &TReAllocF::Run);
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(run_);
  buttons->addWidget(exit);

  status_ = new QStatusBar(this);
  status_->setObjectName("StatusBar1");
  status_->setSizeGripEnabled(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label_dummy_);
  layout->addLayout(dates);
  layout->addLayout(buttons);
  layout->addWidget(status_);
  SetStatus("Waiting for input");
  // The window takes its layout's size and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

TReAllocF::~TReAllocF() {
  // A window that was never shown has no Reallocation, so there are no files to close.
  if (!reallocation_) return;
  try {
    reallocation_->CloseFiles();
  } catch (const std::exception&) {
    // The window is going away; the files close with the program at the latest.
  }
}

void TReAllocF::SetStatus(const std::string& text) {
  status_->showMessage(ScreenText(text));
}

void TReAllocF::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Preparation runs only on the first showing; later show events skip it.
  if (prepared_) return;
  prepared_ = true;
  // The rejection is queued to the event loop so that it happens after showEvent returns, not
  // inside it.
  if (!Prepare()) QTimer::singleShot(0, this, &QDialog::reject);
}

bool TReAllocF::Prepare() {
  // A successful run disables Run, so each opening allows one run.
  run_->setEnabled(true);
  case_list_.clear();
  char padded[8];
  // The code is left-aligned in 7 characters: "AB" becomes "AB" followed by five blanks, and a
  // longer code is cut to its first 7 characters by the 8-byte buffer.
  std::snprintf(padded, sizeof padded, "%-7s", context_.client_code.c_str());
  // The object is kept even when OpenFiles throws, so the destructor still calls CloseFiles.
  reallocation_ = std::make_unique<Reallocation>(context_.layer, context_.data_folder, padded,
                                                 context_.working_date);
  try {
    reallocation_->OpenFiles();
    case_list_ = reallocation_->BuildCaseList();
  } catch (const std::exception&) {
    // The record-file layer told the user and asked the program to end.
    return false;
  }
  label_dummy_->setText(ScreenText("Dummy Client: " + std::string(padded)));
  start_date_->setDate(QDate(1981, 1, 1));
  const std::chrono::year_month_day working = DateFromFileDate(context_.working_date, true);
  // FileDateError is read right after the conversion; when it is set, the end date falls back to
  // today's date.
  if (FileDateError) {
    end_date_->setDate(QDate::currentDate());
  } else {
    end_date_->setDate(QDate(static_cast<int>(working.year()),
                             static_cast<int>(static_cast<unsigned>(working.month())),
                             static_cast<int>(static_cast<unsigned>(working.day()))));
  }
  start_date_->setFocus();
  return true;
}

void TReAllocF::Run() {
  const std::string code = context_.client_code;
  // The confirmation quotes the dates as the boxes display them, "MM/dd/yy", while the run itself
  // uses the boxes' QDate values.
  const std::string start_text = RecordText(start_date_->text());
  const std::string end_text = RecordText(end_date_->text());
  if (!AskYesNo("Casewright is about to reallocate the Receptor transactions for ALL of the "
                "Dummy matters belonging to the Dummy client " +
                code + " using a date range of " + start_text + " to " + end_text +
                ".\r\rContinue with this operation?")) {
    // Declining changes nothing and leaves Run enabled.
    return;
  }
  SetStatus("Running");
  std::optional<ChosenReportOutput> chosen = context_.choose_output();
  // Cancelling the output choice returns with Run still enabled, so the user can try again.
  if (!chosen) return;
  // The report receives the working date and LocalTimeOfDay as its clock.
  TextReportWriter report(ReportKind::kReallocation, context_.working_date, &LocalTimeOfDay);
  if (!report.Start(std::move(chosen->output))) return;

  Reallocation::Callbacks callbacks;
  callbacks.status = [this](const std::string& text) {
    SetStatus(text);
    // Events are processed so that the status bar repaints while Process holds this thread, but
    // user input is excluded, so clicks cannot start Run again mid-run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  callbacks.confirm_non_dummy = [](const std::string& question) { return AskYesNo(question); };
  // The report is captured by reference; this works because the callbacks are used only inside the
  // Process call below, while `report` is still alive.
  callbacks.report_line = [&report](const std::string& line) {
    report.WriteLine(line);
    // A client with thousands of transactions: the window keeps painting.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  try {
    reallocation_->Process(case_list_, FileDateOf(start_date_->date()),
                           FileDateOf(end_date_->date()), callbacks);
  } catch (const std::exception& failure) {
    ShowError("The following error was encountered during Dummy-Receptor reallocation:\r\r" +
              std::string(failure.what()) +
              "\r\rCasewright cannot complete this operation at this time." + kContactTrailer);
    // The report is ended before termination is requested, so whatever was written so far is
    // finished.
    report.End();
    RequestTermination();
    reject();
    return;
  }
  run_->setEnabled(false);
  // The report is ended only after Process returns normally; the failure path above ends it on its
  // own.
  report.End();
}

}  // namespace cw
