/*
 * Builds a choice replace dialog from a CodeChoiceTexts: two side-by-side groups of eight radio
 * buttons whose ids are the digits 0 to 7, with Replace and Cancel buttons below. Replace makes
 * sure both lists have a choice and asks the user to confirm with both entries' texts quoted. The
 * dialog closes accepted only on Yes, and Confirmed, FromChoice and ToChoice are then read by the
 * caller.
 */
#include "grid/CodeChoiceReplace.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "grid/ReplaceButtons.h"
#include "platform/MessageBox.h"
#include "platform/qt/RecordText.h"

namespace cw {
namespace {

// Room for the longest entry of either dialog at 96 dpi once shrunk.
constexpr QSize kDesignSize(580, 380);

// Each button's id in the group is its index in `entries`, which is what ties a checked button to
// its digit.
QButtonGroup* AddChoiceList(QWidget* dialog, QBoxLayout* into, const char* name,
                            const char* caption, const std::array<const char*, 8>& entries) {
  auto* box = new QGroupBox(ScreenText(caption), dialog);
  box->setObjectName(name);
  auto* group = new QButtonGroup(box);
  auto* column = new QVBoxLayout(box);
  for (int number = 0; number < static_cast<int>(entries.size()); ++number) {
    auto* button = new QRadioButton(ScreenText(entries[number]), box);
    group->addButton(button, number);
    // As wide as its caption: a click beside the caption is no choice.
    column->addWidget(button, 0, Qt::AlignLeft);
  }
  into->addWidget(box, 1);
  return group;
}

// checkedId is -1 while no button is checked, which becomes the empty string; otherwise the result
// is the single digit, for example "3".
std::string ChoiceNumber(const QButtonGroup* group) {
  const int number = group->checkedId();
  return number < 0 ? std::string() : std::to_string(number);
}

}  // namespace

// For example, 580 × 380 becomes 58 × 8 by 38 × 8, that is 464 × 304. Integer division drops any
// remainder before the multiplication.
QSize ShrunkAt96Dpi(QSize size, int dpi) {
  if (dpi != 96) return size;
  return {size.width() / 10 * 8, size.height() / 10 * 8};
}

TCodeChoiceReplaceF::TCodeChoiceReplaceF(const CodeChoiceTexts& texts, std::string scope,
                                         QWidget* parent)
    : QDialog(parent), texts_(texts), scope_(std::move(scope)) {
  setObjectName(texts.object_name);
  setWindowTitle(ScreenText(texts.caption));
  setModal(true);

  auto* lists = new QHBoxLayout;
  from_ = AddChoiceList(this, lists, "RadioGroupFrom", texts.from_caption, texts.entries);
  to_ = AddChoiceList(this, lists, "RadioGroupTo", texts.to_caption, texts.entries);

  QHBoxLayout* buttons = ReplaceAndCancelButtons(this, [this] { Replace(); });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lists, 1);
  layout->addLayout(buttons);
  resize(texts.shrinks_at_96_dpi ? ShrunkAt96Dpi(kDesignSize, logicalDpiY()) : kDesignSize);
}

std::string TCodeChoiceReplaceF::FromChoice() const {
  return ChoiceNumber(from_);
}

std::string TCodeChoiceReplaceF::ToChoice() const {
  return ChoiceNumber(to_);
}

std::string TCodeChoiceReplaceF::EntryText(const std::string& choice) const {
  // Only a single digit from 0 to 7 indexes `entries`, so an empty choice yields empty text rather
  // than reading out of range.
  if (choice.size() != 1 || choice[0] < '0' || choice[0] > '7') return {};
  return texts_.entries[static_cast<size_t>(choice[0] - '0')];
}

void TCodeChoiceReplaceF::Replace() {
  // The lists are checked in order, "from" first, and focus goes to the first button of the list
  // that is still empty.
  if (from_->checkedId() < 0) {
    ShowInformation(texts_.no_from_message);
    from_->button(0)->setFocus();
    return;
  }
  if (to_->checkedId() < 0) {
    ShowInformation(texts_.no_to_message);
    to_->button(0)->setFocus();
    return;
  }
  // The confirmation quotes both entries, for example "… 'A' to 'B'" followed by the scope text
  // and the closing question.
  const MessageAnswer answer = ShowMessage(MessageKind::kConfirmation,
                                           texts_.question_start + EntryText(FromChoice()) +
                                               "' to '" + EntryText(ToChoice()) + "'" + scope_ +
                                               "\r\rAre you SURE this is what you want to do?",
                                           MessageButtons::kYesCancel);
  // Cancel in the confirmation closes the whole dialog rejected rather than returning to the
  // lists.
  confirmed_ = answer == MessageAnswer::kYes;
  done(confirmed_ ? QDialog::Accepted : QDialog::Rejected);
}

}  // namespace cw
