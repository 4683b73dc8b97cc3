// The PDF component: the Qt print device writing into a PDF file, made
// available to the program through one C entry point, so the program needs no
// more of it than its file in the program folder.
#include <type_traits>

#include "printing/pdfwrite/PdfWriteEntry.h"
#include "reports/qt/QtPrintDevice.h"

extern "C" __attribute__((visibility("default"))) cw::PrintDevice* CasewrightCreatePdfDevice(
    const char* pdf_file) {
  return new cw::QtPrintDevice(pdf_file);
}

static_assert(std::is_same_v<decltype(&CasewrightCreatePdfDevice), cw::PdfDeviceFactory>);
