#pragma once

#include <QPainter>
#include <QPrinter>
#include <memory>
#include <string>

#include "reports/PrintDevice.h"

namespace cw {

// The text report writer's printer, over the system's print service. Owns the
// printer object of the current job and the painter that draws on it; a new
// printer object is made for every selection, so no settings of an earlier job
// carry over to the next.
//
// Lines are Windows-1252 text and are drawn converted to Unicode in a
// fixed-pitch font.
//
// REQUIRES: a QGuiApplication exists.
// Thread safety: user-interface thread only.
class QtPrintDevice final : public PrintDevice {
 public:
  // With `pdf_file` set, every job is written into that PDF file instead of a
  // printer, so that output can be looked at on a workstation without one.
  explicit QtPrintDevice(std::string pdf_file = "");
  ~QtPrintDevice() override;

  bool Printing() const override;
  void SelectPrinter(const std::string& name) override;
  bool BeginJob() override;
  PrinterMetrics Metrics() const override;
  void SetFontHeight(int height) override;
  int TextWidth(std::string_view text) const override;
  void DrawText(int x, int y, std::string_view text) override;
  void NewPage() override;
  bool EndJob() override;
  void AbortJob() override;

 private:
  const std::string pdf_file_;
  std::unique_ptr<QPrinter> printer_;
  QPainter painter_;
};

}  // namespace cw
