/*
 * Tests the "+" button that opens the share form for a client's coordinating attorneys. PressPlus
 * clicks the button and drives the modal form from a zero-delay timer. StoredList then reads the
 * share record file directly and compares the stored entries with what the form showed. Every test
 * first picks a client with ChooseByCode, because the button acts on the client currently on
 * screen.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

#include "lookups/CCAU.h"
#include "platform/FileNames.h"
#include "platform/TextUtil.h"
#include "records/RecordFileLayer.h"
#include "shares/MultCCAU.h"
#include "shares/ShareRecord.h"
#include "tests/client/ClientOfficeFixture.h"
#include "tests/shares/ShareFormDriver.h"

namespace cw {
namespace {

using testing::ShareFormDriver;
using testing::ShareRows;

// The "+" button of the coordinating-attorney panel on the office's clients:
// C100 and C200 with Eve Adams (EA) as coordinating attorney, and the employees
// JB, IN (inactive) and, added here, KC.
class ClientAttorneySharesTest : public testing::ClientOfficeFixture {
 protected:
  void SetUp() override {
    StartOffice();
    // Adds a third active employee so that three attorneys can share a client; the fixture's JB is
    // active and IN is inactive.
    Add("yempl.lf", "EMP",
        {{"Employee Code", "KC"}, {"Employee First Name", "Kim"}, {"Employee Last Name", "Cole"}});
  }

  QPushButton* Plus() { return screen_->AttorneyPanel()->AddAttorneysButton(); }

  // Clicks "+" and, when the form opens, lets `act` drive it; a form `act` left
  // open is then closed without saving. Answers whether the form opened.
  bool PressPlus(const std::function<void(ShareFormDriver&)>& act) {
    bool opened = false;
    // The click below does not return while the modal form runs, so the zero-delay timer is what
    // lets this lambda run inside the form's event loop. If a message box or nothing opens
    // instead, the cast fails and `opened` stays false.
    QTimer::singleShot(0, [&] {
      auto* form = qobject_cast<TMultCCAF*>(QApplication::activeModalWidget());
      if (form == nullptr) return;
      opened = true;
      QApplication::setActiveWindow(form);
      if (QTest::qWaitForWindowActive(form)) {
        ShareFormDriver driver(form);
        act(driver);
      } else {
        ADD_FAILURE() << "the form never became active";
      }
      // Rejecting here makes sure the click below returns even when `act` saved nothing or failed
      // halfway.
      if (form->isVisible()) form->done(QDialog::Rejected);
    });
    QTest::mouseClick(Plus(), Qt::LeftButton);
    // Lets the work queued after the form closes finish before the caller looks at the record
    // file, then gives focus back to the client screen for the next keystrokes.
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(screen_.get());
    return opened;
  }

  // The 90 entry bytes stored for `client`, trailing blanks trimmed; "(none)"
  // when it has no record.
  std::string StoredList(const std::string& client) {
    RecordFileLayer reader(environment_->manager());
    // The file is opened under number 90 with a reader of its own, so the check does not depend on
    // how the program keeps its own layer.
    reader.OpenRecordFile(90, JoinPath(values_.data_folder, kShareFileName));
    std::string record(kShareRecordLength, ' ');
    std::string found = "(none)";
    bool end = false;
    // Scans every record; if a client appeared twice, the last match would be the one returned.
    for (reader.ReadFirst(90, record, &end); !end; reader.ReadNext(90, record, &end)) {
      if (ShareRecordClient(record) == client)
        found = std::string(TrimTrailingSpaces(ShareRecordEntries(record)));
    }
    reader.CloseRecordFile(90);
    return found;
  }
};

// The share lists stored and made, on either engine's record files.
class ClientAttorneySharesOnEachEngine : public testing::OnEachEngine<ClientAttorneySharesTest> {};
RECORD_FOLDER_TEST_SUITE(ClientAttorneySharesOnEachEngine);

TEST_P(ClientAttorneySharesOnEachEngine, ThreeAttorneysAreStoredAndShownAgain) {
  struct Case {
    const char* client;
    const char* how;
    std::function<void(ShareFormDriver&)> fill;
  };
  // Both ways must end with the same three shares. With 1, 1 and 1 spread equally, each gets
  // 33.33, and the 0.01 left from 99.99 goes to the first row, EA, giving 33.34.
  const Case cases[] = {
      {"C100", "typed",
       [](ShareFormDriver& form) {
         // Cell (1, 1) is the primary attorney's share; the new value is typed over the 100.00 it
         // starts with.
         form.ClickCell(1, 1);
         form.Type("33.34");
         form.Press(Qt::Key_Tab);
         form.Enter(2, "JB", "33.33");
         form.Enter(3, "KC", "33.33");
       }},
      {"C200", "distributed equally",
       [](ShareFormDriver& form) {
         form.Enter(2, "JB", "1");
         form.Enter(3, "KC", "1");
         form.Click("PercentageBitBtn");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ChooseByCode(c.client);
    EXPECT_TRUE(Plus()->isEnabled());
    ASSERT_TRUE(PressPlus([&](ShareFormDriver& form) {
      // A client with no stored list opens with only its coordinating attorney, holding the whole
      // 100.00.
      EXPECT_EQ((ShareRows{{"EA", "100.00"}}), form.Rows());
      c.fill(form);
      EXPECT_EQ("100.00", form.Total());
      form.Click("OKBitBtn");
      EXPECT_FALSE(form.Grid()->isVisible());
    }));
    // Each stored entry is the code padded to four characters followed by the percentage, with no
    // separator. For these values that makes 9 characters per entry.
    EXPECT_EQ("EA  33.34JB  33.33KC  33.33", StoredList(c.client));
    // Reopening the form must read the list back from the file in the same order.
    ASSERT_TRUE(PressPlus([](ShareFormDriver& form) {
      EXPECT_EQ((ShareRows{{"EA", "33.34"}, {"JB", "33.33"}, {"KC", "33.33"}}), form.Rows());
    }));
  }
  // Given up again: the primary alone is no list.
  ASSERT_TRUE(PressPlus([](ShareFormDriver& form) {
    // The last loop pass left C200 selected, so only C200's list is dropped. An empty list, or the
    // primary alone, leaves no record at all.
    form.Click("DeleteAllBitBtn");
    form.Click("OKBitBtn");
  }));
  EXPECT_EQ("(none)", StoredList("C200"));
  EXPECT_EQ("EA  33.34JB  33.33KC  33.33", StoredList("C100"));
}

TEST_F(ClientAttorneySharesTest, AClientWithoutCoordinatingAttorneyIsRefused) {
  // C300 is created without a coordinating attorney, so the button must refuse before any form
  // opens.
  Add("yclient.lf", "YCLIENT",
      {{"Client Code", "C300"}, {"Client Last Name", "Nobody"}, {"Unassigned", "0"}});
  ChooseByCode("C300");
  boxes_.Expect(MessageKind::kInformation,
                "You must first assign a primary coordinating attorney before using this "
                "feature.");
  // The expected information box is answered by `boxes_`; PressPlus returns false because no share
  // form became the active modal widget.
  EXPECT_FALSE(PressPlus([](ShareFormDriver&) {}));
}

TEST_P(ClientAttorneySharesOnEachEngine, TheFirstPressMakesAMissingListFileAndTheNextOpensTheForm) {
  const std::string file = JoinPath(values_.data_folder, kShareFileName);
  // With the share file removed, the first press only creates the file and shows no form.
  environment_->RemoveRecordFile(file);
  ASSERT_FALSE(RecordFileIsKept(file));
  ChooseByCode("C100");
  EXPECT_FALSE(PressPlus([](ShareFormDriver&) {}));
  EXPECT_TRUE(RecordFileIsKept(file));
  EXPECT_TRUE(PressPlus([](ShareFormDriver& form) {
    EXPECT_EQ((ShareRows{{"EA", "100.00"}}), form.Rows());
  }));
  // After both presses the share file must not be left open on the program's own layer.
  EXPECT_FALSE(layer_->IsFileOpen(kShareFileNumber));
}

TEST_F(ClientAttorneySharesTest, AChangedAttorneyLeadsTheListAndCancelWarns) {
  ChooseByCode("C100");
  ASSERT_TRUE(PressPlus([](ShareFormDriver& form) {
    form.ClickCell(1, 1);
    form.Type("60");
    form.Press(Qt::Key_Tab);
    form.Enter(2, "JB", "40");
    form.Click("OKBitBtn");
  }));
  ASSERT_EQ("EA  60.00JB  40.00", StoredList("C100"));

  // Changes the coordinating attorney on screen only, without saving the client, so the stored
  // list still leads with EA.
  TypeInto(Box("CCACode"), "KC");
  ASSERT_TRUE(PressPlus([&](ShareFormDriver& form) {
    // The form puts the new attorney in the first row and keeps EA's 60.00.
    EXPECT_EQ((ShareRows{{"KC", "60.00"}, {"JB", "40.00"}}), form.Rows());
    boxes_.Expect(MessageKind::kWarning,
                  "                                    WARNING         WARNING          "
                  "WARNING\r\rThe current coordinating attorney for this client is reflected in "
                  "this list. The previous version of this list specified a different primary "
                  "coordinating attorney. It is strongly recommended that you save this current "
                  "list so that the changes are written to file. Failure to do so may result in "
                  "inaccurate VAVE reports.\r\rAbort cancel to allow me to save this list to "
                  "file?",
                  MessageButtons::kYesNo, MessageAnswer::kYes);
    // Because the primary differs from the stored list, Cancel asks first. Answering Yes aborts
    // the cancel, so the grid stays open and OK then saves the new list.
    form.Click("CancelBitBtn");
    EXPECT_TRUE(form.Grid()->isVisible());
    form.Click("OKBitBtn");
  }));
  EXPECT_EQ("KC  60.00JB  40.00", StoredList("C100"));
}

}  // namespace
}  // namespace cw
