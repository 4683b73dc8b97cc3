/*
 * Exercises the share form end to end. A fresh form is shown over the demo employees, driven with
 * clicks and keys, and judged by its grid, total, buttons, focus and the list it saves.
 * ShareFormTest is both fixture and driver, so Open points the driver's form_ at the form it has
 * just shown. Every message is answered by boxes_, so each Expect is placed before the action that
 * raises it. A saved list is the client code followed by 9-character entries, each a code padded
 * to four and a five-character share, e.g. "SLR 05.00".
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/TextUtil.h"
#include "records/RecordFileLayer.h"
#include "shares/MultCCAU.h"
#include "tests/shares/ShareFormDriver.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TestEnvironment.h"

namespace cw {
namespace {

using testing::ScriptedMessageBox;

constexpr char kPercentageMessage[] = "Percentage must be a number between 0.00 and 100.00.";
constexpr char kPrimaryMessage[] =
    "You may not change the primary Coordinating Attorney here. If you wish to do so, exit this "
    "screen and change the Coordinating Attorney on the client screen, then return here.";

// The share form over the demo office's employees (AKB, DMW, EVS, JRC, LFK, MEH,
// OWH, PQN, RBX, SLR, TEMP, TJO). Public, so that tables of cases can drive it.
class ShareFormTest : public ::testing::Test, public testing::ShareFormDriver {
 public:
  // LoadEmployees reads the employee codes through layer_, so the layer must look in the demo data
  // folder before any form opens.
  ShareFormTest() { layer_.SetStandardFileFolder(environment_.data_folder()); }

  void Open(const std::string& primary, const std::string& entries = "",
            bool primary_changed = false) {
    // Assigning shown_ destroys the previous form, so each case in a table gets a fresh form. The
    // client code is always "OBR0009".
    shown_ = std::make_unique<TMultCCAF>(primary, "OBR0009", entries, primary_changed);
    form_ = shown_.get();
    form_->LoadEmployees(layer_);
    form_->show();
    // Type and Press send keys to the focused widget, so the form must be the active window before
    // anything drives it. The assertion stops the test if it never becomes active.
    QApplication::setActiveWindow(form_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
  }

  std::string SavedText() {
    // Record text is padded with blanks to its full length, so trailing blanks are trimmed before
    // comparing.
    return form_->saved() ? std::string(TrimAscii(form_->saved()->record_text)) : "(not saved)";
  }

  testing::TestEnvironment environment_{[](setup::InitOptions& options) { options.demo = true; }};
  // Members initialise in declaration order, so environment_ exists before layer_ takes its
  // manager. In reverse order, shown_ is destroyed first, before the message script, the layer and
  // the environment.
  RecordFileLayer layer_{environment_.manager()};
  ScriptedMessageBox boxes_;
  std::unique_ptr<TMultCCAF> shown_;
};

using testing::ShareRows;

TEST_F(ShareFormTest, OpensOnThePrimaryAndTheStoredAttorneys) {
  struct Case {
    const char* name;
    const char* primary;
    const char* entries;
    ShareRows rows;
    bool save_enabled;
  };
  // Save starts enabled when a stored list filled a row after the primary; a lone primary row
  // leaves it disabled.
  const Case cases[] = {
      {"no list yet", "AKB", "", {{"AKB", "100.00"}}, false},
      {"stored list",
       "AKB",
       "AKB 50.00SLR 30.00JRC 05.00",
       {{"AKB", "50.00"}, {"SLR", "30.00"}, {"JRC", "05.00"}},
       true},
      // The client screen changed the primary since: its row keeps the old share.
      {"primary changed", "DMW", "AKB 100.0", {{"DMW", "100.0"}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.primary, c.entries);
    EXPECT_EQ(c.rows, Rows());
    EXPECT_EQ(c.save_enabled, Button("OKBitBtn")->isEnabled());
    // Focus starts on the primary's share, since its code cell cannot be edited here.
    EXPECT_EQ((std::pair(1, 1)), Current());
    EXPECT_FALSE(Picker()->isVisible());
  }
  EXPECT_EQ("Assign Additional Coordinating Attorneys", form_->windowTitle());
  EXPECT_EQ("CCA Code", Cell(0, 0));
  EXPECT_EQ("% share", Cell(0, 1));
  // The blank entry removes an attorney; inactive employees are offered too.
  QStringList entries;
  for (int i = 0; i < Picker()->count(); ++i)
    entries << Picker()->itemText(i);
  EXPECT_EQ((QStringList{"    ", "AKB", "DMW", "EVS", "JRC", "LFK", "MEH", "OWH", "PQN", "RBX",
                         "SLR", "TEMP", "TJO"}),
            entries);
}

TEST_F(ShareFormTest, TypedSharesAreNormalisedAndSavedAsTheRecordText) {
  Open("AKB");
  // Tab from the primary's share brings out the picker for row 2's code, and Tab from the picker
  // lands on row 2's share.
  ClickCell(1, 1);
  Type("33.34");
  Press(Qt::Key_Tab);
  EXPECT_EQ("33.34", Cell(1, 1));
  EXPECT_TRUE(Picker()->isVisible());
  Type("slr");  // typed on the code cell: the picker takes it, in capitals
  EXPECT_EQ("SLR", Picker()->currentText().toStdString());
  Press(Qt::Key_Tab);
  EXPECT_EQ((std::pair(2, 1)), Current());
  // Save stays disabled until some share after the primary holds text, and a single typed key is
  // enough.
  EXPECT_FALSE(Button("OKBitBtn")->isEnabled());
  Type("5");
  EXPECT_TRUE(Button("OKBitBtn")->isEnabled());  // a share of row 2 holds text
  Press(Qt::Key_Tab);
  Enter(3, "JRC", "7.5");
  Enter(4, "LFK", "100");
  // Shares are normalised on leaving: "5" to "5.00", "7.5" to "7.50" and "100" to "100.00". The
  // total is 33.34 + 5 + 7.5 + 100 = 145.84.
  EXPECT_EQ((ShareRows{{"AKB", "33.34"}, {"SLR", "5.00"}, {"JRC", "7.50"}, {"LFK", "100.00"}}),
            Rows());
  EXPECT_EQ("145.84", Total());

  ClickCell(4, 1);
  // The typed ".5" replaces 100.00, and clicking another cell commits it: 145.84 − 100 + 0.50 =
  // 46.34.
  Type(".5");
  ClickCell(5, 1);
  EXPECT_EQ("0.50", Cell(4, 1));
  EXPECT_EQ("46.34", Total());
  ClickCell(5, 0);  // an empty share becomes 0.00 as it is left
  EXPECT_EQ("0.00", Cell(5, 1));

  boxes_.Expect(MessageKind::kConfirmation, "Total shares do not sum to 100%. Continue anyway?",
                MessageButtons::kYesNo, MessageAnswer::kYes);
  Click("OKBitBtn");
  EXPECT_FALSE(form_->isVisible());
  // Shares are written in five characters, "5.00" as "05.00" and "0.50" as "00.50". Row 5 has no
  // code, so its 0.00 is not written.
  EXPECT_EQ("OBR0009AKB 33.34SLR 05.00JRC 07.50LFK 00.50", SavedText());
  // The form was opened with no stored entries, so this save is marked as a new record.
  EXPECT_TRUE(form_->saved()->new_record);
  EXPECT_FALSE(form_->saved()->only_primary);
}

TEST_F(ShareFormTest, AShareThatIsNoPercentageKeepsItsCell) {
  Open("AKB");
  for (const char* typed : {"150", "1.2.3", "12.345", "5%"}) {
    SCOPED_TRACE(typed);
    ClickCell(1, 1);
    Type(typed);
    boxes_.Expect(MessageKind::kError, kPercentageMessage);
    ClickCell(2, 1);
    // The refused share keeps the cursor and its text exactly as typed; nothing is normalised.
    EXPECT_EQ((std::pair(1, 1)), Current());
    EXPECT_EQ(typed, Cell(1, 1));
    EXPECT_TRUE(boxes_.AllExpectedShown());
  }
}

TEST_F(ShareFormTest, SaveRefusesTwiceTheSameAttorneyAndAnAttorneyWithoutShare) {
  struct Case {
    const char* name;
    void (*fill)(ShareFormTest&);
    const char* message;
  };
  const Case cases[] = {
      {"same attorney twice",
       [](ShareFormTest& test) {
         test.Enter(2, "SLR", "10");
         test.Enter(3, "JRC", "10");
         // Row 4 repeats the SLR of row 2, and the refusal names the repeated code.
         test.Enter(4, "SLR", "10");
       },
       "SLR appears more than once. This is not allowed."},
      {"primary again", [](ShareFormTest& test) { test.Enter(2, "AKB", "10"); },
       "AKB appears more than once. This is not allowed."},
      {"no share",
       [](ShareFormTest& test) {
         test.Enter(2, "SLR", "10");
         // Straight from the picker to Save: a share cell left empty would
         // become 0.00.
         test.ClickCell(3, 0);
         test.Type("JRC");
       },
       "Please supply a percent share for JRC."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open("AKB");
    c.fill(*this);
    boxes_.Expect(MessageKind::kError, c.message);
    Click("OKBitBtn");
    // A refused save leaves the form shown and records nothing.
    EXPECT_TRUE(form_->isVisible());
    EXPECT_FALSE(form_->saved());
  }
}

TEST_F(ShareFormTest, ATotalOtherThanAHundredAsksBeforeSaving) {
  // Starts from the stored 50/50 list. Lowering SLR to 40 makes the total 90.00, and answering No
  // to the question keeps the form open.
  Open("AKB", "AKB 50.00SLR 50.00");
  ClickCell(2, 1);
  Type("40");
  Press(Qt::Key_Tab);
  EXPECT_EQ("90.00", Total());
  boxes_.Expect(MessageKind::kConfirmation, "Total shares do not sum to 100%. Continue anyway?",
                MessageButtons::kYesNo, MessageAnswer::kNo);
  Click("OKBitBtn");
  EXPECT_TRUE(form_->isVisible());
  EXPECT_FALSE(form_->saved());

  ClickCell(1, 1);
  Type("60");
  Click("OKBitBtn");  // leaving the grid accepts the share: 100.00, no question
  EXPECT_EQ("OBR0009AKB 60.00SLR 40.00", SavedText());
  // A list was stored for this client when the form opened, so the save is not a new record.
  EXPECT_FALSE(form_->saved()->new_record);
}

TEST_F(ShareFormTest, DistributionGivesTheOddShareToItsRowAndDropsSharesWithoutCode) {
  struct Case {
    std::vector<const char*> codes;  // rows 2 on; "" leaves a row empty
    ShareRows rows;
  };
  // Three coded rows split 100 as 33.34 on the primary and 33.33 on the others. Six coded rows
  // split as five rows of 16.67 and a last row of 16.65, since 5 × 16.67 = 83.35 leaves 16.65 of
  // 100.00. The row with no code ends with no share.
  const Case cases[] = {
      {{"SLR", "", "JRC"}, {{"AKB", "33.34"}, {"SLR", "33.33"}, {"", ""}, {"JRC", "33.33"}}},
      {{"SLR", "JRC", "LFK", "MEH", "OWH"},
       {{"AKB", "16.67"},
        {"SLR", "16.67"},
        {"JRC", "16.67"},
        {"LFK", "16.67"},
        {"MEH", "16.67"},
        {"OWH", "16.65"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows.size());
    Open("AKB");
    // Row 1 holds the primary, so added attorneys start at row 2.
    int row = 2;
    for (const char* code : c.codes) {
      // Every row gets a share first: a row left without code loses it.
      if (*code == '\0') {
        ClickCell(row, 1);
        Type("20");
        Press(Qt::Key_Tab);
      } else {
        Enter(row, code, "20");
      }
      ++row;
    }
    Click("PercentageBitBtn");
    EXPECT_EQ(c.rows, Rows());
    EXPECT_EQ("100.00", Total());
  }
}

TEST_F(ShareFormTest, TheBlankEntryRemovesAnAttorneyAndClearKeepsOnlyThePrimary) {
  Open("AKB", "AKB 50.00SLR 30.00JRC 20.00");
  ClickCell(2, 0);
  Press(Qt::Key_Backspace);  // the picker's text gone, as with the blank entry
  EXPECT_EQ("", Picker()->currentText().toStdString());
  // Leaving the emptied picker clears SLR's code and share, which drops the total from 100.00 to
  // 70.00.
  Press(Qt::Key_Tab);
  EXPECT_EQ((ShareRows{{"AKB", "50.00"}, {"", ""}, {"JRC", "20.00"}}), Rows());
  EXPECT_EQ("70.00", Total());
  EXPECT_EQ((std::pair(3, 0)), Current());  // one row down

  boxes_.Expect(MessageKind::kInformation,
                "To delete an entry, highlight the Coordinating Attorney and select the first "
                "(blank) entry from the dropdown.");
  // The delete button answers with how to delete through the picker's blank entry.
  Click("DeleteRowBitBtn");

  Click("DeleteAllBitBtn");
  // Clearing keeps only the primary, gives it 100.00 and puts focus back on its share.
  EXPECT_EQ((ShareRows{{"AKB", "100.00"}}), Rows());
  EXPECT_EQ("100.00", Total());
  EXPECT_EQ((std::pair(1, 1)), Current());
  // Saving the primary alone is how a stored list is given up.
  Click("OKBitBtn");
  // A full 100 share is written as "100.0" to fit its five characters.
  EXPECT_EQ("OBR0009AKB 100.0", SavedText());
  EXPECT_TRUE(form_->saved()->only_primary);
}

TEST_F(ShareFormTest, ThePrimaryIsChangedOnlyOnTheClientScreen) {
  Open("AKB");
  boxes_.Expect(MessageKind::kError, kPrimaryMessage);
  // The first click is refused with the message, and focus lands on the primary's share instead.
  ClickCell(1, 0);  // the picker is not out yet
  EXPECT_EQ((std::pair(1, 1)), Current());

  ClickCell(2, 1);
  Press(Qt::Key_Up);
  Press(Qt::Key_Left);  // now the picker lies over the primary
  EXPECT_EQ((std::pair(1, 0)), Current());
  boxes_.Expect(MessageKind::kError, kPrimaryMessage);
  // Typing on the primary's code cell is refused, and the cursor moves one row down to row 2's
  // code cell.
  Type("X");  // typed on the grid's cell
  EXPECT_EQ((std::pair(2, 0)), Current());

  Press(Qt::Key_Up);
  // A click inside the picker gives it focus, so the next keys go to the picker rather than to the
  // grid.
  QTest::mouseClick(Picker(), Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_TRUE(Picker()->hasFocus());
  boxes_.Expect(MessageKind::kError, kPrimaryMessage);
  Type("X");  // typed into the picker
  boxes_.Expect(MessageKind::kError, kPrimaryMessage);
  Press(Qt::Key_Down);  // another entry chosen
  EXPECT_EQ("AKB", Picker()->currentText().toStdString());
  // After each refusal the picker falls back to AKB, and the cell keeps the code padded to four
  // characters.
  EXPECT_EQ("AKB ", Cell(1, 0));
}

TEST_F(ShareFormTest, ACodeNotInTheListIsRefused) {
  Open("AKB", "AKB 50.00SLR 50.00");
  const std::string message = "Please select an employee from the dropdown list.";
  ClickCell(3, 0);
  Type("ZZZ");
  boxes_.Expect(MessageKind::kInformation, message);
  // Tab from an unknown code is refused: the cursor stays on the code cell and the picker keeps
  // focus.
  Press(Qt::Key_Tab);
  EXPECT_EQ((std::pair(3, 0)), Current());
  EXPECT_TRUE(Picker()->hasFocus());
  // Saving straight from the picker checks the code as leaving it would.
  boxes_.Expect(MessageKind::kInformation, message);
  Click("OKBitBtn");
  EXPECT_TRUE(form_->isVisible());
  EXPECT_FALSE(form_->saved());
}

TEST_F(ShareFormTest, CancelWarnsOnlyWhenAListOfAnotherPrimaryWouldStayAsItIs) {
  struct Case {
    const char* name;
    bool primary_changed;
    const char* entries;
    std::vector<MessageAnswer> answers;  // the WARNING question's, in turn
    // Whether the first Cancel closes the form. If it does not, Escape is pressed and must close
    // it.
    bool closed_at_first;
  };
  const Case cases[] = {
      {"same primary", false, "AKB 50.00SLR 50.00", {}, true},
      {"changed, primary alone", true, "DMW 100.0", {}, true},
      {"changed, more attorneys", true, "DMW 50.00SLR 50.00", {MessageAnswer::kYes}, false},
  };
  const std::string warning =
      "                                    WARNING         WARNING          WARNING\r\rThe "
      "current coordinating attorney for this client is reflected in this list. The previous "
      "version of this list specified a different primary coordinating attorney. It is strongly "
      "recommended that you save this current list so that the changes are written to file. "
      "Failure to do so may result in inaccurate VAVE reports.\r\rAbort cancel to allow me to "
      "save this list to file?";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open("AKB", c.entries, c.primary_changed);
    for (MessageAnswer answer : c.answers)
      boxes_.Expect(MessageKind::kWarning, warning, MessageButtons::kYesNo, answer);
    Click("CancelBitBtn");
    EXPECT_EQ(c.closed_at_first, !form_->isVisible());
    if (form_->isVisible()) {
      // Escape cancels too. This time the warning is answered No, and the reminder follows before
      // the form closes.
      boxes_.Expect(MessageKind::kWarning, warning, MessageButtons::kYesNo, MessageAnswer::kNo);
      boxes_.Expect(MessageKind::kInformation,
                    "If you change your mind, you may return to this screen and save the changes "
                    "at any time (recommended).");
      Press(Qt::Key_Escape);
      EXPECT_FALSE(form_->isVisible());
    }
    EXPECT_FALSE(form_->saved());
  }
}

}  // namespace
}  // namespace cw
