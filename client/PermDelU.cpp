/*
 * Runs the permanent deletion of a deleted client. Run opens the deleted-clients file through
 * PermanentDeletion and turns each record into a list line. It then shows the TPermDelF form and
 * hands the chosen code to RemoveForGood. RemoveForGood finds the client again, opens the
 * deleted-matters file, and asks before deleting that client's matters. It deletes the client
 * record only if every counted matter went. Each SilentAbort is caught at its own step and becomes
 * a message. In the form, each selection change resets chosen_code_ and the delete button, and
 * Confirm asks once more before accepting.
 */
#include "client/PermDelU.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/DeletedClientTexts.h"
#include "client/PermanentDeletion.h"
#include "platform/MessageBox.h"
#include "platform/TextUtil.h"
#include "platform/qt/RecordText.h"
#include "records/SilentAbort.h"

namespace cw {
namespace {

constexpr char kSucceeded[] = "Operation was successful.";
constexpr char kFailed[] = "Operation failed.";

// Names the path, then adds a blank line (two carriage returns) before the second sentence.
void ShowCannotOpen(const std::string& path) {
  ShowError("Unable to open the file " + path + "." + "\r\r" +
            "This operation cannot be completed at this time.");
}

// Removes the deleted client `code` (7 characters) and its deleted matters,
// telling the outcome. The client stays unless all its matters went first.
void RemoveForGood(PermanentDeletion& files, const std::string& code) {
  // FindDeletedClient stops on the found record, and DeleteDeletedClient later deletes the current
  // record. The matter steps in between use only the other file number, so that position holds.
  try {
    // Someone may have undeleted it since the list was read; never delete
    // another record in its place.
    if (!files.FindDeletedClient(code)) {
      ShowError(kFailed);
      return;
    }
  } catch (const SilentAbort&) {
    ShowError(kFailed);
    return;
  }
  int count = 0;
  try {
    files.OpenDeletedMatters();
  } catch (const SilentAbort&) {
    // Its matters could not be looked at: removing the client now would leave
    // them behind for whoever takes the code next.
    ShowCannotOpen(files.DeletedMattersPath());
    return;
  }
  try {
    // The count compares the exact 7-character code, so `code` must be the untrimmed code taken
    // from the list line.
    count = files.CountDeletedMatters(code);
    if (count > 0) {
      // A No answer returns with nothing deleted: the client and all its matters stay.
      if (!AskYesNo("This client has " + std::to_string(count) + " matters stored in " +
                    "Casewright's deleted matter file. They will be permanently deleted as well." +
                    "\r\r" + "Proceed?")) {
        return;
      }
      const int deleted = files.DeleteDeletedMatters(code);
      // If, say, 3 matters are counted and only 2 are deleted, the message tells so and the client
      // record stays in the file.
      if (deleted < count) {
        ShowError(MattersLeftMessage(deleted, count, code));
        return;
      }
    }
    // Reached when the count was 0 or every counted matter was deleted. It removes the record
    // FindDeletedClient stopped on.
    files.DeleteDeletedClient();
  } catch (const SilentAbort&) {
    ShowError(kFailed);
    return;
  }
  // Shown only when no step threw.
  ShowInformation(kSucceeded);
}

}  // namespace

void TPermDelF::Run(RecordFileLayer& layer, const std::string& data_folder, QWidget* parent) {
  // Declared first, so its destructor closes both files on every return, after the form is gone.
  PermanentDeletion files(layer, data_folder);
  std::vector<std::string> lines;
  try {
    files.OpenDeletedClients();
  } catch (const SilentAbort&) {
    ShowCannotOpen(files.DeletedClientsPath());
    return;
  }
  try {
    for (const std::string& record : files.ReadDeletedClients())
      lines.push_back(PermanentDeleteListLine(record));
  } catch (const SilentAbort& abort) {
    // A read failure shows the abort's own text, while an open failure shows the generic
    // cannot-open message.
    ShowError(abort.text());
    return;
  }
  // No deleted clients ends the command before any form is shown.
  if (lines.empty()) {
    ShowInformation("Nothing to do! There are no previously deleted clients in your database.");
    return;
  }
  TPermDelF form(parent);
  form.SetLines(lines);
  // Cancel or a closed window ends here. An accepted form always has a code, since Confirm accepts
  // only with one.
  if (form.exec() != QDialog::Accepted) return;
  RemoveForGood(files, form.ChosenCode());
}

TPermDelF::TPermDelF(QWidget* parent) : QDialog(parent) {
  setObjectName("TPermDelF");
  setWindowTitle("Please select the client that you wish to permanently delete");

  list_ = new QListWidget(this);
  list_->setObjectName("ListBox1");
  // Several lines may be selected, but LineChosen takes only the first selected row in list order.
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Lines are sorted by their text, so the row order can differ from the file's record order.
  list_->setSortingEnabled(true);
  // The lines are columns of fixed width.
  list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Half of 112 wide characters in the fixed font, that is 56 character widths.
  list_->setMinimumWidth(list_->fontMetrics().horizontalAdvance(QString(112, 'M')) / 2);
  connect(list_, &QListWidget::itemSelectionChanged, this, &TPermDelF::LineChosen);

  auto* cancel = new QPushButton("&Cancel", this);
  cancel->setObjectName("CancelBitBtn");
  delete_button_ = new QPushButton("&Permanently Delete Client", this);
  delete_button_->setObjectName("PermDeleteBitBtn");
  // Off until a selection yields a code.
  delete_button_->setEnabled(false);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(delete_button_, &QPushButton::clicked, this, &TPermDelF::Confirm);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cancel);
  buttons->addWidget(delete_button_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
}

// Clearing first makes a second call replace the lines instead of adding to them.
void TPermDelF::SetLines(const std::vector<std::string>& lines) {
  list_->clear();
  for (const std::string& line : lines)
    list_->addItem(ScreenText(line));
}

// Worked out from scratch on each selection change. With no row selected, or no code found in a
// line, chosen_code_ stays empty and the delete button turns off.
void TPermDelF::LineChosen() {
  chosen_code_.clear();
  for (int row = 0; row < list_->count(); ++row) {
    if (list_->item(row)->isSelected()) {
      // The shown text is turned back into record text before CodeOfListLine takes the code from
      // it.
      chosen_code_ = CodeOfListLine(RecordText(list_->item(row)->text()));
      break;
    }
  }
  delete_button_->setEnabled(!chosen_code_.empty());
}

void TPermDelF::Confirm() {
  // A second guard for a click with no code, beside the disabled button.
  if (chosen_code_.empty()) return;
  // Only the shown code is trimmed; chosen_code_ keeps its padding for the exact matter match.
  if (AskYesNo("Are you sure you wish to PERMANENTLY remove the client " +
               std::string(TrimAscii(chosen_code_)) + " from Casewright?")) {
    accept();
  }
}

}  // namespace cw
