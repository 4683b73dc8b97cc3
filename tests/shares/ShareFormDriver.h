#pragma once

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <string>
#include <utility>
#include <vector>

#include "platform/TextUtil.h"
#include "shares/MultCCAU.h"

namespace cw::testing {

// The codes (trimmed) and shares of rows 1 to 10 as the grid shows them, down to
// the last filled row.
using ShareRows = std::vector<std::pair<std::string, std::string>>;

// Drives a shown share form as the user does, with keys and clicks, and reads
// what it shows.
class ShareFormDriver {
 public:
  explicit ShareFormDriver(TMultCCAF* form = nullptr) : form_(form) {}

  QTableWidget* Grid() { return form_->findChild<QTableWidget*>("StringGridCCA"); }
  QComboBox* Picker() { return form_->findChild<QComboBox*>("ComboBoxEmp"); }
  QPushButton* Button(const char* name) { return form_->findChild<QPushButton*>(name); }
  std::string Cell(int row, int column) { return Grid()->item(row, column)->text().toStdString(); }
  std::string Total() {
    return form_->findChild<QLineEdit*>("EditTotalPercent")->text().toStdString();
  }
  std::pair<int, int> Current() { return {Grid()->currentRow(), Grid()->currentColumn()}; }
  ShareRows Rows() {
    ShareRows rows;
    for (int row = 1; row <= 10; ++row)
      rows.emplace_back(std::string(TrimAscii(Cell(row, 0))), Cell(row, 1));
    while (!rows.empty() && rows.back() == ShareRows::value_type())
      rows.pop_back();
    return rows;
  }

  void ClickCell(int row, int column) {
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {},
                      Grid()->visualRect(Grid()->model()->index(row, column)).center());
  }
  void Click(const char* name) { QTest::mouseClick(Button(name), Qt::LeftButton); }
  // Keys go where the user's would: to the focused control.
  void Type(const char* text) {
    for (const char* c = text; *c != '\0'; ++c)
      QTest::keyClick(QApplication::focusWidget(), *c);
  }
  void Press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
  // Picks `code` for `row` and types its share: a click on the code cell, the
  // code, Tab, the share, Tab.
  void Enter(int row, const char* code, const char* share) {
    ClickCell(row, 0);
    Type(code);
    Press(Qt::Key_Tab);
    Type(share);
    Press(Qt::Key_Tab);
  }

 protected:
  TMultCCAF* form_;
};

}  // namespace cw::testing
