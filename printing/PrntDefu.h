#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/SettingsStore.h"
#include "platform/Env.h"
#include "platform/Registry.h"
#include "printing/ExistingPrintFile.h"
#include "printing/GeneratedFileName.h"
#include "printing/PrintSettings.h"
#include "records/RecordFileService.h"
#include "records/RecordManagerBinding.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace cw {

class FolderListBox;

// What the printing choices work with: the print defaults' place and files,
// the Host values, the registry's data folder list, the moment generated print
// file names stand for, and the check that the PDF writer can be used.
struct PrintingContext {
  RecordManagerBinding& manager;
  Env& env;
  RecordFileService& record_files;
  SettingsStore& settings;
  const Registry& registry;
  std::string data_folder, program_folder, workstation_id;
  std::function<NameMoment()> now;
  std::function<bool()> pdf_component_check;
};

// What the printing choices ask of the machine: its printers (in the order the
// printer box lists them), its drives (DriveComboBox1) and whether a drive can
// take a file.
struct PrintingMachine {
  std::function<std::vector<std::string>()> printers;
  std::function<std::vector<std::string>()> drives;
  std::function<bool(const std::string&)> drive_ready;
};

// The installed printers of this run and the mounted volumes.
PrintingMachine ThisMachine();

// The printing choices: before a report is printed the user chooses a printer
// or a print file, starting from the workstation's print defaults
// (PrintDefaultsStore). Print files are checked against the suite's rules for
// names (PrintFileNameRules.h) and folders (PrintFolderRules.h); a print file
// that already exists is deleted, appended to or exchanged for another
// (ExistingPrintFile.h). Of one use only the print-to-file folder (the Host
// value DefPrintToFilePath) and the printer chosen last are kept.
//
// Made once and reused for every printout; GetPrinterInfo shows it modally.
// Requires: the context's references outlive the dialog.
// Thread safety: user-interface thread only.
class TPrntDefF : public QDialog {
  Q_OBJECT

 public:
  // On this machine (ThisMachine()).
  explicit TPrntDefF(PrintingContext context, QWidget* parent = nullptr);
  TPrntDefF(PrintingContext context, PrintingMachine machine, QWidget* parent = nullptr);
  ~TPrntDefF() override;

  // Shows the dialog for `report_number` (mode 0 here) and leaves the outcome in Settings();
  // output_choice kCancelled when cancelled or when the defaults could not be loaded.
  void GetPrinterInfo(int mode, int report_number);
  const WorkingPrintSettings& Settings() const;
  // Whether the confirmed file output is in PDF format: the output choice is
  // kPrinter (the report is laid out on the chosen printer's page), but the
  // report must go into the PDF file Settings().full_file_name.
  bool PdfChosen() const;

  // Closing without a confirmed choice (Cancel, Escape, the window's close
  // button) cancels the printout.
  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Destination { kPrinter, kFile, kScreen, kExit };
  enum class Format { kNone = -1, kText, kData, kPdf };

  void BuildControls();
  void Reset();
  bool LoadDefaults(int report_number);
  void PlaceFolderList();
  void FillPrinters();

  // The handling of each item of " Print report to ".
  void ChooseDestination(Destination destination);
  void ChooseFormat();
  void ChooseExistingFileItem(ExistingFileChoice choice);
  void ChooseDrive(int index);
  void PrepareFileName(const std::string& folder);

  void Ok();
  void OkOnExistingFile();
  // Settles the output for the print file of the name field in the folder
  // list's folder, which the checks have passed; false while the dialog stays.
  bool UsePrintFile(PrintFileOutcome outcome);
  bool UseSelectedPrinter();
  void Confirm();

  // The checks made on leaving the name field; false after showing a problem.
  bool NameFieldChecked();
  bool FolderChecked();
  void FocusMoved(QWidget* from, QWidget* to);

  Destination ChosenDestination() const;
  Format ChosenFormat() const;
  void SelectFormat(Format format);
  bool PdfSelected() const;
  std::string TypedName() const;
  // Points the folder list at `folder`, or at the data folder's drive when it
  // cannot, and the drive box at the list's drive.
  void ShowFolder(const std::string& folder);
  void ShowDriveOfFolder();
  void RefreshFullName();
  void ShowExistingFileChoices();
  void SetFileFieldsEnabled(bool enabled);

  PrintingContext context_;
  PrintingMachine machine_;
  WorkingPrintSettings settings_;
  std::string loaded_name_;
  std::vector<std::string> printers_;
  std::vector<std::string> drives_;
  // The suite's data folders, read when a folder is first checked in a use.
  std::optional<std::vector<std::string>> data_folders_;
  int last_printer_ = 0;
  bool pdf_chosen_ = false;
  bool confirmed_ = false;
  bool checking_ = false;

  QGroupBox* destination_box_ = nullptr;
  QButtonGroup* destinations_ = nullptr;
  QGroupBox* printer_box_ = nullptr;
  QComboBox* printers_box_ = nullptr;
  QGroupBox* orientation_box_ = nullptr;
  QButtonGroup* orientations_ = nullptr;
  QGroupBox* file_box_ = nullptr;
  QComboBox* drive_box_ = nullptr;
  FolderListBox* folder_list_ = nullptr;
  QLineEdit* name_field_ = nullptr;
  QLabel* full_name_label_ = nullptr;
  QGroupBox* format_box_ = nullptr;
  QButtonGroup* formats_ = nullptr;
  QGroupBox* existing_box_ = nullptr;
  QButtonGroup* existing_choices_ = nullptr;
  QCheckBox* column_headers_ = nullptr;
  QPushButton* ok_button_ = nullptr;
  QPushButton* cancel_button_ = nullptr;
};

}  // namespace cw
