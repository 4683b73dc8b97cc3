#pragma once

#include "reports/PrintDevice.h"

namespace cw {

// The one entry point of the PDF component (PDFWRITE.DLL): a C function, found
// by name, that makes a print device writing every job into the PDF file
// `pdf_file` (a file-system path). The caller owns the device and deletes it
// while the component is still loaded. Never null.
using PdfDeviceFactory = PrintDevice* (*)(const char* pdf_file);
inline constexpr char kPdfDeviceFactoryName[] = "CasewrightCreatePdfDevice";

}  // namespace cw
