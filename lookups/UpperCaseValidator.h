#pragma once

#include <QValidator>

namespace cw {

// Turns what is typed into a box into capitals as it is typed, so that the
// box, and the field bound to it, only ever hold codes in upper case.
//
// Thread safety: user-interface thread only, as the box it validates.
class UpperCaseValidator : public QValidator {
  Q_OBJECT

 public:
  using QValidator::QValidator;
  State validate(QString& input, int& position) const override;
};

}  // namespace cw
