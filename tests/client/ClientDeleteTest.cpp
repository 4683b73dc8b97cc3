/*
 * Tests deleting, undeleting and permanently deleting clients on the client screen. The fixture
 * adds one client without matters to the client file and two clients to the deleted-clients file.
 * The tests then drive the screen's buttons, menu actions and modal forms with simulated clicks.
 * Each message box a step should raise is queued on boxes_ beforehand with the answer to give.
 * Results are read back by opening the record files afresh through the environment's manager, so
 * they reflect what was written rather than the screen's open tables.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/SecurityRights.h"
#include "client/PermDelU.h"
#include "client/UndeleteU.h"
#include "shares/ShareListFile.h"
#include "shares/ShareRecord.h"
#include "tests/client/ClientOfficeFixture.h"

namespace cw {
namespace {

// Confirmation text that every delete from the screen raises before anything changes, whichever of
// the button or the menu action starts it.
constexpr char kAskDelete[] = "Are you sure you want to delete this record?";

// The office of ClientOfficeFixture (whose two clients have matters), with a
// client without matters, C300, and two deleted clients, D100 and D200.
class ClientDeleteTest : public testing::ClientOfficeFixture {
 protected:
  // Writes D200 before D100 into clntsave.lf, so lists that show D100 before D200 prove they
  // follow the key and not the write order; D200 alone gets a phone number, which the undelete
  // test checks survives the round trip.
  void StartWithDeletedClients() {
    StartOffice();
    Add("yclient.lf", "YCLIENT",
        {{"Client Code", "C300"},
         {"Client First Name", "Cy"},
         {"Client Last Name", "Free"},
         {"City", "Dover"},
         {"CCA", "EA"},
         {"Unassigned", "0"}});
    Add("clntsave.lf", "YCLIENT",
        {{"Client Code", "D200"},
         {"Client First Name", "Di"},
         {"Client Last Name", "Gone"},
         {"City", "Troy"},
         {"Phone 1", "555-0200"}});
    Add("clntsave.lf", "YCLIENT",
        {{"Client Code", "D100"},
         {"Client First Name", "Al"},
         {"Client Last Name", "Away"},
         {"City", "Rome"}});
  }

  // Whether `file` holds a client record with `code`.
  bool Holds(const std::string& file, const std::string& code) {
    // Opens its own Table on key 1 (the client code) for each call and closes it again, so the
    // answer does not depend on the screen's open tables or their current rows.
    Table table(environment_->manager());
    table.SetTableName(values_.data_folder + "/" + file + ";RES:YCLIENT");
    table.SetKeyNumber(1);
    table.Open();
    const bool found = table.FindKey({code});
    table.Close();
    return found;
  }

  // The client codes of the deleted matters, in file order.
  std::vector<std::string> DeletedMatterCodes() {
    // Walks key 1 from the first record, so the order is the key order: in the permanent-delete
    // test, matters written as D200, D100, D100, D100, C100 come back as C100 then D200 once
    // D100's are gone; the IsEmpty check ends the loop at once on an empty file.
    Table table(environment_->manager());
    table.SetTableName(values_.data_folder + "/CaseSave.LF;RES:YCASE");
    table.SetKeyNumber(1);
    table.Open();
    std::vector<std::string> codes;
    for (table.First(); !table.IsEmpty() && !table.Eof(); table.Next())
      codes.push_back(table.FieldByName("Client Code").AsString());
    table.Close();
    return codes;
  }

  // Both look widgets up by object name and yield null when no child has that name, so a renamed
  // widget makes the test crash on its first use.
  QPushButton* Button(const char* name) { return screen_->findChild<QPushButton*>(name); }
  QAction* Action(const char* name) { return screen_->findChild<QAction*>(name); }

  // Runs `inside` on the modal form of type `Form` that `open` opens.
  template <typename Form>
  void WithForm(const std::function<void()>& open, const std::function<void(Form&)>& inside) {
    // The zero-delay timer is queued before open() runs, so it fires inside the modal event loop
    // that open() starts; a failed ASSERT only leaves the lambda, and then `seen` stays false and
    // the EXPECT below reports it.
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* form = qobject_cast<Form*>(QApplication::activeModalWidget());
      ASSERT_NE(nullptr, form);
      seen = true;
      inside(*form);
      // Rejecting a form that the steps left open ends its modal loop, so open() returns instead
      // of hanging the test.
      if (form->isVisible()) form->reject();
    });
    open();
    EXPECT_TRUE(seen);
    // The screen is the active window again, as it is once a form closes.
    QApplication::setActiveWindow(screen_.get());
  }

  // Clicks the centre of the item's rectangle in the viewport, so selection goes through the
  // list's own mouse handling and Ctrl as modifier adds to the selection instead of replacing it.
  static void ClickLine(QListWidget* list, int row, Qt::KeyboardModifiers modifiers = {}) {
    QListWidgetItem* item = list->item(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                      list->visualItemRect(item).center());
  }
  static std::vector<std::string> Lines(const QListWidget* list) {
    std::vector<std::string> lines;
    for (int row = 0; row < list->count(); ++row)
      lines.push_back(list->item(row)->text().toStdString());
    return lines;
  }
};

// Deleting and undeleting, on either engine's record files.
class ClientDeleteOnEachEngine : public testing::OnEachEngine<ClientDeleteTest> {};
RECORD_FOLDER_TEST_SUITE(ClientDeleteOnEachEngine);

TEST_P(ClientDeleteOnEachEngine, DeleteMovesTheClientToTheDeletedClientsWithItsShareList) {
  StartWithDeletedClients();
  ShareListSession sharing(*layer_, values_.data_folder, *record_files_);
  ASSERT_TRUE(sharing.Open("EA", "C300"));
  // The share list is stored for C300 before the delete, so the test can show that deleting the
  // client also empties its share list.
  SavedShareList saved{"C300   EA  50.00JB  50.00", false, true};
  // Pads the record text with spaces to the fixed share record length before it is stored.
  saved.record_text.resize(kShareRecordTextLength, ' ');
  sharing.Store(saved);
  ChooseByCode("C300");
  ASSERT_EQ("Viewing Current Record", screen_->StateText());
  ASSERT_TRUE(Button("DeleteBitBtn")->isEnabled());
  ASSERT_TRUE(Action("Deletethisclient1")->isEnabled());
  // Taken before the delete so that only the lines the delete appends are compared below.
  const std::vector<std::string> audit_before = values_.client_audit_list;

  // Expected boxes must be queued before the click, because the box is raised while the click is
  // being handled.
  boxes_.Expect(MessageKind::kConfirmation, kAskDelete, MessageButtons::kYesNo,
                MessageAnswer::kYes);
  QTest::mouseClick(Button("DeleteBitBtn"), Qt::LeftButton);

  EXPECT_FALSE(Holds("yclient.lf", "C300"));
  EXPECT_EQ("Dover", Stored("clntsave.lf", "YCLIENT", {"C300"}, "City"));
  EXPECT_EQ("Free", Stored("clntsave.lf", "YCLIENT", {"C300"}, "Client Last Name"));
  EXPECT_EQ("EA", Stored("clntsave.lf", "YCLIENT", {"C300"}, "CCA"));
  ShareListSession after(*layer_, values_.data_folder, *record_files_);
  ASSERT_TRUE(after.Open("EA", "C300"));
  EXPECT_EQ("", after.stored_entries());
  std::vector<std::string> audit = audit_before;
  // A delete appends two empty lines and then one line naming the client, with spaces between the
  // name and "has been deleted.".
  audit.insert(audit.end(),
               {"", "", "Client Code: C300  Client Name: Cy Free    has been deleted."});
  EXPECT_EQ(audit, values_.client_audit_list);
  EXPECT_EQ("Waiting for Input", screen_->StateText());
  // After a delete the screen is back to waiting: the code box is empty and focused and Delete is
  // disabled, since there is no current record.
  EXPECT_EQ("", CodeBox()->text());
  EXPECT_TRUE(CodeBox()->hasFocus());
  EXPECT_FALSE(Button("DeleteBitBtn")->isEnabled());

  // The code is taken now, and the undelete list offers the client.
  WithForm<TUndeleteF>([&] { QTest::mouseClick(Button("UndeleteBitBtn"), Qt::LeftButton); },
                       [&](TUndeleteF& form) {
                         EXPECT_EQ("Casewright Undelete", form.windowTitle());
                         const std::vector<std::string> lines = Lines(form.List());
                         ASSERT_EQ(3u, lines.size());
                         // Each undelete line is padded into columns: code to 8 characters ("C300"
                         // plus 4 spaces), last name to 41 ("Free" plus 37), first name to 32
                         // ("Cy" plus 30) and city to 30 ("Dover" plus 25).
                         EXPECT_EQ(std::string("C300    Free") + std::string(37, ' ') + "Cy" +
                                       std::string(30, ' ') + "Dover" + std::string(25, ' '),
                                   lines[0]);
                         // The list runs in code order: the new C300 first, then D100 and D200,
                         // although D200 was written first.
                         EXPECT_EQ("D100", lines[1].substr(0, 4));
                         EXPECT_EQ("D200", lines[2].substr(0, 4));
                       });
  // Choosing a code that is held among the deleted clients raises this warning instead of starting
  // a new client with it.
  boxes_.Expect(MessageKind::kWarning,
                "Client code C300 has previously been used.\r\rIf you wish to UNDELETE this "
                "client, select Undelete from the Edit\rmenu or click on the Undelete button.");
  ChooseByCode("C300");
}

TEST_F(ClientDeleteTest, DeleteIsRefusedWithoutTheRightOrForAClientWithMatters) {
  struct Case {
    const char* code;
    bool may_delete;
    std::string message;
  } cases[] = {
      {"C100", true,
       "There are one or more matters assigned to this client.\rAs a result, you may not "
       "delete it."},
      // Its only matter is closed: still a matter.
      {"C200", true,
       "There are one or more matters assigned to this client.\rAs a result, you may not "
       "delete it."},
      {"C300", false, kNoAccessMessage},
  };
  StartWithDeletedClients();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Converts the one-based right number 9 to its index. With "Y", C100 and C200 get past the
    // rights check and are stopped by their matters; with "N", C300 is stopped by the no-access
    // message before any confirmation.
    values_.rights.file[9 - 1] = c.may_delete ? "Y" : "N";
    ChooseByCode(c.code);
    boxes_.Expect(MessageKind::kInformation, c.message);
    QTest::mouseClick(Button("DeleteBitBtn"), Qt::LeftButton);
    // A refused delete leaves the client in the client file, copies nothing to the deleted clients
    // and keeps the record on view.
    EXPECT_TRUE(Holds("yclient.lf", c.code));
    EXPECT_FALSE(Holds("clntsave.lf", c.code));
    EXPECT_EQ("Viewing Current Record", screen_->StateText());
    // Clearing returns the screen to waiting, so the next case's ChooseByCode starts from an empty
    // code box.
    QTest::mouseClick(Button("ClearBitBtn"), Qt::LeftButton);
  }
  // Answering No keeps the client as well.
  values_.rights.file[9 - 1] = "Y";
  ChooseByCode("C300");
  boxes_.Expect(MessageKind::kConfirmation, kAskDelete, MessageButtons::kYesNo, MessageAnswer::kNo);
  // The menu action takes the same path as the button, and answering No leaves both files
  // untouched.
  Action("Deletethisclient1")->trigger();
  EXPECT_TRUE(Holds("yclient.lf", "C300"));
  EXPECT_FALSE(Holds("clntsave.lf", "C300"));
}

TEST_F(ClientDeleteTest, AClientWhoseCopyCannotBeKeptIsNotDeleted) {
  struct Case {
    const char* what;
    std::function<void()> spoil;
  } cases[] = {
      {"deleted-clients file damaged",
       [this] {
         // Overwrites the deleted-clients file with plain text, so it can no longer be opened as a
         // record file.
         std::ofstream(values_.data_folder + "/clntsave.lf", std::ios::trunc)
             << "not a record file";
       }},
      {"code already among the deleted clients",
       [this] {
         // A record with C300's code already in the deleted-clients file, so the copy into that
         // file cannot be made.
         Add("clntsave.lf", "YCLIENT", {{"Client Code", "C300"}, {"City", "Elsewhere"}});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The spoiling runs after the setup because the setup itself writes clntsave.lf, which the
    // damage has to overwrite.
    StartWithDeletedClients();
    c.spoil();
    ChooseByCode("C300");
    boxes_.Expect(MessageKind::kConfirmation, kAskDelete, MessageButtons::kYesNo,
                  MessageAnswer::kYes);
    // Both boxes are queued in order: the confirmation comes first, then the failure report naming
    // CLNTSAVE.LF and the code.
    boxes_.Expect(MessageKind::kInformation,
                  "Unable to update CLNTSAVE.LF file with C300\r\rPlease call Norvane, Inc. for "
                  "assistance.");
    const std::vector<std::string> audit_before = values_.client_audit_list;
    QTest::mouseClick(Button("DeleteBitBtn"), Qt::LeftButton);
    // When the copy cannot be kept, the client stays with its data and no audit lines are added.
    EXPECT_EQ("Dover", Client("C300", "City"));
    EXPECT_EQ(audit_before, values_.client_audit_list);
  }
}

TEST_P(ClientDeleteOnEachEngine, AMissingDeletedClientsFileIsMadeFromItsCloneAndTakesADelete) {
  StartWithDeletedClients();
  const std::string deleted_clients = values_.data_folder + "/ClntSave.lf";
  // Gone while the program is closed; a new code looks among the deleted
  // clients first and makes the file.
  EndScreen();
  // The file is removed while the screen is ended, so the restarted office opens without it.
  environment_->RemoveRecordFile(deleted_clients);
  ASSERT_FALSE(RecordFileIsKept(deleted_clients));
  RestartOffice();
  // Checking a new code looks among the deleted clients first, and that lookup makes the file
  // again, empty, which the D100 check below shows.
  ChooseByCode("N1");
  EXPECT_EQ("Adding Current Record", screen_->StateText());
  EXPECT_TRUE(RecordFileIsKept(deleted_clients));
  EXPECT_FALSE(Holds("clntsave.lf", "D100")) << "the file was made afresh";

  // After another restart, a delete goes into the remade file just as it would into the original.
  RestartOffice();
  ChooseByCode("C300");
  boxes_.Expect(MessageKind::kConfirmation, kAskDelete, MessageButtons::kYesNo,
                MessageAnswer::kYes);
  QTest::mouseClick(Button("DeleteBitBtn"), Qt::LeftButton);
  EXPECT_FALSE(Holds("yclient.lf", "C300"));
  EXPECT_EQ("Dover", Stored("clntsave.lf", "YCLIENT", {"C300"}, "City"));
}

TEST_P(ClientDeleteOnEachEngine, UndeleteBringsBackEveryChosenClient) {
  StartWithDeletedClients();
  const std::vector<std::string> audit_before = values_.client_audit_list;
  // With two clients chosen the confirmation uses the plural, and it offers Yes and Cancel rather
  // than Yes and No.
  boxes_.Expect(MessageKind::kConfirmation,
                "2 clients were selected.\r\rCasewright is about to undelete them.  Proceed?",
                MessageButtons::kYesCancel, MessageAnswer::kYes);
  bool busy_while_open = false;
  WithForm<TUndeleteF>([&] { Action("Undeleteaclient1")->trigger(); },
                       [&](TUndeleteF& form) {
                         // A client sent by another program now is not taken.
                         screen_->SelectFromOtherProgram("C100");
                         busy_while_open = CodeBox()->text().isEmpty();
                         ASSERT_EQ(2, form.List()->count());
                         ClickLine(form.List(), 0);
                         // The selection panel counts the chosen lines: a plain click selects one,
                         // and Ctrl adds the second.
                         EXPECT_EQ("1 item(s) selected", form.SelectionPanel()->text());
                         ClickLine(form.List(), 1, Qt::ControlModifier);
                         EXPECT_EQ("2 item(s) selected", form.SelectionPanel()->text());
                         QTest::mouseClick(form.findChild<QPushButton*>("OKBitBtn"),
                                           Qt::LeftButton);
                       });
  EXPECT_TRUE(busy_while_open);
  for (const char* code : {"D100", "D200"}) {
    EXPECT_TRUE(Holds("yclient.lf", code)) << code;
    EXPECT_FALSE(Holds("clntsave.lf", code)) << code;
  }
  // The phone number comes back with D200, so the whole record moves and not only the fields shown
  // in the list.
  EXPECT_EQ("555-0200", Client("D200", "Phone 1"));
  std::vector<std::string> audit = audit_before;
  // Each undeleted client adds two empty lines and a line of its own, in list order, which puts
  // D100 first.
  audit.insert(audit.end(),
               {"", "", "Client Code: D100  Client Name: Al Away    has been undeleted.", "", "",
                "Client Code: D200  Client Name: Di Gone    has been undeleted."});
  EXPECT_EQ(audit, values_.client_audit_list);
  EXPECT_EQ("Waiting for Input", screen_->StateText());

  // Once the form is gone, selections from other programs are taken again.
  screen_->SelectFromOtherProgram("D100");
  EXPECT_EQ("D100", CodeBox()->text());
}

TEST_F(ClientDeleteTest, UndeleteAsksForOneAndChangesNothingUnlessConfirmed) {
  StartWithDeletedClients();
  boxes_.Expect(MessageKind::kConfirmation,
                "1 client was selected.\r\rCasewright is about to undelete it.  Proceed?",
                MessageButtons::kYesCancel, MessageAnswer::kCancel);
  WithForm<TUndeleteF>([&] { QTest::mouseClick(Button("UndeleteBitBtn"), Qt::LeftButton); },
                       [&](TUndeleteF& form) {
                         // Selects D200 and accepts the form directly without its OK button; the
                         // confirmation is still raised, and answering Cancel leaves both files as
                         // they were.
                         ClickLine(form.List(), 1);
                         form.accept();
                       });
  // Cancel in the form asks nothing.
  WithForm<TUndeleteF>([&] { QTest::mouseClick(Button("UndeleteBitBtn"), Qt::LeftButton); },
                       [&](TUndeleteF& form) {
                         // Cancelling the form itself raises no confirmation, so no box is queued
                         // for this second run.
                         ClickLine(form.List(), 0);
                         QTest::mouseClick(form.findChild<QPushButton*>("CancelBitBtn"),
                                           Qt::LeftButton);
                       });
  for (const char* code : {"D100", "D200"}) {
    EXPECT_FALSE(Holds("yclient.lf", code)) << code;
    EXPECT_TRUE(Holds("clntsave.lf", code)) << code;
  }
  // The deleted-clients table is closed again after both the cancelled confirmation and the
  // cancelled form.
  EXPECT_FALSE(dm_->ClientSave_.IsOpen());
}

TEST_F(ClientDeleteTest, UndeleteIsRefusedWithoutTheRightsOrWhileAClientIsBeingChanged) {
  StartWithDeletedClients();
  // Setting either right 6 or right 8 to "N" on its own is enough to refuse; each is put back to
  // "Y" before the next one is tried.
  for (int right : {6, 8}) {
    SCOPED_TRACE(right);
    values_.rights.file[right - 1] = "N";
    boxes_.Expect(MessageKind::kInformation, kNoAccessMessage);
    QTest::mouseClick(Button("UndeleteBitBtn"), Qt::LeftButton);
    values_.rights.file[right - 1] = "Y";
  }
  ChooseByCode("C300");
  // Typing into the first name puts the screen into editing, and undelete is refused until that
  // change is saved or cleared.
  TypeInto(screen_->ClientPanel()->FirstName(), "Cyd");
  ASSERT_EQ("Editing Current Record", screen_->StateText());
  boxes_.Expect(MessageKind::kInformation,
                "You must save changes or clear the current\rrecord before undeleting a client.");
  QTest::mouseClick(Button("UndeleteBitBtn"), Qt::LeftButton);
  EXPECT_EQ("Editing Current Record", screen_->StateText());
}

TEST_F(ClientDeleteTest, PermanentDeleteRemovesTheClientWithItsDeletedMatters) {
  StartWithDeletedClients();
  // Written out of code order, as matters are deleted over the years.
  Add("CaseSave.LF", "YCASE", {{"Client Code", "D200"}, {"Case Suffix", "1"}});
  for (const char* suffix : {"1", "2", "3"})
    Add("CaseSave.LF", "YCASE", {{"Client Code", "D100"}, {"Case Suffix", suffix}});
  Add("CaseSave.LF", "YCASE", {{"Client Code", "C100"}, {"Case Suffix", "9"}});

  // Three boxes, in this order: confirm the client, confirm its deleted matters, then report
  // success.
  boxes_.Expect(MessageKind::kConfirmation,
                "Are you sure you wish to PERMANENTLY remove the client D100 from Casewright?",
                MessageButtons::kYesNo, MessageAnswer::kYes);
  boxes_.Expect(MessageKind::kConfirmation,
                "This client has 3 matters stored in Casewright's deleted matter file. They will "
                "be permanently deleted as well.\r\rProceed?",
                MessageButtons::kYesNo, MessageAnswer::kYes);
  boxes_.Expect(MessageKind::kInformation, "Operation was successful.");
  WithForm<TPermDelF>([&] { Action("PermDelete1")->trigger(); },
                      [&](TPermDelF& form) {
                        EXPECT_EQ("Please select the client that you wish to permanently delete",
                                  form.windowTitle());
                        ASSERT_EQ(2, form.List()->count());
                        // This list pads differently from the undelete list: "Away" to 40
                        // characters, then " Al" to 31 and " Rome" to 31, each of the last two
                        // starting with a space.
                        EXPECT_EQ("D100    " + std::string("Away") + std::string(36, ' ') + " Al" +
                                      std::string(28, ' ') + " Rome" + std::string(26, ' '),
                                  form.List()->item(0)->text().toStdString());
                        // Delete is enabled only once a line is chosen.
                        EXPECT_FALSE(form.DeleteButton()->isEnabled());
                        ClickLine(form.List(), 0);
                        EXPECT_TRUE(form.DeleteButton()->isEnabled());
                        QTest::mouseClick(form.DeleteButton(), Qt::LeftButton);
                      });
  EXPECT_FALSE(Holds("clntsave.lf", "D100"));
  EXPECT_TRUE(Holds("clntsave.lf", "D200"));
  // All three of D100's deleted matters are gone, while the other clients' deleted matters are
  // kept.
  EXPECT_EQ((std::vector<std::string>{"C100", "D200"}), DeletedMatterCodes());
  EXPECT_FALSE(layer_->IsFileOpen(198));
  EXPECT_FALSE(layer_->IsFileOpen(199));

  // A client without deleted matters goes at once; then nothing is left to do.
  boxes_.Expect(MessageKind::kConfirmation,
                "Are you sure you wish to PERMANENTLY remove the client D200 from Casewright?",
                MessageButtons::kYesNo, MessageAnswer::kYes);
  // D200 has one deleted matter, and answering No to the matter confirmation keeps both the client
  // and its matter.
  boxes_.Expect(MessageKind::kConfirmation,
                "This client has 1 matters stored in Casewright's deleted matter file. They will "
                "be permanently deleted as well.\r\rProceed?",
                MessageButtons::kYesNo, MessageAnswer::kNo);
  WithForm<TPermDelF>([&] { Action("PermDelete1")->trigger(); },
                      [&](TPermDelF& form) {
                        ClickLine(form.List(), 0);
                        QTest::mouseClick(form.DeleteButton(), Qt::LeftButton);
                      });
  EXPECT_TRUE(Holds("clntsave.lf", "D200"));
  EXPECT_EQ((std::vector<std::string>{"C100", "D200"}), DeletedMatterCodes());
}

TEST_F(ClientDeleteTest, PermanentDeleteWithoutDeletedClientsHasNothingToDo) {
  // Only the fixture's office is started here, so the deleted-clients file holds no clients.
  StartOffice();
  boxes_.Expect(MessageKind::kInformation,
                "Nothing to do! There are no previously deleted clients in your database.");
  Action("PermDelete1")->trigger();
  // With nothing to delete the program only shows the message, and no selection form stays open.
  EXPECT_EQ(nullptr, QApplication::activeModalWidget());
  EXPECT_FALSE(layer_->IsFileOpen(198));
}

TEST_F(ClientDeleteTest, PermanentDeleteKeepsTheClientWhenItsDeletedMattersCannotBeRead) {
  StartWithDeletedClients();
  // Makes the deleted-matters file unreadable; the error box below names it by its full path.
  std::ofstream(values_.data_folder + "/CaseSave.LF", std::ios::trunc) << "not a record file";
  boxes_.Expect(MessageKind::kConfirmation,
                "Are you sure you wish to PERMANENTLY remove the client D200 from Casewright?",
                MessageButtons::kYesNo, MessageAnswer::kYes);
  boxes_.Expect(MessageKind::kError, "Unable to open the file " + values_.data_folder +
                                         "/CaseSave.LF.\r\rThis operation cannot be completed at "
                                         "this time.");
  WithForm<TPermDelF>([&] { Action("PermDelete1")->trigger(); },
                      [&](TPermDelF& form) {
                        // Row 1 is D200, because D100 sorts first.
                        ClickLine(form.List(), 1);
                        QTest::mouseClick(form.DeleteButton(), Qt::LeftButton);
                      });
  EXPECT_TRUE(Holds("clntsave.lf", "D200"));
}

}  // namespace
}  // namespace cw
