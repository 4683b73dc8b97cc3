/*
 * Runs the printing-choices dialog for one report. GetPrinterInfo resets the controls, loads the
 * workstation's defaults through PrintDefaultsStore, fills the printers, drives and folders from
 * the PrintingMachine, selects the loaded destination and shows the dialog modally. Clicks on the
 * destination, format and existing-file groups enable and disable the controls, and focus leaving
 * the name field or folder list runs the checks OK also makes. OK confirms printer output,
 * prepares a print file, which can switch the dialog to the existing-file group, or stays open.
 * Confirm stores the remembered folder and accepts, done cancels the settings of an unconfirmed
 * close, and callers then read Settings and PdfChosen.
 */
#include "printing/PrntDefu.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/qt/Printers.h"
#include "data/DataError.h"
#include "lookups/UpperCaseTyping.h"
#include "platform/MessageBox.h"
#include "platform/TextUtil.h"
#include "platform/qt/RecordText.h"
#include "printing/FolderListBox.h"
#include "printing/PrintDefaultsStore.h"
#include "printing/PrintDrives.h"
#include "printing/PrintFileNameRules.h"
#include "printing/PrintFolderRules.h"
#include "records/SilentAbort.h"

namespace cw {
namespace {

// Host value read when the loaded folder is blank and written by Confirm whenever a folder was
// chosen.
constexpr char kRememberedFolder[] = "DefPrintToFilePath";
// Report 63's orientations.
constexpr int kOrientationItems = 2;

// A group box of radio buttons, the buttons its direct children in the order
// of `captions`, numbered from 0 in the returned group. `columns` buttons a row.
QButtonGroup* RadioGroup(QGroupBox* box, std::initializer_list<const char*> captions,
                         int columns = 1) {
  // The group and the layout are parented to the box, so Qt deletes them with it.
  auto* group = new QButtonGroup(box);
  auto* grid = new QGridLayout(box);
  int number = 0;
  for (const char* caption : captions) {
    auto* button = new QRadioButton(ScreenText(caption), box);
    // The id is the caption's position. Handlers cast it straight to Destination or Format, so
    // caption order must match the enum values.
    group->addButton(button, number);
    // As wide as its caption: a click beside the caption is no choice.
    grid->addWidget(button, number / columns, number % columns, Qt::AlignLeft);
    ++number;
  }
  return group;
}

QGroupBox* NamedGroup(const char* name, const char* title, QWidget* parent) {
  auto* box = new QGroupBox(ScreenText(title), parent);
  box->setObjectName(name);
  return box;
}

// Unchecks every button of an exclusive group.
void ClearChoice(QButtonGroup* group) {
  // An exclusive group will not let its checked button be unchecked. Switching exclusivity off
  // lets every button clear, and turning it back on restores single choice.
  group->setExclusive(false);
  for (QAbstractButton* button : group->buttons())
    button->setChecked(false);
  group->setExclusive(true);
}

void Check(QButtonGroup* group, int id) {
  // An unknown id gives no button and is ignored.
  if (QAbstractButton* button = group->button(id)) button->setChecked(true);
}

bool Inside(QWidget* widget, QWidget* area) {
  // True for the area itself or any widget nested inside it.
  return widget == area || area->isAncestorOf(widget);
}

}  // namespace

PrintingMachine ThisMachine() {
  // The real machine: the printer list of this run, the mounted volumes and the volume readiness
  // test from PrintDrives.
  return {[] { return PrinterListOfThisRun(); }, MountedDrives, DriveReady};
}

TPrntDefF::TPrntDefF(PrintingContext context, QWidget* parent)
    : TPrntDefF(std::move(context), ThisMachine(), parent) {}

// This constructor lets another PrintingMachine supply the printers, drives and readiness test;
// the other constructor delegates here with ThisMachine.
TPrntDefF::TPrntDefF(PrintingContext context, PrintingMachine machine, QWidget* parent)
    : QDialog(parent), context_(std::move(context)), machine_(std::move(machine)) {
  setObjectName("PrntDefF");
  setWindowTitle("Printing Choices");
  setModal(true);
  BuildControls();
  // The wheel would change a box's entry or the folder shown under the mouse
  // without the user meaning to.
  installEventFilter(this);
  // Each child existing once BuildControls has run gets this filter, so eventFilter sees their
  // wheel and key events.
  for (QWidget* child : findChildren<QWidget*>())
    child->installEventFilter(this);
  // focusChanged is application-wide. FocusMoved itself drops moves that end outside this dialog.
  connect(qApp, &QApplication::focusChanged, this, &TPrntDefF::FocusMoved);
}

TPrntDefF::~TPrntDefF() {
  // The children go after this object's own part: focus moving among them then
  // must not reach the handlers.
  disconnect(qApp, nullptr, this, nullptr);
}

void TPrntDefF::BuildControls() {
  destination_box_ = NamedGroup("PrinterFileScreenRG", " Print report to ", this);
  destinations_ =
      RadioGroup(destination_box_, {"Printer", "File", "Screen", "Exit without printing"});
  connect(destinations_, &QButtonGroup::idClicked, this,
          [this](int id) { ChooseDestination(static_cast<Destination>(id)); });

  existing_box_ =
      NamedGroup("DelAppPrintFileExitRG", " Print file already exists - choose one: ", this);
  existing_choices_ = new QButtonGroup(existing_box_);
  auto* existing_column = new QVBoxLayout(existing_box_);
  // As with RadioGroup, each id is the caption's position and is cast to ExistingFileChoice in the
  // handler below.
  for (int number = 0; number < static_cast<int>(kExistingFileChoiceCaptions.size()); ++number) {
    auto* button = new QRadioButton(ScreenText(kExistingFileChoiceCaptions[number]), existing_box_);
    existing_choices_->addButton(button, number);
    existing_column->addWidget(button, 0, Qt::AlignLeft);
  }
  connect(existing_choices_, &QButtonGroup::idClicked, this,
          [this](int id) { ChooseExistingFileItem(static_cast<ExistingFileChoice>(id)); });

  printer_box_ = NamedGroup("PrinterGB", " Available printers ", this);
  printers_box_ = new QComboBox(printer_box_);
  printers_box_->setObjectName("AvailPrintersCB");
  printers_box_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  printers_box_->setMinimumContentsLength(24);
  (new QVBoxLayout(printer_box_))->addWidget(printers_box_);
  // activated fires only on a user's pick, so last_printer_ follows the user and not FillPrinters'
  // own index changes.
  connect(printers_box_, &QComboBox::activated, this, [this](int index) { last_printer_ = index; });

  orientation_box_ = NamedGroup("PrintOrientationRG", " Printer orientation ", this);
  orientation_box_->setToolTip("Orientation of printing on the page");
  orientations_ = RadioGroup(orientation_box_, {"Portrait", "Landscape"}, kOrientationItems);
  connect(orientations_, &QButtonGroup::idClicked, this,
          [this](int id) { settings_.orientation_code = OrientationCode(id); });

  file_box_ = NamedGroup("PrintFileGB", " Path && filename  for print file ", this);
  drive_box_ = new QComboBox(file_box_);
  drive_box_->setObjectName("DriveComboBox1");
  drive_box_->setToolTip("Click to choose a drive");
  connect(drive_box_, &QComboBox::activated, this, &TPrntDefF::ChooseDrive);
  folder_list_ = new FolderListBox(context_.env, file_box_);
  folder_list_->setObjectName("PrintFilePathDLB");
  folder_list_->setToolTip("Double-click to choose a directory path");
  connect(folder_list_, &FolderListBox::FolderChosen, this, [this] {
    // The drive box follows the chosen folder, and the full-name label shows the new path.
    ShowDriveOfFolder();
    RefreshFullName();
  });
  auto* name_label = new QLabel("File name", file_box_);
  name_field_ = new QLineEdit(file_box_);
  name_field_->setObjectName("PrintFileNameEB");
  name_field_->setToolTip("Enter the print-to-file name ");
  name_field_->setMaxLength(kPrintFileNameFieldLength);
  name_label->setBuddy(name_field_);
  new UpperCaseTyping(name_field_);
  // Every keystroke and every programmatic setText refresh the full-name label.
  connect(name_field_, &QLineEdit::textChanged, this, &TPrntDefF::RefreshFullName);
  full_name_label_ = new QLabel(file_box_);
  full_name_label_->setObjectName("PrintFileL");
  full_name_label_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  format_box_ = NamedGroup("DataOrTextRG", " Print to file format ", file_box_);
  formats_ = RadioGroup(format_box_, {"Text", "Data", "PDF"}, 3);
  connect(formats_, &QButtonGroup::idClicked, this, &TPrntDefF::ChooseFormat);

  auto* file_grid = new QGridLayout(file_box_);
  file_grid->addWidget(drive_box_, 0, 0);
  file_grid->addWidget(folder_list_, 1, 0, 3, 1);
  file_grid->addWidget(name_label, 0, 1);
  file_grid->addWidget(name_field_, 1, 1);
  file_grid->addWidget(format_box_, 2, 1);
  file_grid->setRowStretch(3, 1);
  file_grid->addWidget(full_name_label_, 4, 0, 1, 2);
  file_grid->setColumnStretch(0, 3);
  file_grid->setColumnStretch(1, 2);

  column_headers_ = new QCheckBox("Col headers", this);
  column_headers_->setObjectName("CBLabels");
  column_headers_->setEnabled(false);
  ok_button_ = new QPushButton("OK", this);
  ok_button_->setObjectName("OKBB");
  ok_button_->setToolTip("Print this report  - or - run this program");
  // Enter in the dialog runs Ok.
  ok_button_->setDefault(true);
  connect(ok_button_, &QPushButton::clicked, this, &TPrntDefF::Ok);
  cancel_button_ = new QPushButton("Cancel", this);
  cancel_button_->setObjectName("CancelBB");
  cancel_button_->setToolTip("Exit without printing");
  // Cancel goes through reject to done, which clears the settings because nothing was confirmed.
  connect(cancel_button_, &QPushButton::clicked, this, &QDialog::reject);

  auto* left = new QVBoxLayout;
  left->addWidget(destination_box_);
  left->addWidget(existing_box_);
  left->addStretch(1);
  auto* right = new QVBoxLayout;
  right->addWidget(printer_box_);
  right->addWidget(orientation_box_);
  right->addStretch(1);
  auto* top = new QHBoxLayout;
  top->addLayout(left, 2);
  top->addLayout(right, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(column_headers_);
  buttons->addStretch(1);
  buttons->addWidget(ok_button_);
  buttons->addWidget(cancel_button_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(file_box_, 1);
  layout->addLayout(buttons);
  // The existing-file group is shown only after OK finds the print file already there.
  existing_box_->hide();
  resize(620, 520);
}

void TPrntDefF::GetPrinterInfo([[maybe_unused]] int mode, int report_number) {
  // Clears the previous printout's state first, since one dialog object may serve many printouts.
  Reset();
  if (!LoadDefaults(report_number)) {
    // A refused or failed load cancels the printout and the dialog is never shown.
    CancelPrintout(&settings_);
    return;
  }
  full_name_label_->setText(PathOnScreen(settings_.full_file_name));
  if (TrimAscii(settings_.folder).empty()) {
    // The loaded folder is blank here, so the remembered folder is used, or else the root of the
    // data folder's drive.
    settings_.folder = StartingPrintFolder(
        settings_.folder, context_.settings.ReadHostValue(kRememberedFolder), context_.data_folder);
  }
  PlaceFolderList();

  folder_list_->setEnabled(true);
  name_field_->setEnabled(true);
  destination_box_->show();
  existing_box_->hide();
  FillPrinters();
  // With two items, a loaded 'D' code selects Portrait.
  Check(orientations_, OrientationItem(settings_.orientation_code, kOrientationItems));
  // Text reports can be written as text or, through our PDF writer, as PDF;
  // never as data.
  formats_->button(static_cast<int>(Format::kData))->setEnabled(false);
  destinations_->button(static_cast<int>(Destination::kPrinter))->setEnabled(!settings_.file_only);
  destinations_->button(static_cast<int>(Destination::kScreen))->setEnabled(!settings_.file_only);

  // Any code other than 'N' ('Y', 'D', 'P' or 'R') opens on the File destination. PrepareFileName
  // may then ask to create the folder before the dialog even appears.
  if (settings_.output_code == kOutputToPrinter) {
    Check(destinations_, static_cast<int>(Destination::kPrinter));
    ChooseDestination(Destination::kPrinter);
  } else {
    Check(destinations_, static_cast<int>(Destination::kFile));
    ChooseDestination(Destination::kFile);
    PrepareFileName(settings_.folder);
  }
  // Blocks until done. The result is read afterwards through Settings and PdfChosen.
  exec();
}

const WorkingPrintSettings& TPrntDefF::Settings() const {
  return settings_;
}

bool TPrntDefF::PdfChosen() const {
  return pdf_chosen_;
}

void TPrntDefF::done(int result) {
  // Both accept and reject end here. Settings survive only an accepted or confirmed close; a
  // cancel also drops the cached data-folder list, so the next check reads the registry again.
  if (result != QDialog::Accepted && !confirmed_) {
    CancelPrintout(&settings_);
    pdf_chosen_ = false;
    data_folders_.reset();
  }
  QDialog::done(result);
}

void TPrntDefF::Reset() {
  // last_printer_ and printers_ are not reset, so the next printout starts on the last printer
  // used unless its defaults name another.
  settings_ = WorkingPrintSettings{};
  loaded_name_.clear();
  pdf_chosen_ = false;
  confirmed_ = false;
  name_field_->clear();
  name_field_->setEnabled(false);
  folder_list_->setEnabled(false);
  drive_box_->setEnabled(false);
  printers_box_->setEnabled(false);
  format_box_->setEnabled(false);
  ClearChoice(formats_);
  ClearChoice(destinations_);
  ClearChoice(existing_choices_);
}

bool TPrntDefF::LoadDefaults(int report_number) {
  // The printer list is fetched once per dialog object and then reused.
  if (printers_.empty()) printers_ = machine_.printers();
  PrintDefaultsStore store(
      context_.manager, context_.env, context_.record_files,
      {context_.data_folder, context_.program_folder, context_.workstation_id});
  try {
    // False means the user refused the default settings. DataError and SilentAbort are shown and
    // treated the same way.
    if (!store.Load(report_number, printers_, context_.now(), &settings_)) return false;
  } catch (const DataError& error) {
    ShowError(error.what());
    return false;
  } catch (const SilentAbort& error) {
    ShowError(error.what());
    return false;
  }
  // The loaded name is kept apart from the field, so switching back to File or choosing Change
  // name restores it.
  loaded_name_ = settings_.file_name;
  return true;
}

void TPrntDefF::PlaceFolderList() {
  drives_ = machine_.drives();
  drive_box_->clear();
  for (const std::string& drive : drives_)
    drive_box_->addItem(PathOnScreen(drive));
  ShowFolder(settings_.folder);
}

void TPrntDefF::ShowFolder(const std::string& folder) {
  // Fallback chain: the wanted folder if it lies on a listed drive and the list accepts it,
  // otherwise the root of the data folder's drive, otherwise the data folder itself.
  if (DriveOfFolder(folder, drives_).empty() || !folder_list_->SetFolder(folder)) {
    if (!folder_list_->SetFolder(DriveOfFolder(context_.data_folder, drives_))) {
      folder_list_->SetFolder(context_.data_folder);
    }
  }
  ShowDriveOfFolder();
}

void TPrntDefF::ShowDriveOfFolder() {
  const auto entry =
      std::find(drives_.begin(), drives_.end(), DriveOfFolder(folder_list_->Folder(), drives_));
  // Index -1 blanks the drive box when the folder lies on no listed drive.
  drive_box_->setCurrentIndex(entry == drives_.end() ? -1
                                                     : static_cast<int>(entry - drives_.begin()));
}

void TPrntDefF::FillPrinters() {
  // Signals stay blocked while the box is refilled, so no handler sees the intermediate entries.
  const QSignalBlocker quiet(printers_box_);
  printers_box_->clear();
  for (const std::string& printer : printers_)
    printers_box_->addItem(ScreenText(printer));
  const std::string_view wanted = TrimAscii(settings_.printer_name);
  for (size_t entry = 0; entry < printers_.size(); ++entry) {
    // Names are compared trimmed, so a stored "LaserA " finds "LaserA". The last match wins, and
    // with no match last_printer_ keeps its previous value.
    if (TrimAscii(printers_[entry]) == wanted) last_printer_ = static_cast<int>(entry);
  }
  // A remembered index beyond a shorter list falls back to the first printer.
  if (last_printer_ >= printers_box_->count()) last_printer_ = 0;
  printers_box_->setCurrentIndex(printers_.empty() ? -1 : last_printer_);
}

void TPrntDefF::ChooseDestination(Destination destination) {
  switch (destination) {
    case Destination::kPrinter:
      // Only the field is cleared; loaded_name_ keeps the name for a return to File.
      name_field_->clear();
      name_field_->setEnabled(false);
      folder_list_->setEnabled(false);
      drive_box_->setEnabled(false);
      printers_box_->setEnabled(true);
      orientation_box_->setEnabled(true);
      printer_box_->setEnabled(true);
      format_box_->setEnabled(false);
      return;
    case Destination::kFile:
      name_field_->setText(ScreenText(loaded_name_));
      SetFileFieldsEnabled(true);
      format_box_->setEnabled(true);
      // A format already chosen is kept. The codes 'D' and 'R' select none here, and Ok then falls
      // back to Text.
      if (ChosenFormat() == Format::kNone) {
        if (settings_.output_code == kOutputToTextFile) SelectFormat(Format::kText);
        if (settings_.output_code == kOutputToPdfFile) SelectFormat(Format::kPdf);
      }
      // Printer and orientation are enabled only when PDF is selected.
      ChooseFormat();
      settings_.output_choice = OutputChoice::kPrintFile;
      return;
    case Destination::kScreen:
      // Screen output is not offered here: the user is told so and the dialog switches to File.
      ShowInformation(kNoScreenOutputMessage);
      Check(destinations_, static_cast<int>(Destination::kFile));
      ChooseDestination(Destination::kFile);
      return;
    case Destination::kExit:
      // Exit only marks the choice; Ok then rejects the dialog.
      return;
  }
}

void TPrntDefF::ChooseFormat() {
  // A PDF file is laid out for a printer's page.
  const bool pdf = PdfSelected();
  printers_box_->setEnabled(pdf);
  orientation_box_->setEnabled(pdf);
}

void TPrntDefF::ChooseExistingFileItem(ExistingFileChoice choice) {
  switch (choice) {
    case ExistingFileChoice::kDelete:
      SetFileFieldsEnabled(true);
      return;
    case ExistingFileChoice::kAppend:
      SetFileFieldsEnabled(true);
      format_box_->setEnabled(true);
      return;
    case ExistingFileChoice::kChangeName:
      name_field_->setText(ScreenText(loaded_name_));
      SetFileFieldsEnabled(true);
      // Reruns the loaded-file preparation on the folder now shown, so an invalid restored name is
      // reported and cleared again.
      PrepareFileName(folder_list_->Folder());
      return;
    case ExistingFileChoice::kPrinter:
      SetFileFieldsEnabled(false);
      orientation_box_->setEnabled(true);
      printer_box_->setEnabled(true);
      printers_box_->setEnabled(true);
      return;
    case ExistingFileChoice::kScreen:
      ShowInformation(kNoScreenOutputMessage);
      return;
    case ExistingFileChoice::kExit:
      // The choice is recorded, but the dialog stays open until OK, which passes the choice to
      // ResolveExistingFile.
      settings_.output_choice = OutputChoice::kCancelled;
      SetFileFieldsEnabled(false);
      printers_box_->setEnabled(false);
      return;
  }
}

void TPrntDefF::ChooseDrive(int index) {
  // -1 arrives when the box is empty or blank; other out-of-range indexes are ignored the same
  // way.
  if (index < 0 || index >= static_cast<int>(drives_.size())) return;
  const std::string& drive = drives_[static_cast<size_t>(index)];
  if (!machine_.drive_ready(drive)) {
    ShowError("Drive " + drive + " is not ready.");
    // Showing the current folder again points the drive box back at its real drive.
    ShowFolder(folder_list_->Folder());
    return;
  }
  ShowFolder(drive);
  RefreshFullName();
}

void TPrntDefF::PrepareFileName(const std::string& folder) {
  // PdfSelected decides whether a loaded name with the PDF extension is accepted.
  const PrintFileStart start = PrepareLoadedPrintFile(context_.env, folder, loaded_name_,
                                                      context_.data_folder, PdfSelected());
  ShowFolder(start.folder);
  loaded_name_ = start.name;
  name_field_->setText(ScreenText(start.name));
  RefreshFullName();
  SetFileFieldsEnabled(true);
}

void TPrntDefF::Ok() {
  // Cleared on every press and set again only when UsePrintFile picks a PDF file.
  pdf_chosen_ = false;
  // A visible existing-file group means an earlier OK found the file already there.
  if (!existing_box_->isHidden()) {
    OkOnExistingFile();
    return;
  }
  if (!FolderChecked()) {
    folder_list_->setFocus();
    return;
  }
  // The format box is enabled only on the File destination. Every format other than Data, PDF
  // included, stores the text code.
  if (format_box_->isEnabled()) {
    if (ChosenFormat() == Format::kNone) SelectFormat(Format::kText);
    settings_.output_code = ChosenFormat() == Format::kData ? kOutputToDataFile : kOutputToTextFile;
  } else {
    settings_.output_code = kOutputToPrinter;
  }
  switch (ChosenDestination()) {
    case Destination::kPrinter:
      if (UseSelectedPrinter()) Confirm();
      return;
    case Destination::kFile: {
      if (!NameFieldChecked()) {
        name_field_->setFocus();
        return;
      }
      // NameFieldChecked may already have replaced a pattern with the generated name, so this
      // confirmation check sees that generated name.
      if (auto problem = CheckConfirmedFileName(TypedName(), PdfSelected())) {
        ShowMessage(problem->kind, problem->text);
        name_field_->setFocus();
        return;
      }
      const std::string full_name =
          FullPrintFileName(folder_list_->Folder(), std::string(TrimAscii(TypedName())));
      if (UsePrintFile(PreparePrintFile(context_.env, full_name, PdfSelected()))) Confirm();
      return;
    }
    // Screen never stays checked because ChooseDestination switches it to File, so nothing is
    // done.
    case Destination::kScreen:
      return;
    case Destination::kExit:
      reject();
      return;
  }
}

void TPrntDefF::OkOnExistingFile() {
  // ShowExistingFileChoices always checks Delete, so an id is present when the group is shown.
  const auto choice = static_cast<ExistingFileChoice>(existing_choices_->checkedId());
  const bool file_kept = choice == ExistingFileChoice::kDelete ||
                         choice == ExistingFileChoice::kAppend ||
                         choice == ExistingFileChoice::kChangeName;
  // These choices leave the name and folder open to change: what the user
  // typed meanwhile must pass the same checks as a first choice.
  if (file_kept) {
    if (!FolderChecked()) {
      folder_list_->setFocus();
      return;
    }
    if (!NameFieldChecked()) {
      name_field_->setFocus();
      return;
    }
  }
  const std::string name(TrimAscii(TypedName()));
  const std::string full_name = FullPrintFileName(folder_list_->Folder(), name);
  PrintFileOutcome outcome;
  // For Delete or Append, a full name that no longer names an existing file means the user typed
  // another name, so it is handled as a fresh print file.
  if (choice != ExistingFileChoice::kChangeName && file_kept &&
      !context_.env.FileExists(full_name)) {
    // Another name was typed for a file that is not there: a new print file.
    if (auto problem = CheckConfirmedFileName(name, PdfSelected())) {
      ShowMessage(problem->kind, problem->text);
      name_field_->setFocus();
      return;
    }
    outcome = PreparePrintFile(context_.env, full_name, PdfSelected());
  } else {
    // Otherwise ResolveExistingFile turns the chosen item into an outcome for UsePrintFile.
    outcome =
        ResolveExistingFile(context_.env, choice, folder_list_->Folder(), name, PdfSelected());
  }
  if (UsePrintFile(outcome)) Confirm();
}

bool TPrntDefF::UsePrintFile(PrintFileOutcome outcome) {
  switch (outcome) {
    case PrintFileOutcome::kUseFile:
      ChoosePrintFileOutput(&settings_, folder_list_->Folder(),
                            std::string(TrimAscii(TypedName())));
      if (PdfSelected()) {
        // The PDF writer prints the report on the chosen printer's page into
        // the file.
        settings_.output_choice = OutputChoice::kPrinter;
        const int printer = printers_box_->currentIndex();
        settings_.printer_name =
            printer < 0 ? std::string() : printers_[static_cast<size_t>(printer)];
        pdf_chosen_ = true;
      }
      return true;
    case PrintFileOutcome::kFileExists:
      // The dialog stays open and asks what to do with the existing file.
      ShowExistingFileChoices();
      return false;
    case PrintFileOutcome::kUsePrinter:
      return UseSelectedPrinter();
    case PrintFileOutcome::kCancel:
      reject();
      return false;
    case PrintFileOutcome::kStay:
      return false;
  }
  return false;
}

bool TPrntDefF::UseSelectedPrinter() {
  const int printer = printers_box_->currentIndex();
  // With no printer selected, for example an empty list, OK does nothing.
  if (printer < 0) return false;
  last_printer_ = printer;
  ChoosePrinterOutput(&settings_, printers_[static_cast<size_t>(printer)]);
  return true;
}

void TPrntDefF::Confirm() {
  // A failed PDF check leaves the dialog open with PDF output withdrawn.
  if (pdf_chosen_ && !context_.pdf_component_check()) {
    pdf_chosen_ = false;
    return;
  }
  if (QAbstractButton* orientation = orientations_->checkedButton()) {
    // The checked button overrides whatever orientation code the defaults loaded.
    settings_.orientation_code = OrientationCode(orientations_->id(orientation));
  }
  // A printout to a printer has no folder; the one remembered for the next
  // print file stays.
  if (!TrimAscii(settings_.folder).empty()) {
    context_.settings.StoreHostValue(kRememberedFolder, settings_.folder);
  }
  // Set before accept so that done keeps the settings.
  confirmed_ = true;
  accept();
}

void TPrntDefF::ShowExistingFileChoices() {
  SetFileFieldsEnabled(false);
  destination_box_->hide();
  existing_box_->show();
  Check(existing_choices_, static_cast<int>(ExistingFileChoice::kDelete));
  // Check has just made Delete the checked button, so checkedButton is never null here.
  existing_choices_->checkedButton()->setFocus();
}

bool TPrntDefF::NameFieldChecked() {
  const std::string name = TypedName();
  if (auto problem = CheckTypedFileName(name)) {
    ShowMessage(problem->kind, problem->text);
    return false;
  }
  // A pattern is replaced at once by the generated name, built from the report's prefix and the
  // current moment.
  if (IsFileNamePattern(name)) {
    name_field_->setText(ScreenText(
        GeneratedFileName(name, ReportFilePrefix(settings_.report_number), context_.now())));
  }
  return true;
}

bool TPrntDefF::FolderChecked() {
  // Only the File destination writes into a folder; every other destination passes.
  if (ChosenDestination() != Destination::kFile) return true;
  // The registry is read on the first check and cached until a cancelled close.
  if (!data_folders_) data_folders_ = ReadDataFolderList(context_.registry);
  return CheckPrintFolder(folder_list_->Folder(), context_.program_folder, *data_folders_);
}

void TPrntDefF::FocusMoved(QWidget* from, QWidget* to) {
  // Only a move inside the dialog counts: a message box taking the focus is not
  // the user leaving the field. OK makes both checks itself, and Cancel needs
  // neither.
  if (checking_ || !isVisible() || to == nullptr || !isAncestorOf(to)) return;
  if (to == ok_button_ || to == cancel_button_) return;
  checking_ = true;
  if (from == name_field_ && !NameFieldChecked()) {
    name_field_->setFocus();
  } else if (from == folder_list_ && !Inside(to, destination_box_) && !Inside(to, existing_box_) &&
             !FolderChecked()) {
    // A refused folder is replaced by the root of the data folder's drive.
    ShowFolder(DriveOfFolder(context_.data_folder, drives_));
    RefreshFullName();
    folder_list_->setFocus();
  }
  checking_ = false;
}

bool TPrntDefF::eventFilter(QObject* watched, QEvent* event) {
  // Every wheel event of the dialog and its children is swallowed.
  if (event->type() == QEvent::Wheel) return true;
  if (watched == name_field_ && event->type() == QEvent::KeyPress) {
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    // Only single ASCII characters are tested. A refused key is reported and never reaches the
    // field.
    if (typed.size() == 1 && typed.at(0).unicode() < 0x80 &&
        IsRefusedNameKey(static_cast<char>(typed.at(0).unicode()))) {
      ShowError(kRefusedNameKeyMessage);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

TPrntDefF::Destination TPrntDefF::ChosenDestination() const {
  // With nothing checked, -1 is raised to 0, the first caption, Printer.
  return static_cast<Destination>(std::max(destinations_->checkedId(), 0));
}

TPrntDefF::Format TPrntDefF::ChosenFormat() const {
  return static_cast<Format>(formats_->checkedId());
}

void TPrntDefF::SelectFormat(Format format) {
  Check(formats_, static_cast<int>(format));
}

bool TPrntDefF::PdfSelected() const {
  return ChosenFormat() == Format::kPdf;
}

std::string TPrntDefF::TypedName() const {
  return RecordText(name_field_->text());
}

void TPrntDefF::RefreshFullName() {
  // Called on each name change, folder choice and drive choice, so the label follows the dialog's
  // current folder and field.
  full_name_label_->setText(PathOnScreen(FullPrintFileName(folder_list_->Folder(), TypedName())));
}

void TPrntDefF::SetFileFieldsEnabled(bool enabled) {
  name_field_->setEnabled(enabled);
  folder_list_->setEnabled(enabled);
  drive_box_->setEnabled(enabled);
}

}  // namespace cw
