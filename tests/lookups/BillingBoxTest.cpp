/*
 * Tests TBillingBoxF, the billing box with a rate code, an alternate billing format code with a
 * drop-down list, a threshold and three status check boxes. The fixture owns the box through a
 * unique_ptr, so a test can destroy it and build another, which the file-closing test relies on.
 * The tests cover capitalised and digit-only typing, focus hand-off when a box fills, and check
 * boxes that start an edit only on a user's click. They also cover the format list and choosing
 * from it, a missing format file, when the code file is closed, the broadcast for the format
 * table, and the rate label.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "lookups/BillingBoxU.h"
#include "lookups/LookupDropDown.h"
#include "lookups/RatesU.h"
#include "tests/lookups/ClientPanelFixture.h"

namespace cw {
namespace {

class BillingBoxTest : public testing::ClientPanelFixture {
 protected:
  // Finds the label by its text; the result is null if no label reads "Rate Code".
  QLabel* RateLabel() {
    for (QLabel* label : box_->findChildren<QLabel*>()) {
      if (label->text() == "Rate Code") return label;
    }
    return nullptr;
  }

  // The long name the format list shows for each format, in list order.
  std::vector<std::pair<std::string, std::string>> Formats() {
    // FormatList is null when there is no list, so the helper fails the check and returns no
    // formats.
    LookupDropDown* list = box_->FormatList();
    EXPECT_NE(nullptr, list);
    if (list == nullptr) return {};
    list->Open();
    std::vector<std::pair<std::string, std::string>> formats;
    // Reads rows until the TableName column comes back empty, so an empty name would end the read
    // early.
    for (int row = 0; !list->Text(row, "TableName").isEmpty(); ++row) {
      formats.emplace_back(list->Text(row, "TableName").toStdString(),
                           list->Text(row, "TableLongName").toStdString());
    }
    list->Close();
    return formats;
  }

  // Inserts two records for the name, with suffixes 1 and 2, into the table dm_ names for tsc.lc
  // and STCHAR1, setting no other field.
  void AddFormat(const std::string& name) {
    Table formats(environment_.manager());
    formats.SetTableName(dm_.TableName("tsc.lc", "STCHAR1"));
    formats.Open();
    for (const char* suffix : {"1", "2"}) {
      formats.Insert();
      formats.FieldByName("TableName").SetAsString(name);
      formats.FieldByName("TableNameSuffix").SetAsString(suffix);
      formats.Post();
    }
  }

  // Built at fixture construction; reset destroys the box and with it runs its cleanup.
  std::unique_ptr<TBillingBoxF> box_ = std::make_unique<TBillingBoxF>(context());
};

TEST_F(BillingBoxTest, CodesAreTypedInCapitalsIntoTheRecord) {
  ShowActive(*box_);
  QTest::keyClicks(box_->BillingRate(), "b");
  QTest::keyClicks(box_->ABFCode(), "de");
  box_->Threshold()->selectAll();  // as entering a box does
  QTest::keyClicks(box_->Threshold(), "25x0");
  EXPECT_EQ("B", box_->BillingRate()->text());
  EXPECT_EQ("DE", box_->ABFCode()->text());
  EXPECT_EQ("250", box_->Threshold()->text());  // digits only
  dm_.Client1_.Post();
  // The posted record holds the boxes' text under the record's own field names.
  EXPECT_EQ("B", Stored("Billing Rate Code"));
  EXPECT_EQ("DE", Stored("Alt Billing Format"));
  EXPECT_EQ("250", Stored("Threshhold"));
}

TEST_F(BillingBoxTest, AFullBoxHandsFocusOn) {
  struct Case {
    const char* box;
    const char* typed;
    bool caret_home;   // Home before the last character
    const char* next;  // the box that has focus afterwards
  };
  // The rate box hands focus on at 2 characters and the format box at 3, both only with the caret
  // at the end; the threshold hands on at its fifth digit wherever the caret is.
  const Case cases[] = {
      {"BillingRate", "A1", false, "ABFCode"},
      {"BillingRate", "A", false, "BillingRate"},
      {"BillingRate", "A1", true, "BillingRate"},  // full, but the caret is not at the end
      {"ABFCode", "ST", false, "ABFCode"},
      {"ABFCode", "STD", false, "Threshhold"},
      {"ABFCode", "STD", true, "ABFCode"},
      {"Threshhold", "1234", false, "Threshhold"},
      {"Threshhold", "12345", false, "CheckBoxTask"},
      {"Threshhold", "12345", true, "CheckBoxTask"},  // at once, wherever the caret is
  };
  ShowActive(*box_);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + c.typed + (c.caret_home ? " home" : ""));
    auto* edit = box_->findChild<QLineEdit*>(c.box);
    edit->setFocus();
    edit->clear();
    const QString typed(c.typed);
    // All characters but the last are typed, then Home if asked, then the last, so the box fills
    // with the caret where the case wants it.
    QTest::keyClicks(edit, typed.chopped(1));
    if (c.caret_home) QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClicks(edit, typed.right(1));
    // Pending events are processed before the focus widget is read, in case the hand-off is
    // queued.
    QApplication::processEvents();
    ASSERT_NE(nullptr, QApplication::focusWidget());
    EXPECT_EQ(c.next, QApplication::focusWidget()->objectName());
  }
}

TEST_F(BillingBoxTest, OnlyAUsersClickOnACheckBoxStartsEditing) {
  ShowActive(*box_);
  // Loading the status boxes from code sets their checks without starting an edit.
  box_->LoadStatusBoxes(true, false, true);
  EXPECT_TRUE(box_->Task()->isChecked());
  EXPECT_FALSE(box_->Activity()->isChecked());
  EXPECT_TRUE(box_->Expense()->isChecked());
  EXPECT_EQ(TableState::kBrowse, dm_.Client1_.state());

  for (QCheckBox* check : {box_->Task(), box_->Activity(), box_->Expense()}) {
    SCOPED_TRACE(check->objectName().toStdString());
    // Cancel returns the table to browse, so each click is seen starting the edit by itself.
    dm_.Client1_.Cancel();
    // The click lands 8 pixels in, on the check box's indicator.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
    EXPECT_EQ(TableState::kEdit, dm_.Client1_.state());
  }
}

TEST_F(BillingBoxTest, TheFormatListShowsEachFormatWithItsDescription) {
  AddFormat("NEW");  // no description in the code file
  box_->Activate();
  // Rows come in format-name order.
  EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{
                {"DET", "Detailed statement"},
                {"NEW", ""},
                {"STD", "Standard statement"},
                {"TEN", "Detailed statement in tenths o"}}),  // 30 characters
            Formats());
}

TEST_F(BillingBoxTest, AFormatChosenFromTheListReachesTheRecord) {
  box_->Activate();
  ShowActive(*box_);
  box_->ABFCode()->setFocus();
  QTest::keyClicks(box_->ABFCode(), "T");
  // Typing T opens the list by itself, and Return takes the entry for TEN.
  ASSERT_TRUE(box_->FormatList()->IsOpen());
  QTest::keyClick(box_->ABFCode(), Qt::Key_Return);
  EXPECT_EQ("TEN", box_->ABFCode()->text());
  EXPECT_EQ("TEN", dm_.Client1_.FieldByName("Alt Billing Format").AsString());

  // Editing keys stop the list from opening by itself.
  QTest::keyClick(box_->ABFCode(), Qt::Key_Backspace);
  QTest::keyClicks(box_->ABFCode(), "D");
  EXPECT_FALSE(box_->FormatList()->IsOpen());
}

TEST_F(BillingBoxTest, WithoutTheFormatFileThereIsNoList) {
  std::filesystem::remove(environment_.data_folder() + "/tsc.lc");
  box_->Activate();
  EXPECT_EQ(nullptr, box_->FormatList());
  // Record file 92 is open after activation even without the format file and its list.
  EXPECT_TRUE(layer_.IsFileOpen(92));
}

TEST_F(BillingBoxTest, TheCodeFileIsClosedOnlyWhenTheBoxOpenedIt) {
  box_->Activate();
  // The box opened file 92 itself here, so destroying the box closes the file.
  EXPECT_TRUE(layer_.IsFileOpen(92));
  box_.reset();
  EXPECT_FALSE(layer_.IsFileOpen(92));

  // With file 92 already open on ytable.lf at index 1, the box reads formats through it and leaves
  // it open when destroyed, so the test closes it.
  layer_.OpenRecordFile(92, environment_.data_folder() + "/ytable.lf");
  layer_.SetIndex(92, 1);
  box_ = std::make_unique<TBillingBoxF>(context());
  box_->Activate();
  EXPECT_EQ("Standard statement", Formats().at(1).second);  // read through the open file
  box_.reset();
  EXPECT_TRUE(layer_.IsFileOpen(92));
  layer_.CloseRecordFile(92);
}

TEST_F(BillingBoxTest, TheFormatTableIsRequestedFromTheSuite) {
  struct Case {
    const char* format_code;
    const char* text;
  };
  const Case cases[] = {
      {"STD", "STD Display TSC format table"},
      {"", "### Display TSC format table"},
  };
  auto* action = box_->ABFCode()->findChild<QAction*>("ViewFormatTable1");
  ASSERT_NE(nullptr, action);
  EXPECT_EQ("View/edit this format table", action->text());
  EXPECT_TRUE(box_->ABFCode()->actions().contains(action));  // the box's pop-up menu
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    broadcasts_.clear();
    box_->ABFCode()->setText(c.format_code);
    // Each trigger sends exactly one CW_Message_ShowTSC broadcast carrying the current format
    // code.
    action->trigger();
    EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{{"CW_Message_ShowTSC", c.text}}),
              broadcasts_);
  }
}

TEST_F(BillingBoxTest, TheRateLabelAsksForARateCodeFirst) {
  ShowActive(*box_);
  box_->Threshold()->setFocus();
  // With the rate box empty, a click on the label raises the request and moves focus to the rate
  // box.
  boxes_.Expect(MessageKind::kInformation, "Please supply a billing rate.");
  QTest::mouseClick(RateLabel(), Qt::LeftButton);
  EXPECT_TRUE(box_->BillingRate()->hasFocus());
}

TEST_F(BillingBoxTest, TheRateLabelOpensTheRatesOfTheCode) {
  ShowActive(*box_);
  box_->BillingRate()->setText("C1");
  QString caption;
  int rows = -1;
  // The rates viewer runs modally, so a zero-delay timer inspects and accepts it from inside its
  // event loop before mouseClick returns.
  QTimer::singleShot(0, [&] {
    auto* viewer = qobject_cast<TRatesF*>(QApplication::activeModalWidget());
    ASSERT_NE(nullptr, viewer);
    caption = viewer->windowTitle();
    rows = viewer->Grid()->rowCount();
    viewer->accept();
  });
  QTest::mouseClick(RateLabel(), Qt::LeftButton);
  EXPECT_EQ("Assigned rates for C1", caption);
  EXPECT_EQ(9, rows);  // the active partners, associates and paralegals
  // Files 18 and 3 are closed again once the viewer is accepted.
  EXPECT_FALSE(layer_.IsFileOpen(18));
  EXPECT_FALSE(layer_.IsFileOpen(3));
}

}  // namespace
}  // namespace cw
