/*
 * Upper-cases every input and always accepts it.
 */
#include "lookups/UpperCaseValidator.h"

namespace cw {

QValidator::State UpperCaseValidator::validate(QString& input, int&) const {
  input = input.toUpper();
  return Acceptable;
}

}  // namespace cw
