/*
 * Builds the client billing panel. It has rate code, format code and threshold boxes bound to the
 * client table, three transaction-code check boxes, and a "Rate Code" label that acts as a button.
 * Activate opens the tsc format table and, unless it is already open, code file 92 through the
 * record-file layer. It then hangs a drop-down on the format code box whose long-name column is
 * computed by FormatDescription from that code file. The destructor undoes this in reverse: the
 * list first, then the table, then the code file only if Activate opened it.
 */
#include "lookups/BillingBoxU.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include "data/CWWDatModU.h"
#include "lookups/LookupBoxBehaviour.h"
#include "lookups/LookupDropDown.h"
#include "lookups/RatesU.h"
#include "lookups/UpperCaseTyping.h"
#include "platform/MessageBox.h"
#include "platform/TextUtil.h"
#include "platform/bus/SuiteMessageNames.h"
#include "platform/qt/RecordText.h"
#include "records/RecordFileLayer.h"
#include "records/SilentAbort.h"

namespace cw {
namespace {

// The code file as raw records, read by key 1: type code, transaction type, code.
constexpr int kCodeFile = 92;
constexpr int kCodeFileKey = 1;
// Format codes are blank-padded to four characters for the code file key.
constexpr std::size_t kCodeLength = 4;
// A code file record's description starts at byte 11 and runs for kLongNameLength bytes.
constexpr std::size_t kDescriptionOffset = 11;
constexpr int kLongNameLength = 30;
constexpr int kFormatListKey = 1;

// These lengths are the boxes' maxLength, which MoveOnWhenFull compares against.
constexpr int kRateCodeLength = 2;
constexpr int kFormatCodeLength = 3;
constexpr int kThresholdLength = 5;

}  // namespace

TBillingBoxF::TBillingBoxF(PanelContext context, QWidget* parent)
    : EditPanel("TBillingBoxF", "PanelBilling", parent),
      context_(std::move(context)),
      TSC_(std::make_unique<Table>(context_.dm.manager())) {
  TSC_->SetTableName(context_.dm.data_folder() + "/tsc.lc;RES:STCHAR1");
  // The computed long name is empty until the code file is open, because FormatDescription returns
  // nothing without it.
  TSC_->AddCalculatedField("TableLongName", kLongNameLength, [this](const Table& formats) {
    return FormatDescription(formats.StoredText("TableName"));
  });
  // A format is kept as several records; the first one stands for it.
  TSC_->SetFilter(
      [](const Table& formats) { return formats.StoredText("TableNameSuffix") == "1"; });

  const StartupValues* values = &context_.values;
  auto box = [&](const char* name, const char* field, int length) {
    auto* edit = new BoundLineEdit(content());
    edit->setObjectName(name);
    edit->setMaxLength(length);
    edit->Bind(&context_.dm.Client1_, field, [values] { return MayChangeClients(*values); });
    return edit;
  };
  billing_rate_ = box("BillingRate", "Billing Rate Code", kRateCodeLength);
  new UpperCaseTyping(billing_rate_);
  abf_code_ = box("ABFCode", "Alt Billing Format", kFormatCodeLength);
  new UpperCaseTyping(abf_code_);
  abf_code_->setToolTip("Right click to view or edit the format table");
  // The panel filters the format box's events to give it lookup-box behaviour.
  abf_code_->installEventFilter(this);
  // With ActionsContextMenu, a right click shows the box's own actions, here only "View/edit this
  // format table".
  abf_code_->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* view_format = new QAction("View/edit this format table", abf_code_);
  view_format->setObjectName("ViewFormatTable1");
  abf_code_->addAction(view_format);
  connect(view_format, &QAction::triggered, this, &TBillingBoxF::RequestFormatTable);
  threshold_ = box("Threshhold", "Threshhold", kThresholdLength);
  // Accepts digits only; an empty box is accepted too.
  threshold_->setValidator(
      new QRegularExpressionValidator(QRegularExpression("[0-9]*"), threshold_));

  // The rate and format codes move on only when the caret is at the end of the text; the threshold
  // moves on as soon as it is full. Typing a second rate character at the end posts a Tab.
  connect(billing_rate_, &QLineEdit::textEdited, this,
          [this] { MoveOnWhenFull(billing_rate_, true); });
  connect(abf_code_, &QLineEdit::textEdited, this, [this] { MoveOnWhenFull(abf_code_, true); });
  connect(threshold_, &QLineEdit::textEdited, this, [this] { MoveOnWhenFull(threshold_, false); });

  auto check_box = [&](const char* name, const char* caption) {
    auto* check = new QCheckBox(caption, content());
    check->setObjectName(name);
    // `clicked` comes only from the user, so boxes loaded from code leave the
    // record alone.
    connect(check, &QCheckBox::clicked, this,
            [this] { BeginUserChange(context_.dm.Client1_, context_.values); });
    return check;
  };
  task_ = check_box("CheckBoxTask", "Task");
  activity_ = check_box("CheckBoxActivity", "Activity");
  expense_ = check_box("CheckBoxExpense", "Expense");

  auto* title = new QLabel("BILLING", content());
  title->setAlignment(Qt::AlignHCenter);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  rate_label_ = new QLabel("Rate Code", content());
  // The pointing-hand cursor marks the label as clickable; eventFilter makes it act.
  rate_label_->setCursor(Qt::PointingHandCursor);
  rate_label_->installEventFilter(this);
  auto* fields = new QGridLayout;
  fields->addWidget(rate_label_, 0, 0);
  fields->addWidget(billing_rate_, 0, 1);
  fields->addWidget(new QLabel("Format Code", content()), 1, 0);
  fields->addWidget(abf_code_, 1, 1);
  fields->addWidget(new QLabel("Threshold", content()), 2, 0);
  fields->addWidget(threshold_, 2, 1);
  auto* line = new QFrame(content());
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  auto* codes_caption = new QLabel("Electronic Billing Transaction Codes", content());
  codes_caption->setWordWrap(true);
  auto* codes = new QHBoxLayout;
  codes->setSpacing(2);
  codes->addWidget(task_);
  codes->addWidget(activity_);
  codes->addWidget(expense_);
  auto* layout = new QVBoxLayout(content());
  layout->setContentsMargins(4, 0, 2, 0);
  layout->addWidget(title);
  layout->addLayout(fields);
  layout->addWidget(line);
  layout->addWidget(codes_caption);
  layout->addLayout(codes);
  layout->addStretch(1);

  setTabOrder(billing_rate_, abf_code_);
  setTabOrder(abf_code_, threshold_);
  setTabOrder(threshold_, task_);
  setTabOrder(task_, activity_);
  setTabOrder(activity_, expense_);
  resize(sizeHint());
}

TBillingBoxF::~TBillingBoxF() {
  // The list's grid computes long names through this box: it goes first.
  format_list_.reset();
  // The box goes with the program or the screen; nobody is left to tell of a
  // failed close.
  try {
    // A failed close is swallowed.
    TSC_->Close();
  } catch (const DataError&) {
  }
  // A code file opened elsewhere before Activate is used but left open here.
  if (!opened_code_file_) return;
  try {
    context_.layer.CloseRecordFile(kCodeFile);
  } catch (const SilentAbort&) {
  }
}

void TBillingBoxF::Activate() {
  // Runs once only: a later call does nothing, even after a failure.
  if (activated_) return;
  activated_ = true;
  // Neither failure is fatal and neither is shown: without the code file the
  // formats have no long names, without the format file there is no list to
  // choose from; the format code can still be typed.
  RecordFileLayer& layer = context_.layer;
  try {
    if (!layer.IsFileOpen(kCodeFile)) {
      layer.OpenRecordFile(kCodeFile, context_.dm.data_folder() + "/ytable.lf");
      // Set from IsFileOpen after the open attempt, so the destructor closes only a file that
      // really opened.
      opened_code_file_ = layer.IsFileOpen(kCodeFile);
      layer.SetIndex(kCodeFile, kCodeFileKey);
    }
  } catch (const SilentAbort&) {
  }
  try {
    // If opening fails, this returns before the list is built, so format_list_ stays null and
    // eventFilter passes null to the lookup handling.
    TSC_->Open();
    TSC_->SetKeyNumber(kFormatListKey);
  } catch (const DataError&) {
    return;
  }
  format_list_ = std::make_unique<LookupDropDown>(
      abf_code_, *TSC_,
      std::vector<LookupDropDown::Column>{{"TableName", 5, ""},
                                          {"TableLongName", kLongNameLength, ""}},
      "TableName");
  // A choice from the list is re-typed through TypeText. BoundLineEdit writes only typed text to
  // the record, so text set by the list alone would never reach the field.
  connect(format_list_.get(), &LookupDropDown::chosen, this,
          [this] { abf_code_->TypeText(abf_code_->text()); });
}

std::string TBillingBoxF::FormatDescription(std::string_view table_name) const {
  RecordFileLayer& layer = context_.layer;
  // Without the code file there is no long name.
  if (!layer.IsFileOpen(kCodeFile)) return {};
  // Trimmed, then padded or cut to four characters: "AB " becomes "AB  ", so the key read is "C AB
  // ".
  std::string code(TrimTrailingSpaces(table_name));
  code.resize(kCodeLength, ' ');
  std::string record(1, ' ');  // the layer grows a buffer to the record length
  try {
    if (!layer.ReadEqual(kCodeFile, std::string("C ") + code, record)) return {};
  } catch (const SilentAbort&) {
    return {};  // an unreadable description reads as none
  }
  // A record that ends before byte 11 has no description.
  if (record.size() <= kDescriptionOffset) return {};
  // Takes up to 30 bytes from byte 11 and trims the blanks.
  return std::string(TrimAscii(record.substr(kDescriptionOffset, kLongNameLength)));
}

void TBillingBoxF::Refresh() {
  for (BoundLineEdit* edit : {billing_rate_, abf_code_, threshold_})
    edit->Refresh();
}

// setChecked does not emit clicked, so loading the boxes never starts an edit.
void TBillingBoxF::LoadStatusBoxes(bool task, bool activity, bool expense) {
  task_->setChecked(task);
  activity_->setChecked(activity);
  expense_->setChecked(expense);
}

void TBillingBoxF::MoveOnWhenFull(QLineEdit* box, bool caret_at_end) {
  const int length = static_cast<int>(box->text().size());
  // The box is full when its length reaches maxLength, e.g. five digits for the threshold.
  if (length < box->maxLength()) return;
  if (caret_at_end && box->cursorPosition() != length) return;
  // Posted, not sent, so the Tab is handled after the current edit has finished.
  QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

void TBillingBoxF::ShowRates() {
  const std::string code = RecordText(billing_rate_->text());
  // A blank rate code shows a message and returns focus to the box instead of opening the rates
  // viewer.
  if (TrimAscii(code).empty()) {
    ShowInformation("Please supply a billing rate.");
    billing_rate_->setFocus();
    return;
  }
  TRatesF::Show(context_, code, this);
}

void TBillingBoxF::RequestFormatTable() {
  // Without a broadcast callback, nothing is sent.
  if (!context_.broadcast) return;
  const std::string code = RecordText(abf_code_->text().trimmed());
  // An empty format code sends "### Display TSC format table"; the code "AB" sends "AB Display TSC
  // format table".
  context_.broadcast(kMsgShowTSC, (code.empty() ? "###" : code) + " Display TSC format table");
}

bool TBillingBoxF::eventFilter(QObject* watched, QEvent* event) {
  if (watched == rate_label_) {
    // The label gives way under the mouse like a button, and acts on release.
    if (event->type() == QEvent::MouseButtonPress) {
      // Pressing moves the label down one pixel and release moves it back. Both events return
      // true, so the label itself never sees them.
      rate_label_->move(rate_label_->pos() + QPoint(0, 1));
      return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
      rate_label_->move(rate_label_->pos() - QPoint(0, 1));
      // The rates open only when the release lands inside the label, so dragging off it cancels
      // the click.
      if (rate_label_->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        ShowRates();
      }
      return true;
    }
  }
  // The format code box behaves as every lookup box of the panels does.
  if (watched == abf_code_ && HandleLookupBoxEvent(watched, abf_code_, format_list_.get(), event)) {
    return true;
  }
  return EditPanel::eventFilter(watched, event);
}

}  // namespace cw
