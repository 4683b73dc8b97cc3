#include "lookups/RatesU.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>
#include <optional>

#include "data/CWWDatModU.h"
#include "lookups/EditPanel.h"
#include "platform/MessageBox.h"
#include "platform/TextUtil.h"
#include "platform/qt/RecordText.h"
#include "records/RecordFileLayer.h"
#include "records/SilentAbort.h"
#include "reports/RateRecords.h"

namespace cw {
namespace {

constexpr int kRateFile = 18;
constexpr int kEmployeeFile = 3;
constexpr int kRateCodeKey = 2;
constexpr int kEmployeeCodeKey = 1;

// Employee rate record: employee code at bytes 5-8, rate code at 9-10.
constexpr std::size_t kRateEmployeeOffset = 4;
constexpr std::size_t kEmployeeCodeLength = 4;
constexpr std::size_t kRateCodeOffset = 8;
constexpr std::size_t kRateCodeLength = 2;
// Employee record: "N" in the first byte of its Unassigned field (byte 69)
// marks an employee who has left.
constexpr std::size_t kEmployeeUnassignedOffset = 68;

constexpr int kEmployeeColumnWidth = 66;
constexpr int kRateColumnWidth = 166;
constexpr int kGridWidth = 240;
constexpr int kMostRowsShown = 16;
constexpr int kRateTextWidth = 12;
const QColor kEmployeeColour(0, 0, 128);

// The rate as the viewer shows it: the digits without leading zeros, a point
// before the last two and at least one digit before it, right-aligned in 12.
std::string RateText(std::int64_t cents) {
  const std::int64_t magnitude = cents < 0 ? -cents : cents;
  const std::int64_t hundredths = magnitude % 100;
  std::string text = (cents < 0 ? "-" : "") + std::to_string(magnitude / 100) + "." +
                     (hundredths < 10 ? "0" : "") + std::to_string(hundredths);
  if (text.size() < kRateTextWidth) text.insert(0, kRateTextWidth - text.size(), ' ');
  return text;
}

// A selected cell looks like any other: white, in its own colour.
class UnmarkedSelectionDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem unmarked(option);
    unmarked.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    QStyledItemDelegate::paint(painter, unmarked, index);
  }
};

// Closes `file_number` when the viewer opened it. Nothing is left to tell the
// user about a close that fails.
void CloseOwnFile(RecordFileLayer& layer, int file_number, bool opened) {
  if (!opened) return;
  try {
    layer.CloseRecordFile(file_number);
  } catch (const SilentAbort&) {
  }
}

}  // namespace

void TRatesF::Show(const PanelContext& context, const std::string& rate_code, QWidget* parent) {
  TRatesF viewer(rate_code, parent);
  if (!viewer.LoadRates(context.layer, context.dm.data_folder())) return;
  viewer.exec();
}

TRatesF::TRatesF(const std::string& rate_code, QWidget* parent)
    : QDialog(parent), rate_code_((rate_code + "  ").substr(0, kRateCodeLength)) {
  setObjectName("TRatesF");
  setWindowTitle(ScreenText("Assigned rates for " + rate_code_));

  grid_ = new QTableWidget(0, 2, this);
  grid_->setObjectName("StringGridRates");
  grid_->setHorizontalHeaderLabels({"Employee", "Rate"});
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  grid_->setColumnWidth(0, kEmployeeColumnWidth);
  grid_->setColumnWidth(1, kRateColumnWidth);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setItemDelegate(new UnmarkedSelectionDelegate(grid_));

  ok_ = new QPushButton("&OK", this);
  ok_->setObjectName("BitBtn1");
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

  timer_ = new QTimer(this);
  timer_->setObjectName("Timer1");
  timer_->setInterval(100);
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, &TRatesF::NoRows);

  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(grid_, 0, Qt::AlignHCenter);
  layout->addWidget(ok_, 0, Qt::AlignHCenter);
  FitToRows();
}

bool TRatesF::LoadRates(RecordFileLayer& layer, const std::string& data_folder) {
  bool opened_rates = false;
  bool opened_employees = false;
  bool read = true;
  try {
    layer.OpenRecordFile(kRateFile, data_folder + "/Yemrt.lf;YE");
    opened_rates = layer.IsFileOpen(kRateFile);
    layer.OpenRecordFile(kEmployeeFile, data_folder + "/YEmpl.lf;EM");
    opened_employees = layer.IsFileOpen(kEmployeeFile);
    layer.SetIndex(kRateFile, kRateCodeKey);
    layer.SetIndex(kEmployeeFile, kEmployeeCodeKey);
    AddRows(layer);
  } catch (const SilentAbort&) {
    read = false;
  }
  // Only the files opened here: a number already taken belongs to someone else.
  CloseOwnFile(layer, kRateFile, opened_rates);
  CloseOwnFile(layer, kEmployeeFile, opened_employees);
  if (!read) return false;
  FitToRows();
  if (grid_->rowCount() == 0) timer_->start();
  return true;
}

void TRatesF::AddRows(RecordFileLayer& layer) {
  std::string rate(1, ' ');  // the layer grows a buffer to the record length
  bool end_of_file = false;
  bool positioned = layer.LocateRecord(kRateFile, rate_code_, rate, &end_of_file,
                                       RecordFileLayer::kSearchGreaterOrEqual);
  while (positioned && !end_of_file && rate.size() >= kRateCodeOffset + kRateCodeLength &&
         rate.compare(kRateCodeOffset, kRateCodeLength, rate_code_) == 0) {
    const std::string employee_code = rate.substr(kRateEmployeeOffset, kEmployeeCodeLength);
    std::string employee(1, ' ');
    if (layer.ReadEqual(kEmployeeFile, employee_code, employee) &&
        employee.size() > kEmployeeUnassignedOffset && employee[kEmployeeUnassignedOffset] != 'N') {
      // A damaged rate shows no figure rather than a wrong one.
      const std::optional<std::int64_t> cents = DecodeEmployeeRate(rate);
      AddRow(std::string(TrimTrailingSpaces(employee_code)), cents ? RateText(*cents) : "");
    }
    layer.ReadNext(kRateFile, rate, &end_of_file);
  }
}

void TRatesF::AddRow(const std::string& employee, const std::string& rate) {
  const int row = grid_->rowCount();
  grid_->insertRow(row);
  auto* employee_item = new QTableWidgetItem(ScreenText(employee));
  employee_item->setForeground(kEmployeeColour);
  employee_item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
  grid_->setItem(row, 0, employee_item);
  auto* rate_item = new QTableWidgetItem(ScreenText(rate));
  rate_item->setForeground(Qt::black);
  rate_item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  grid_->setItem(row, 1, rate_item);
}

void TRatesF::FitToRows() {
  const int rows = grid_->rowCount();
  const int row_height = grid_->verticalHeader()->defaultSectionSize();
  const int frame = 2 * grid_->frameWidth();
  int width = kGridWidth;
  // Past 16 rows the grid scrolls, and grows by its scroll bar.
  if (rows > kMostRowsShown) width += grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
  grid_->setFixedSize(width, grid_->horizontalHeader()->sizeHint().height() + frame +
                                 std::min(rows, kMostRowsShown) * row_height);
}

void TRatesF::NoRows() {
  timer_->stop();
  ShowInformation("There are no active employees who have a designated rate of " +
                  std::string(TrimTrailingSpaces(rate_code_)) + ".");
  close();
}

}  // namespace cw
