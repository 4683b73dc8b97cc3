/*
 * Supplies the texts of the electronic billing code replace to the shared code-choice replace
 * base. In the eight entries, Task counts 4, Activity 2 and Expense 1, and each entry's sum is its
 * place in the list: "Task and Expense" is 4 + 1 = 5 and stands at index 5.
 */
#include "grid/EBFModU.h"

#include <utility>

namespace cw {
namespace {

constexpr CodeChoiceTexts kTexts = {
    "EBFModF",
    "Electronic Billing Code Replace",
    " Find... ",
    " Replace with... ",
    {"None", "Expense", "Activity", "Expense and Activity", "Task", "Task and Expense",
     "Task and Activity", "Task, Activity and Expense"},
    "Please select an electronic billing code specification that you want to change.",
    "Please select the new electronic billing code specification.",
    "Casewright is about to change each electronic billing code specification of '",
    true,
};

}  // namespace

// Everything beyond the texts, including the scope sentence, goes to the base unchanged.
TEBFModF::TEBFModF(std::string scope, QWidget* parent)
    : TCodeChoiceReplaceF(kTexts, std::move(scope), parent) {}

}  // namespace cw
