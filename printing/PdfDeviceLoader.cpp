/*
 * Loads the PDF component as a shared library, looks up its factory function, and wraps the device
 * it makes in LoadedPdfDevice. That wrapper forwards every PrintDevice call and owns the library.
 * Each failure returns null and puts a reason in error.
 */
#include <QLibrary>

#include "platform/FileNames.h"
#include "platform/qt/RecordText.h"
#include "printing/PdfComponent.h"
#include "printing/pdfwrite/PdfWriteEntry.h"

namespace cw {
namespace {

// The component's device, with the component kept loaded until the device is
// gone: its code runs every call, its destructor included.
class LoadedPdfDevice final : public PrintDevice {
 public:
  LoadedPdfDevice(std::unique_ptr<QLibrary> library, std::unique_ptr<PrintDevice> device)
      : library_(std::move(library)), device_(std::move(device)) {}
  // The device is destroyed first because its destructor is code inside the library; unloading the
  // library before that would leave the destructor with no code to run.
  ~LoadedPdfDevice() override {
    device_.reset();
    library_->unload();
  }

  bool Printing() const override { return device_->Printing(); }
  void SelectPrinter(const std::string& name) override { device_->SelectPrinter(name); }
  bool BeginJob() override { return device_->BeginJob(); }
  PrinterMetrics Metrics() const override { return device_->Metrics(); }
  void SetFontHeight(int height) override { device_->SetFontHeight(height); }
  int TextWidth(std::string_view text) const override { return device_->TextWidth(text); }
  void DrawText(int x, int y, std::string_view text) override { device_->DrawText(x, y, text); }
  void NewPage() override { device_->NewPage(); }
  bool EndJob() override { return device_->EndJob(); }
  void AbortJob() override { device_->AbortJob(); }

 private:
  std::unique_ptr<QLibrary> library_;
  std::unique_ptr<PrintDevice> device_;
};

}  // namespace

std::unique_ptr<PrintDevice> LoadPdfDevice(const std::string& program_folder,
                                           const std::string& pdf_file, std::string* error) {
  Env& env = *Env::Default();
  // ResolveFileName finds the component in the program folder in any letter case; the existence
  // check gives a clearer message than a failed load would.
  const std::string path = ResolveFileName(env, program_folder, kPdfComponentFileName);
  const QString shown_path = QString::fromStdString(path);
  if (!env.FileExists(path)) {
    *error = RecordText("The PDF component " + shown_path + " is missing.");
    return nullptr;
  }
  auto library = std::make_unique<QLibrary>(shown_path);
  if (!library->load()) {
    *error = RecordText("The PDF component cannot be loaded: " + library->errorString());
    return nullptr;
  }
  // The factory is looked up by its exported name; a library without it is not taken as the
  // component and is unloaded again.
  auto factory = reinterpret_cast<PdfDeviceFactory>(library->resolve(kPdfDeviceFactoryName));
  if (factory == nullptr) {
    *error = RecordText("The file " + shown_path + " is not Casewright's PDF component.");
    library->unload();
    return nullptr;
  }
  // The device is made for pdf_file and handed straight to the wrapper, together with the library
  // that holds its code.
  std::unique_ptr<PrintDevice> device(factory(pdf_file.c_str()));
  return std::make_unique<LoadedPdfDevice>(std::move(library), std::move(device));
}

}  // namespace cw
