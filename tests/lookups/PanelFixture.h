#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/StartupValues.h"
#include "data/CWWDatModU.h"
#include "data/TableModel.h"
#include "lookups/EditPanel.h"
#include "platform/Termination.h"
#include "records/RecordFileLayer.h"
#include "tests/support/BreakableManager.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TestEnvironment.h"

namespace cw::testing {

// A demo office whose client table stands on Acme (client type 2 "PA", attorney
// DMW), the values a panel reads, and a window that holds one panel above a box
// of its own ("After"), active and shown. Broadcasts land in sent_; the edit
// panels count as shown unless a test says otherwise.
class PanelFixture : public ::testing::Test {
 protected:
  PanelFixture() {
    values_.rights.file.fill("Y");
    auto* layout = new QVBoxLayout(window_.get());
    after_ = new QLineEdit(window_.get());
    after_->setObjectName("After");
    layout->addWidget(after_);
  }
  ~PanelFixture() override {
    manager_.broken = false;
    // Keys and calls the panels posted to themselves are delivered, not left
    // behind for a process that ends.
    QCoreApplication::processEvents();
    window_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ClearTerminationRequest();
  }

  // Opens the client table on `client`; call after changing the files.
  void OpenClients(const std::string& client = "ACM0001") {
    dm_->Client1_.Open();
    dm_->Client1_.SetKeyNumber(1);
    ASSERT_TRUE(dm_->Client1_.FindKey({client}));
  }

  PanelContext Context() {
    return PanelContext{*dm_, values_, layer_,
                        [this](const std::string& name, const std::string& text) {
                          sent_.emplace_back(name, text);
                        },
                        [this] { return edit_panels_shown_; }};
  }

  // Puts `panel` into the window, uncovered above the other box, and shows the
  // window. Several panels may share the window; it owns them.
  void Show(EditPanel* panel) {
    auto* layout = static_cast<QVBoxLayout*>(window_->layout());
    panel->setParent(window_.get());
    layout->insertWidget(layout->count() - 1, panel);
    panel->SetCovered(false);
    window_->show();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  }

  // Focuses `box` as the user would, replaces its text by typing `text`.
  static void Type(QLineEdit* box, const QString& text) {
    box->setFocus();
    QApplication::processEvents();
    box->selectAll();
    if (text.isEmpty()) {
      QTest::keyClick(box, Qt::Key_Backspace);
    } else {
      QTest::keyClicks(box, text);
    }
  }

  // The texts of `field` in the rows of the drop-down list of `box`, as the list
  // shows them when opened.
  static std::vector<std::string> ListColumn(QLineEdit* box, const std::string& field) {
    QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
    auto* grid = box->findChild<QTableView*>(box->objectName() + "DropDown");
    std::vector<std::string> texts;
    if (grid == nullptr) return texts;
    QAbstractItemModel* model = grid->model();
    while (model->canFetchMore(QModelIndex()))
      model->fetchMore(QModelIndex());
    int column = 0;
    while (column < model->columnCount() &&
           model->headerData(column, Qt::Horizontal, TableModel::kFieldNameRole)
                   .toString()
                   .toStdString() != field) {
      ++column;
    }
    for (int row = 0; row < model->rowCount(); ++row) {
      texts.push_back(model->data(model->index(row, column)).toString().toStdString());
    }
    QTest::keyClick(box, Qt::Key_Escape);
    return texts;
  }

  ScriptedMessageBox boxes_;
  TestEnvironment environment_{[](setup::InitOptions& o) {
    o.demo = true;
    o.clients = 12;
  }};
  // Breaking it fails every read of the panels' and the data module's tables.
  BreakableManager manager_{environment_.manager()};
  std::unique_ptr<TDM> dm_ = std::make_unique<TDM>(manager_, environment_.data_folder());
  RecordFileLayer layer_{environment_.manager()};
  StartupValues values_;
  bool edit_panels_shown_ = true;
  std::vector<std::pair<std::string, std::string>> sent_;
  std::unique_ptr<QWidget> window_ = std::make_unique<QWidget>();
  QLineEdit* after_;
};

}  // namespace cw::testing
