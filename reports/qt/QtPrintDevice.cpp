#include "reports/qt/QtPrintDevice.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPrinterInfo>
#include <stdexcept>

#include "platform/Cp1252.h"

namespace cw {
namespace {

QString FromCp1252(std::string_view text) {
  return QString::fromStdString(Cp1252ToUtf8(text));
}

}  // namespace

QtPrintDevice::QtPrintDevice(std::string pdf_file) : pdf_file_(std::move(pdf_file)) {}

QtPrintDevice::~QtPrintDevice() {
  if (painter_.isActive()) AbortJob();
}

bool QtPrintDevice::Printing() const {
  return painter_.isActive();
}

void QtPrintDevice::SelectPrinter(const std::string& name) {
  if (Printing()) throw std::logic_error("the printer is changed during a print job");
  QPrinterInfo info;
  if (!name.empty()) info = QPrinterInfo::printerInfo(FromCp1252(name));
  if (info.isNull()) info = QPrinterInfo::defaultPrinter();
  printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  if (!pdf_file_.empty()) {
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(QString::fromStdString(pdf_file_));
  }
}

bool QtPrintDevice::BeginJob() {
  if (printer_ == nullptr) SelectPrinter("");
  if (!printer_->isValid()) return false;
  printer_->setPageOrientation(QPageLayout::Landscape);
  return painter_.begin(printer_.get());
}

PrinterMetrics QtPrintDevice::Metrics() const {
  return {printer_->width(), printer_->height(), printer_->logicalDpiY()};
}

void QtPrintDevice::SetFontHeight(int height) {
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPixelSize(height);
  painter_.setFont(font);
  // Without that family the font matcher may settle on a proportional face,
  // and the report's columns would no longer line up; the system's fixed-pitch
  // font stands in for it then.
  if (!painter_.fontInfo().fixedPitch()) {
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPixelSize(height);
    painter_.setFont(fixed);
  }
}

int QtPrintDevice::TextWidth(std::string_view text) const {
  return painter_.fontMetrics().horizontalAdvance(FromCp1252(text));
}

void QtPrintDevice::DrawText(int x, int y, std::string_view text) {
  // The writer places the top of a line; the painter draws from its baseline.
  painter_.drawText(x, y + painter_.fontMetrics().ascent(), FromCp1252(text));
}

void QtPrintDevice::NewPage() {
  printer_->newPage();
}

bool QtPrintDevice::EndJob() {
  return painter_.end();
}

void QtPrintDevice::AbortJob() {
  printer_->abort();
  if (painter_.isActive()) painter_.end();
}

}  // namespace cw
