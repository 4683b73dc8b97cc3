/*
 * Builds the sales tax find and replace dialog by handing the shared code-choice replace dialog
 * its fixed texts and the scope text; the constructor adds nothing else.
 */
#include "grid/STaxRepU.h"

#include <utility>

namespace cw {
namespace {

// The option texts stand in digit order, fees 4 + direct costs 2 + indirect costs 1: index 3 is
// direct plus indirect, "All costs".
constexpr CodeChoiceTexts kTexts = {
    "STaxRepF",
    "Sales Tax Find and Replace",
    " Current sales tax specification ",
    " New sales tax specification ",
    {"None", "Indirect costs only", "Direct costs only", "All costs", "Fees only",
     "Fees and indirect costs", "Fees and direct costs", "Fees and all costs"},
    "Please select a sales tax specification that you want to change.",
    "Please select the new sales tax specification.",
    "Casewright is about to change each sales tax specification of '",
    false,
};

}  // namespace

TSTaxRepF::TSTaxRepF(std::string scope, QWidget* parent)
    : TCodeChoiceReplaceF(kTexts, std::move(scope), parent) {}

}  // namespace cw
