#pragma once

#include <QDialog>
#include <QSize>
#include <array>
#include <string>

class QButtonGroup;

namespace cw {

// What makes one choice replace dialog differ from the other: its texts and
// whether it shrinks on a 96 dpi screen. The texts are record text.
struct CodeChoiceTexts {
  const char* object_name;
  const char* caption;
  const char* from_caption;  // the "from" list's group caption
  const char* to_caption;
  std::array<const char*, 8> entries;  // entry n stands for the digit n
  const char* no_from_message;         // Replace without a "from" entry
  const char* no_to_message;
  const char* question_start;  // the confirmation up to the quoted "from" entry
  bool shrinks_at_96_dpi;
};

// The size a dialog designed at `size` takes on a screen of `dpi` pixels per
// inch when it shrinks there: at 96 each side becomes its tenths, remainder
// dropped, times 8; any other `dpi` keeps `size`.
QSize ShrunkAt96Dpi(QSize size, int dpi);

// A replace whose value is one of eight digit combinations, chosen rather than
// typed: a "from" list `RadioGroupFrom` and a "to" list `RadioGroupTo` of eight
// radio buttons each, none checked at first; `BitBtnReplace` confirms the
// change with the user, `BitBtn3` cancels. Made for one use by the find and
// replace dialog, shown with exec().
//
// Thread safety: user-interface thread only.
class TCodeChoiceReplaceF : public QDialog {
  Q_OBJECT

 public:
  // Whether the user confirmed the change; the choices below are set then.
  bool Confirmed() const { return confirmed_; }
  // The chosen entries' numbers, "0" to "7"; empty while nothing is chosen.
  std::string FromChoice() const;
  std::string ToChoice() const;
  // The text of the entry that stands for `choice` ("0" to "7"); empty for any
  // other text.
  std::string EntryText(const std::string& choice) const;

 protected:
  // `scope` ends the confirmation: which clients the change applies to.
  // REQUIRES: `texts` outlives the dialog.
  TCodeChoiceReplaceF(const CodeChoiceTexts& texts, std::string scope, QWidget* parent);

 private:
  void Replace();

  const CodeChoiceTexts& texts_;
  const std::string scope_;
  QButtonGroup* from_ = nullptr;
  QButtonGroup* to_ = nullptr;
  bool confirmed_ = false;
};

}  // namespace cw
