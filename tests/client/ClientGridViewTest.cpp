/*
 * Tests the client grid view opened from the client screen. The fixture starts the client office
 * and adds three more clients. InGrid opens the grid with the screen's button and runs steps
 * inside its modal loop through a zero-delay timer; InDialog does the same for dialogs the grid
 * opens, and it can be nested. Clicks on rows, titles, radio buttons and the red navigator arrows
 * check sorting, incremental search, selection walking and criteria search. Further tests cover
 * find-and-replace, hand-over of a selection to the screen's scan, and refusal while a client is
 * being edited or without the right.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

#include "data/TableModel.h"
#include "grid/ClientGridU.h"
#include "grid/ClientGridView.h"
#include "tests/client/ClientOfficeFixture.h"
#include "tests/grid/DialogDriver.h"

namespace cw::testing {
namespace {

// The office of the client screen tests and a few more clients, with the grid
// view opened from the screen's Search/Replace button and driven by clicks and keys.
class ClientGridViewTest : public ClientOfficeFixture {
 protected:
  // C300 Jones, C400 Adams and C500 Zeller join the fixture's clients, giving five rows whose last
  // names sort differently from their codes.
  void SetUp() override {
    StartOffice();
    for (const auto& [code, first, last] :
         std::vector<std::tuple<std::string, std::string, std::string>>{
             {"C300", "Cy", "Jones"}, {"C400", "Di", "Adams"}, {"C500", "Ed", "Zeller"}}) {
      Add("yclient.lf", "YCLIENT",
          {{"Client Code", code}, {"Client First Name", first}, {"Client Last Name", last}});
    }
  }

  // Opens the grid view, runs `steps` in it and closes it with Finished if the
  // steps left it open.
  void InGrid(const std::function<void(TClientGridF&)>& steps) {
    bool ran = false;
    // The timer is queued before the click below opens the grid, so it runs inside the grid's
    // modal loop; when no grid is found it records a failure and returns without touching
    // anything.
    QTimer::singleShot(0, [&] {
      auto* grid = qobject_cast<TClientGridF*>(QApplication::activeModalWidget());
      if (grid == nullptr) {
        ADD_FAILURE() << "the grid view did not open";
        return;
      }
      steps(*grid);
      ran = true;
      // Rejects a grid the steps left open, so the click that opened it returns.
      if (grid->isVisible()) grid->reject();
    });
    QTest::mouseClick(screen_->findChild<QPushButton*>("GridViewBitBtn"), Qt::LeftButton);
    EXPECT_TRUE(ran);
  }

  static ClientGridView* Grid(TClientGridF& grid) {
    return grid.findChild<ClientGridView*>("ClientGrid");
  }
  // Column 0 holds the client code; when the code is missing it reports a failure and returns -1.
  static int RowOf(TClientGridF& grid, const std::string& code) {
    TableModel* rows = Grid(grid)->Rows();
    for (int row = 0; row < rows->rowCount(); ++row) {
      if (rows->CellText(row, 0) == code) return row;
    }
    ADD_FAILURE() << code << " is not among the grid's rows";
    return -1;
  }
  static void ClickRow(TClientGridF& grid, const std::string& code,
                       Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    ClientGridView* view = Grid(grid);
    // Clicks the centre of the row's code cell in the viewport, so Ctrl as modifier goes through
    // the view's own selection handling.
    const QRect cell = view->visualRect(view->Rows()->index(RowOf(grid, code), 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, cell.center());
  }
  static std::string CurrentCode(TClientGridF& grid) {
    return Grid(grid)->CurrentText("Client Code");
  }
  static void Click(TClientGridF& grid, const char* name) {
    QTest::mouseClick(grid.findChild<QAbstractButton*>(name), Qt::LeftButton);
  }
  static std::vector<std::string> Codes(TClientGridF& grid) {
    std::vector<std::string> codes;
    TableModel* rows = Grid(grid)->Rows();
    for (int row = 0; row < rows->rowCount(); ++row)
      codes.push_back(rows->CellText(row, 0));
    return codes;
  }
  // Runs `steps` in the modal dialog that `open` opens.
  static void InDialog(const std::function<void()>& open,
                       const std::function<void(QDialog&)>& steps) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) {
        ADD_FAILURE() << "no dialog opened";
        return;
      }
      steps(*dialog);
      ran = true;
      // Unlike InGrid, a dialog still open after the steps counts as a failure, because every step
      // sequence passed here is expected to close its dialog; it is rejected anyway so the opening
      // call returns.
      if (dialog->isVisible()) {
        ADD_FAILURE() << dialog->objectName().toStdString() << " was left open";
        dialog->reject();
      }
    });
    open();
    EXPECT_TRUE(ran);
  }
  // Gives the criteria dialog `value` for `field` and presses OK.
  static void SearchFor(TClientGridF& grid, const QString& field, const QString& value) {
    InDialog([&] { Click(grid, "BitBtnFind"); },
             [&](QDialog& criteria) {
               auto* fields = criteria.findChild<QTreeWidget*>("FieldList");
               // The field must match exactly; value(0) yields null when nothing matches, and the
               // ASSERT then ends the steps.
               QTreeWidgetItem* item = fields->findItems(field, Qt::MatchExactly).value(0);
               ASSERT_NE(nullptr, item);
               // Scrolls first, because an item outside the visible area cannot be clicked at its
               // rectangle.
               fields->scrollToItem(item);
               QTest::mouseClick(fields->viewport(), Qt::LeftButton, {},
                                 fields->visualItemRect(item).center());
               TypeText(criteria.findChild<QLineEdit*>("SearchValueEdit"), value);
               ClickButton(criteria, "OKBtn");
             });
  }
  // Chooses `entry` of the find and replace dialog's field list with the arrow keys.
  static void ChooseField(QDialog& dialog, const QString& entry) {
    auto* fields = dialog.findChild<QComboBox*>("ComboBox2");
    fields->setFocus();
    // Starts from the first entry and presses Down at most count times, so an entry that is not
    // there ends with the assertion failing instead of looping forever.
    QTest::keyClick(fields, Qt::Key_Home);
    for (int i = 0; i < fields->count() && fields->currentText().trimmed() != entry; ++i)
      QTest::keyClick(fields, Qt::Key_Down);
    ASSERT_EQ(entry, fields->currentText().trimmed());
  }
  QToolButton* NavigatorButton(const char* name) { return screen_->findChild<QToolButton*>(name); }
};

// Search and replace over every client, on either engine's record files.
class ClientGridViewOnEachEngine : public OnEachEngine<ClientGridViewTest> {};
RECORD_FOLDER_TEST_SUITE(ClientGridViewOnEachEngine);

TEST_F(ClientGridViewTest, ShowsEveryClientInTwoLineCellsUnderItsTitles) {
  InGrid([&](TClientGridF& grid) {
    EXPECT_EQ("Casewright Client Grid View", grid.windowTitle());
    ClientGridView* view = Grid(grid);
    QHeaderView* header = view->horizontalHeader();
    std::vector<QString> titles;
    for (int place = 0; place < header->count(); ++place) {
      // Goes by visual position and skips hidden columns, so the titles are compared in the order
      // the user sees them; two-line titles hold "\n".
      const int column = header->logicalIndex(place);
      if (!view->isColumnHidden(column)) {
        titles.push_back(view->model()->headerData(column, Qt::Horizontal).toString());
      }
    }
    EXPECT_EQ(
        (std::vector<QString>{"Code", "Name", "Address", "Phones", "Off.\nCod.", "Coord\nAtty",
                              "Tp1\nTp2", "Rate\nCode", "Sales\nTax", "Fin\nChg", "Alt\nFmt",
                              "Thresh", "Active", "", "", "First 6 Last Name\nElec Bill Codes"}),
        titles);
    EXPECT_EQ((std::vector<std::string>{"C100", "C200", "C300", "C400", "C500"}), Codes(grid));
    TableModel* rows = view->Rows();
    auto cell = [&](const char* field) {
      for (int column = 0; column < rows->columnCount(); ++column) {
        if (rows->headerData(column, Qt::Horizontal, TableModel::kFieldNameRole) == field) {
          return rows->CellText(RowOf(grid, "C100"), column);
        }
      }
      return std::string("no such column");
    };
    // Cells that show two lines separate them with "\r", as in the address "1 Main Street
    // \rSpringfield, IL 62701".
    EXPECT_EQ("Smith  Ann\r", cell("LastCommaFirst"));
    EXPECT_EQ("1 Main Street   \rSpringfield, IL 62701", cell("Address"));
    EXPECT_EQ("F\rIC", cell("SalesTaxText"));
    EXPECT_EQ("N", cell("Active"));
    EXPECT_EQ("SMITH\rA E", cell("First6Last_EBC"));
    // With no row selected, the cover is shown, the red navigator is hidden and BitBtn4 is
    // disabled.
    EXPECT_TRUE(grid.findChild<QWidget*>("PanelCover")->isVisible());
    EXPECT_FALSE(grid.findChild<QWidget*>("ClientNavigator")->isVisible());
    EXPECT_FALSE(grid.findChild<QPushButton*>("BitBtn4")->isEnabled());
  });
}

TEST_F(ClientGridViewTest, OkMakesTheCurrentRowTheShownClientAndTheGridReopensOnIt) {
  InGrid([&](TClientGridF& grid) {
    ClickRow(grid, "C300");
    // BitBtn1 makes the current row the client shown on the screen; the scan action stays disabled
    // because nothing was handed over to scan.
    Click(grid, "BitBtn1");
  });
  EXPECT_EQ("C300", CodeBox()->text());
  ASSERT_TRUE(WaitFor([&] { return screen_->EditPanelsShown(); }));
  EXPECT_EQ("Cy", screen_->ClientPanel()->FirstName()->text());
  EXPECT_FALSE(screen_->findChild<QAction*>("Scan1")->isEnabled());

  InGrid([&](TClientGridF& grid) {
    // Reopening the grid puts it on the client the screen shows, and BitBtn3 closes it with that
    // client kept.
    EXPECT_EQ("C300", CurrentCode(grid));
    Click(grid, "BitBtn3");
  });
  EXPECT_EQ("C300", CodeBox()->text());
}

TEST_F(ClientGridViewTest, SortsByTitleOrChoiceAndFindsByTyping) {
  InGrid([&](TClientGridF& grid) {
    QHeaderView* header = Grid(grid)->horizontalHeader();
    auto* search = grid.findChild<QLineEdit*>("IncrementalSearchEdit");
    // The search box takes "c4" as "C4" and moves to the first code that starts with it, C400.
    QTest::keyClicks(search, "c4");
    EXPECT_EQ("C4", search->text());
    EXPECT_EQ("C400", CurrentCode(grid));

    // The name title sorts by name and lets the search box take any case.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_TRUE(grid.findChild<QRadioButton*>()->isChecked()) << "the sort choice stays";
    EXPECT_EQ((std::vector<std::string>{"C400", "C200", "C300", "C100", "C500"}), Codes(grid));
    QTest::keyClicks(search, "Jo");
    EXPECT_EQ("Jo", search->text());
    EXPECT_EQ("C300", CurrentCode(grid));

    // The sort choice goes back to code order, the current client kept.
    auto* by_code = grid.findChild<QRadioButton*>();
    QTest::mouseClick(by_code, Qt::LeftButton);
    auto buttons = grid.findChildren<QRadioButton*>();
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    EXPECT_EQ((std::vector<std::string>{"C100", "C200", "C300", "C400", "C500"}), Codes(grid));
    EXPECT_EQ("C300", CurrentCode(grid));
  });
}

TEST_F(ClientGridViewTest, RedArrowsWalkTheSelectedRowsOnly) {
  InGrid([&](TClientGridF& grid) {
    ClickRow(grid, "C200");
    ClickRow(grid, "C500", Qt::ControlModifier);
    ClickRow(grid, "C400", Qt::ControlModifier);
    auto arrow_image = [&](const char* name) {
      return grid.findChild<QToolButton*>(name)->property("image").toInt();
    };
    // Adding rows shows the cover; removing one of more than two hides it.
    EXPECT_TRUE(grid.findChild<QWidget*>("PanelCover")->isVisible());
    // Ctrl-clicking C100 twice adds it and removes it again; dropping from four selected rows to
    // three shows the navigator.
    ClickRow(grid, "C100", Qt::ControlModifier);
    ClickRow(grid, "C100", Qt::ControlModifier);
    ASSERT_TRUE(grid.findChild<QWidget*>("ClientNavigator")->isVisible());

    // First goes to C200; its Prior arrow then shows image 5 and does nothing, while after Next it
    // shows image 1.
    Click(grid, "ClientNavigatorFirst");
    EXPECT_EQ("C200", CurrentCode(grid));
    EXPECT_EQ(5, arrow_image("ClientNavigatorPrior"));
    Click(grid, "ClientNavigatorPrior");
    EXPECT_EQ("C200", CurrentCode(grid)) << "a greyed arrow does nothing";
    Click(grid, "ClientNavigatorNext");
    EXPECT_EQ("C400", CurrentCode(grid));
    EXPECT_EQ(1, arrow_image("ClientNavigatorPrior"));
    Click(grid, "ClientNavigatorNext");
    EXPECT_EQ("C500", CurrentCode(grid));
    Click(grid, "ClientNavigatorNext");
    // Next stops at C500, and Last goes to C400, the row that was selected last.
    EXPECT_EQ("C500", CurrentCode(grid)) << "no selected row after the last one";
    Click(grid, "ClientNavigatorLast");
    EXPECT_EQ("C400", CurrentCode(grid)) << "the last one selected";
    EXPECT_EQ(5, arrow_image("ClientNavigatorNext"));
    Click(grid, "ClientNavigatorPrior");
    EXPECT_EQ("C200", CurrentCode(grid));
    Click(grid, "ClientNavigatorPrior");
    EXPECT_EQ("C200", CurrentCode(grid)) << "back where it started at the top";

    // Unselecting every row brings back the cover.
    Click(grid, "UnselectBitBtn");
    EXPECT_TRUE(grid.findChild<QWidget*>("PanelCover")->isVisible());
  });
}

TEST_F(ClientGridViewTest, SaveToScanHandsTheSelectedClientsToTheNavigatorInSelectionOrder) {
  InGrid([&](TClientGridF& grid) {
    ClickRow(grid, "C500");
    ClickRow(grid, "C200", Qt::ControlModifier);
    ClickRow(grid, "C300", Qt::ControlModifier);
    // BitBtn2 hands the three rows to the scan in the order they were selected, C500, C200 then
    // C300, and not in code order.
    Click(grid, "BitBtn2");
  });
  QAction* scan = screen_->findChild<QAction*>("Scan1");
  EXPECT_TRUE(scan->isEnabled());
  EXPECT_TRUE(scan->isChecked());
  ASSERT_TRUE(WaitFor([&] { return screen_->ClientPanel()->FirstName()->text() == "Ed"; }));
  EXPECT_EQ("C500", CodeBox()->text());

  auto click = [&](const char* name) { QTest::mouseClick(NavigatorButton(name), Qt::LeftButton); };
  click("Prior");
  EXPECT_EQ("C500", CodeBox()->text());
  // On the first scanned client, Prior is greyed and stays on C500; on the last, Next is greyed.
  EXPECT_TRUE(NavigatorButton("Prior")->property("greyed").toBool());
  click("Next");
  EXPECT_EQ("C200", CodeBox()->text());
  EXPECT_EQ("Bo", screen_->ClientPanel()->FirstName()->text());
  click("Last");
  EXPECT_EQ("C300", CodeBox()->text());
  EXPECT_TRUE(NavigatorButton("Next")->property("greyed").toBool());
  click("Next");
  EXPECT_EQ("C300", CodeBox()->text());

  // A scanned client deleted meanwhile is reported; the screen stays.
  Table clients(environment_->manager());
  clients.SetTableName(values_.data_folder + "/yclient.lf;RES:YCLIENT");
  clients.SetKeyNumber(1);
  clients.Open();
  ASSERT_TRUE(clients.FindKey({"C500"}));
  // C500 is deleted behind the screen's back, so moving to it raises the error box and the screen
  // stays on C300.
  clients.Delete();
  clients.Close();
  boxes_.Expect(MessageKind::kError, "Unable to find client C500");
  click("First");
  EXPECT_EQ("C300", CodeBox()->text());

  // Ending the scan gives the navigator back its walk through all clients.
  scan->trigger();
  EXPECT_FALSE(scan->isEnabled());
  EXPECT_FALSE(scan->isChecked());
}

TEST_F(ClientGridViewTest, SaveToScanWithoutSelectedRowsAsksToTryAgain) {
  InGrid([&](TClientGridF& grid) {
    boxes_.Expect(MessageKind::kInformation,
                  "No cases have been selected!  Do you want to try again?", MessageButtons::kYesNo,
                  MessageAnswer::kYes);
    // With no selected rows, Yes keeps the grid open for another try and No closes it; either way
    // no scan starts.
    Click(grid, "BitBtn2");
    EXPECT_TRUE(grid.isVisible());
    boxes_.Expect(MessageKind::kInformation,
                  "No cases have been selected!  Do you want to try again?", MessageButtons::kYesNo,
                  MessageAnswer::kNo);
    Click(grid, "BitBtn2");
    EXPECT_FALSE(grid.isVisible());
  });
  EXPECT_FALSE(screen_->findChild<QAction*>("Scan1")->isChecked());
}

TEST_P(ClientGridViewOnEachEngine, SearchSelectsTheFoundClientsOrShowsThemAlone) {
  Add("yclient.lf", "YCLIENT",
      {{"Client Code", "C600"}, {"Client First Name", "Al"}, {"Client Last Name", "SMITH"}});
  InGrid([&](TClientGridF& grid) {
    boxes_.Expect(MessageKind::kInformation,
                  "2 records found that match your criteria.\r\rUse the red scrolling arrows to "
                  "move from one selected record to another");
    // The search matches "smi" regardless of case, finding Smith (C100) and SMITH (C600); it
    // selects both and keeps all six rows on view.
    SearchFor(grid, "Client Last Name", "smi");
    EXPECT_EQ("C100", CurrentCode(grid));
    EXPECT_EQ(6u, Codes(grid).size()) << "every client still shows";
    EXPECT_TRUE(grid.findChild<QWidget*>("ClientNavigator")->isVisible());
    Click(grid, "ClientNavigatorNext");
    EXPECT_EQ("C600", CurrentCode(grid));

    // With no match and Show-found-only off, the box offers another search; answering No leaves
    // nothing selected, so the cover shows.
    boxes_.Expect(MessageKind::kConfirmation,
                  "No records found that match your criteria.\rSearch again?",
                  MessageButtons::kYesNo, MessageAnswer::kNo);
    SearchFor(grid, "City", "Nowhere");
    EXPECT_TRUE(grid.findChild<QWidget*>("PanelCover")->isVisible());

    // With Show-found-only on, the grid shows only the found rows, and BitBtn4 shows all rows
    // again and is disabled afterwards.
    QTest::mouseClick(grid.findChild<QCheckBox*>("CBShowFoundOnly"), Qt::LeftButton);
    SearchFor(grid, "Client Last Name", "smi");
    EXPECT_EQ((std::vector<std::string>{"C100", "C600"}), Codes(grid));
    auto* show_all = grid.findChild<QPushButton*>("BitBtn4");
    EXPECT_TRUE(show_all->isEnabled());
    Click(grid, "BitBtn4");
    EXPECT_EQ(6u, Codes(grid).size());
    EXPECT_FALSE(show_all->isEnabled());

    // With the option still on, a search that finds nothing only informs and keeps every row on
    // view.
    boxes_.Expect(MessageKind::kInformation, "No records found that match your criteria.");
    SearchFor(grid, "City", "Nowhere");
    EXPECT_EQ(6u, Codes(grid).size());
    SearchFor(grid, "Client Last Name", "smi");
    Click(grid, "BitBtn2");
  });
  EXPECT_EQ("C100", CodeBox()->text()) << "the two found are scanned";
  EXPECT_TRUE(screen_->findChild<QAction*>("Scan1")->isChecked());
}

TEST_P(ClientGridViewOnEachEngine, ReplaceChangesExactlyTheMatchingClientsWithTheirMatters) {
  Add("yclient.lf", "YCLIENT",
      {{"Client Code", "C600"}, {"Client First Name", "Al"}, {"Client Last Name", "SMITH"}});
  Add("yclient.lf", "YCLIENT",
      {{"Client Code", "C700"}, {"Client First Name", "Bea"}, {"Client Last Name", "SMITH"}});
  // Only C600 has a matter, and its copy of the last name changes along with the client.
  Add("ycase.lf", "YCASE",
      {{"Client Code", "C600"}, {"Case Suffix", "2"}, {"First 10 Client Last", "SMITH"}});
  // With the audit trail action checked, the replace run is logged into the client audit list when
  // the grid closes.
  screen_->findChild<QAction*>("Printaudittrail1")->setChecked(true);
  InGrid([&](TClientGridF& grid) {
    InDialog([&] { Click(grid, "BitBtnReplace"); },
             [&](QDialog& dialog) {
               EXPECT_EQ("Find and Replace", dialog.windowTitle());
               ChooseField(dialog, "Last Name");
               TypeText(dialog.findChild<QLineEdit*>("Edit1"), "SMITH");
               TypeText(dialog.findChild<QLineEdit*>("Edit2"), "SMYTHE");
               boxes_.Expect(MessageKind::kConfirmation,
                             "Casewright is about to change each Last Name of 'SMITH' to "
                             "'SMYTHE' for EVERY client in your database.\r\rAre you SURE this "
                             "is what you want to do?",
                             MessageButtons::kYesCancel, MessageAnswer::kYes);
               boxes_.Expect(MessageKind::kInformation, "2 occurrences have been changed.");
               // The dialog must close after the replace, because InDialog fails when it is left
               // open.
               ClickButton(dialog, "BitBtnReplace");
             });
    EXPECT_NE(Codes(grid).end(), std::find(Codes(grid).begin(), Codes(grid).end(), "C700"));
    Click(grid, "BitBtn3");
  });
  for (const char* code : {"C600", "C700"}) {
    EXPECT_EQ("SMYTHE", Client(code, "Client Last Name")) << code;
    EXPECT_EQ("SMYTHE", Client(code, "First 6 Last Name")) << code;
  }
  // C100's "Smith" stays, so the replace matches the exact text "SMITH", unlike the search.
  EXPECT_EQ("Smith", Client("C100", "Client Last Name"));
  EXPECT_EQ("SMYTHE", Stored("ycase.lf", "YCASE", {"C600", "2"}, "First 10 Client Last"));
  EXPECT_EQ("SMITH", Stored("ycase.lf", "YCASE", {"C100", "1"}, "First 10 Client Last"));
  const std::vector<std::string> log = {
      "", "Global Search and Replace of Last Name:", "  SMITH replaced with SMYTHE"};
  EXPECT_EQ(log, values_.client_audit_list);

  // The log of the run goes into the trail again when the grid closes again.
  InGrid([&](TClientGridF& grid) { Click(grid, "BitBtn3"); });
  EXPECT_EQ(6u, values_.client_audit_list.size());
}

TEST_F(ClientGridViewTest, ReplaceOverSelectedRowsKeepsClientsWithOpenMattersActive) {
  InGrid([&](TClientGridF& grid) {
    ClickRow(grid, "C200");
    ClickRow(grid, "C300", Qt::ControlModifier);
    InDialog([&] { Click(grid, "BitBtnReplace"); },
             [&](QDialog& dialog) {
               ChooseField(dialog, "Active Client");
               TypeText(dialog.findChild<QLineEdit*>("Edit1"), "Y");
               TypeText(dialog.findChild<QLineEdit*>("Edit2"), "N");
               boxes_.Expect(MessageKind::kConfirmation,
                             "Casewright is about to change each Active Client of 'Y' to 'N' for "
                             "the row(s) you have selected.\r\rAre you SURE this is what you "
                             "want to do?",
                             MessageButtons::kYesCancel, MessageAnswer::kYes);
               // C200 has open matter 7, so it is refused with this box; only C300 changes, hence
               // "1 occurrences".
               boxes_.Expect(MessageKind::kInformation,
                             "The following open matters are assigned to client C200:\r\r7\r\rAs "
                             "a result, you may not make this client inactive until each open "
                             "matter is closed.");
               boxes_.Expect(MessageKind::kInformation, "1 occurrences have been changed.");
               ClickButton(dialog, "BitBtnReplace");
             });
    Click(grid, "BitBtn3");
  });
  EXPECT_EQ("0", Client("C200", "Unassigned"));
  EXPECT_EQ("8", Client("C300", "Unassigned"));
}

TEST_F(ClientGridViewTest, BillingCodesAreSwitchedThroughTheirChoiceDialog) {
  Add("yclient.lf", "YCLIENT", {{"Client Code", "C800"}, {"Unassigned", "C"}});
  Add("yclient.lf", "YCLIENT", {{"Client Code", "C900"}, {"Unassigned", "4"}});
  InGrid([&](TClientGridF& grid) {
    InDialog([&] { Click(grid, "BitBtnReplace"); },
             [&](QDialog& dialog) {
               ChooseField(dialog, "Electronic Billing Codes");
               // The inner InDialog queues its timer while the outer dialog's steps are running,
               // so it fires inside the choice dialog's loop; the success box is queued after
               // that, because it comes only once the choice dialog has closed.
               InDialog([&] { ClickButton(dialog, "BitBtnReplace"); },
                        [&](QDialog& choices) {
                          EXPECT_EQ("Electronic Billing Code Replace", choices.windowTitle());
                          ClickRadio(choices, "RadioGroupFrom", 4);
                          ClickRadio(choices, "RadioGroupTo", 0);
                          boxes_.Expect(
                              MessageKind::kConfirmation,
                              "Casewright is about to change each electronic billing code "
                              "specification of 'Task' to 'None' for EVERY client in your "
                              "database.\r\rAre you SURE this is what you want to do?",
                              MessageButtons::kYesCancel, MessageAnswer::kYes);
                          ClickButton(choices, "BitBtnReplace");
                        });
               boxes_.Expect(MessageKind::kInformation, "2 occurrences have been changed.");
             });
    Click(grid, "BitBtn3");
  });
  // Only the two clients with the chosen code are switched: C800's "C" becomes "8" and C900's "4"
  // becomes "0", while C100 keeps "B".
  EXPECT_EQ("8", Client("C800", "Unassigned"));
  EXPECT_EQ("0", Client("C900", "Unassigned"));
  EXPECT_EQ("B", Client("C100", "Unassigned"));
}

TEST_F(ClientGridViewTest, RefusedWhileEditingOrWithoutTheRight) {
  ChooseByCode("C200");
  ASSERT_TRUE(WaitFor([&] { return screen_->EditPanelsShown(); }));
  // Typing puts the screen into editing, so the grid is refused and no modal widget opens.
  TypeInto(screen_->ClientPanel()->FirstName(), "Bob");
  boxes_.Expect(MessageKind::kInformation,
                "You must save changes or clear the current\rrecord before Client Grid View may "
                "be accessed.");
  QTest::mouseClick(screen_->findChild<QPushButton*>("GridViewBitBtn"), Qt::LeftButton);
  EXPECT_EQ(nullptr, QApplication::activeModalWidget());

  // The edit is cleared first, so this second refusal comes from right 6 alone; the menu action is
  // refused in the same way as the button.
  QTest::mouseClick(screen_->findChild<QPushButton*>("ClearBitBtn"), Qt::LeftButton);
  values_.rights.file[6 - 1] = "N";
  boxes_.Expect(MessageKind::kInformation, "Sorry, you don't have access to this function.");
  screen_->findChild<QAction*>("GridView1")->trigger();
  EXPECT_EQ(nullptr, QApplication::activeModalWidget());
}

}  // namespace
}  // namespace cw::testing
