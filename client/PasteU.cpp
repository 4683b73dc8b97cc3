/*
 * Builds the modal paste-choice dialog: eight rows, each a check box beside a plain-text label,
 * made from the kRows table in Part order, and an OK, Cancel and Help row. Choose rewrites every
 * label from the clip and runs the dialog; the caller then asks Chosen for each part. The boxes
 * are checked only in the constructor, and neither Choose nor OK nor Cancel resets them, so the
 * marks carry over from one Choose to the next on the same object. The order of use is construct
 * once, then Choose, then Chosen.
 */
#include "client/PasteU.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/MessageBox.h"
#include "platform/TextUtil.h"
#include "platform/qt/RecordText.h"

namespace cw {
namespace {

constexpr char kIntroduction[] =
    " By default, all portions of the address on the Casewright Clipboard are pasted to the new "
    "location.  Change this behavior by unchecking one or more of the boxes below.";

constexpr char kHelp[] =
    "If you are pasting over an existing address and wish to preserve\rsome of the current "
    "information, or you just want to paste portions of the\raddress currently on the "
    "clipboard, uncheck the box of any item you do not\rwant pasted.\r\rFor example, if you "
    "wish to change address information for a client, but\rnot the client's name, then uncheck "
    "\"First Name Line\" and the existing name\rwill not be overwritten.\r\rPlease contact "
    "Norvane, Inc. for additional clarification.";

// One row of the table: the object name of the check box, its caption, and the object name of the
// label beside it.
struct PartRow {
  const char* box_name;
  const char* caption;
  const char* label_name;
};

// Indexed by the value of Part, so the rows must stay in the enum's order. Adding a part means
// raising kParts and adding a row here.
constexpr PartRow kRows[TPasteF::kParts] = {
    {"CheckBox1", "Client Name", "LabelFirstNameLine"},
    {"CheckBox2", "Additional Name or Contact", "LabelAdditionalName"},
    {"CheckBox3", "Address Line 1", "LabelAddressLine1"},
    {"CheckBox4", "Address Line 2", "LabelAddressLine2"},
    {"CheckBox5", "City", "LabelCity"},
    {"CheckBox6", "State, Zip Code and/or Country", "LabelState"},
    {"CheckBox7", "Phone 1", "LabelPhone1"},
    {"CheckBox8", "Phone 2", "LabelPhone2"},
};

// What each label shows, by part.
std::string LabelText(TPasteF::Part part, const TClipAddress& clip) {
  // Only trailing spaces are cut; leading spaces stay in the label.
  const auto trimmed = [](const std::string& value) {
    return std::string(TrimTrailingSpaces(value));
  };
  switch (part) {
    case TPasteF::Part::kClientName:
      // The name line comes from ClipNameLine as it is, without the trailing-space trim the other
      // parts get.
      return ClipNameLine(clip);
    case TPasteF::Part::kAdditionalName:
      return trimmed(clip.additional_name);
    case TPasteF::Part::kAddressLine1:
      return trimmed(clip.address_line_1);
    case TPasteF::Part::kAddressLine2:
      return trimmed(clip.address_line_2);
    case TPasteF::Part::kCity:
      return trimmed(clip.city);
    case TPasteF::Part::kStateZipCountry:
      return trimmed(clip.state_zip_country);
    case TPasteF::Part::kPhone1:
      return trimmed(clip.phone_1);
    case TPasteF::Part::kPhone2:
      return trimmed(clip.phone_2);
  }
  // Reached only for a value outside the enum, which leaves its label empty.
  return {};
}

}  // namespace

TPasteF::TPasteF(QWidget* parent) : QDialog(parent) {
  setObjectName("PasteF");
  setWindowTitle("Paste Operation Choices");
  setModal(true);

  auto* introduction = new QLabel(kIntroduction, this);
  introduction->setObjectName("Label1");
  introduction->setWordWrap(true);

  auto* rows = new QGridLayout;
  // The row index is also the Part value. Each box and label is stored at that index in boxes_ and
  // labels_, which Choose and Chosen rely on.
  for (int row = 0; row < kParts; ++row) {
    boxes_[row] = new QCheckBox(kRows[row].caption, this);
    boxes_[row]->setObjectName(kRows[row].box_name);
    // The only place a box is set checked.
    boxes_[row]->setChecked(true);
    labels_[row] = new QLabel(this);
    labels_[row]->setObjectName(kRows[row].label_name);
    // The clip's text is shown as it is, whatever marks it holds.
    labels_[row]->setTextFormat(Qt::PlainText);
    // As wide as its caption: a click beside the caption is no click on the box.
    rows->addWidget(boxes_[row], row, 0, Qt::AlignLeft);
    rows->addWidget(labels_[row], row, 1);
  }
  // The label column takes all the spare width, so long values get the room.
  rows->setColumnStretch(1, 1);

  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("BitBtnSave");
  // As the default button, OK is what Enter presses.
  ok->setDefault(true);
  auto* cancel = new QPushButton("&Cancel", this);
  cancel->setObjectName("CloseBitBtn");
  auto* help = new QPushButton("&Help", this);
  help->setObjectName("HelpBitBtn");
  // accept and reject end exec with Accepted and Rejected, which is what Choose returns on.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, &TPasteF::ShowHelp);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* button : {ok, cancel, help})
    buttons->addWidget(button);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(introduction);
  layout->addLayout(rows);
  layout->addLayout(buttons);
}

// The labels are rewritten on every call, so a value from an earlier clip never stays on screen.
// The check marks are left untouched.
bool TPasteF::Choose(const TClipAddress& clip) {
  for (int row = 0; row < kParts; ++row) {
    labels_[row]->setText(ScreenText(LabelText(static_cast<Part>(row), clip)));
  }
  // exec blocks until OK, Cancel or the window is closed. A closed window counts as rejected, so
  // Choose answers false.
  return exec() == QDialog::Accepted;
}

// Reads the box at the part's index. After Cancel it still reports the marks as the user left
// them.
bool TPasteF::Chosen(Part part) const {
  return boxes_[static_cast<int>(part)]->isChecked();
}

// The help text appears in an information box, and the dialog stays open behind it.
void TPasteF::ShowHelp() {
  ShowInformation(kHelp);
}

}  // namespace cw
