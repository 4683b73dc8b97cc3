/*
 * Drives the client screen to copy a client's address into a clip file in the data folder and
 * paste it into another client through the modal paste choices. Paste queues a zero-delay timer
 * before clicking, so the timer's code runs inside the choices' own event loop, records what they
 * show and closes them. The tests cover the file outlasting a restart and the Paste button
 * following the clip file when the screen is activated again. They also cover check marks kept
 * between pastes, damaged clip files, and read and write errors shown once.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <map>

#include "client/ClientLookU.h"
#include "client/ClipAddress.h"
#include "client/PasteU.h"
#include "lookups/AddressU.h"
#include "tests/client/ClientOfficeFixture.h"

namespace cw {
namespace {

// What the paste choices showed when they opened.
struct SeenChoices {
  // Label texts and check states by object name, taken before any box is clicked.
  std::map<std::string, QString> labels;
  std::map<std::string, bool> checked;
};

class ClientAddressCopyTest : public testing::ClientOfficeFixture {
 protected:
  std::string ClipPath() const { return values_.data_folder + "/addrclip.01"; }
  // A read failure fails the test but still returns empty text.
  std::string ClipFile() const {
    std::string contents;
    EXPECT_TRUE(Env::Default()->ReadFile(ClipPath(), &contents).ok());
    return contents;
  }
  QPushButton* Button(const char* name) { return screen_->findChild<QPushButton*>(name); }
  void Click(const char* name) { QTest::mouseClick(Button(name), Qt::LeftButton); }
  // Clearing hides Copy and Paste along with the edit panels before the next client is chosen.
  void ChooseOther(const QString& code) {
    Click("ClearBitBtn");
    ChooseByCode(code);
  }

  // Another window comes to the front and the screen follows it again.
  void BringBackToFront() {
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QApplication::setActiveWindow(screen_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen_.get()));
  }

  // Presses Paste; in the choices, clicks the check boxes `toggle` and then
  // `button` (BitBtnSave or CloseBitBtn).
  SeenChoices Paste(const std::vector<const char*>& toggle, const char* button = "BitBtnSave") {
    // The timer must be queued before the click, because Click does not return while the choices
    // are open. shown stays false if no paste form is the active modal widget when the timer
    // fires.
    SeenChoices seen;
    bool shown = false;
    QTimer::singleShot(0, [&] {
      auto* form = qobject_cast<TPasteF*>(QApplication::activeModalWidget());
      if (form == nullptr) return;
      shown = true;
      EXPECT_EQ("Paste Operation Choices", form->windowTitle());
      for (QLabel* label : form->findChildren<QLabel*>()) {
        seen.labels[label->objectName().toStdString()] = label->text();
      }
      for (QCheckBox* box : form->findChildren<QCheckBox*>()) {
        seen.checked[box->objectName().toStdString()] = box->isChecked();
      }
      for (const char* name : toggle) {
        QTest::mouseClick(form->findChild<QCheckBox*>(name), Qt::LeftButton);
      }
      // Closing the form ends its modal loop, which lets Click return.
      QTest::mouseClick(form->findChild<QPushButton*>(button), Qt::LeftButton);
    });
    Click("BitBtnPaste");
    EXPECT_TRUE(shown) << "no paste choices";
    // The screen is in front again once the choices close.
    QApplication::setActiveWindow(screen_.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(screen_.get()));
    return seen;
  }

  TAddressForm* Address() { return screen_->AddressPanel(); }
  QLineEdit* FirstNameBox() { return screen_->ClientPanel()->FirstName(); }
};

// The address C100 holds, in TClipAddress field order; ClipFileText turns it into the file's text.
const TClipAddress kSmithAddress = {"Ann",      "Smith",    "", "1 Main Street", "", "Springfield",
                                    "IL 62701", "555-0100", ""};

// Unticking CheckBox1 and CheckBox7 keeps C200's own first name line and first phone, though the
// choices still show the clip's text for them. Nothing reaches the stored client until Save, and
// C100 is left as it was.
TEST_F(ClientAddressCopyTest, CopiedAddressIsPastedIntoAnotherClientAsChosen) {
  StartOffice();
  ChooseByCode("C100");
  ASSERT_TRUE(Button("BitBtnCopy")->isVisible());
  Click("BitBtnCopy");
  EXPECT_EQ(ClipFileText(kSmithAddress), ClipFile());
  EXPECT_TRUE(Button("BitBtnPaste")->isEnabled());

  ChooseOther("C200");
  ASSERT_EQ("Viewing Current Record", screen_->StateText());
  const SeenChoices seen = Paste({"CheckBox1", "CheckBox7"});
  EXPECT_EQ("Ann Smith", seen.labels.at("LabelFirstNameLine"));
  EXPECT_EQ("1 Main Street", seen.labels.at("LabelAddressLine1"));
  EXPECT_EQ("IL 62701", seen.labels.at("LabelState"));
  EXPECT_EQ("555-0100", seen.labels.at("LabelPhone1"));
  EXPECT_EQ("", seen.labels.at("LabelPhone2"));

  // The shown client waits to be saved, with its own name and phone.
  EXPECT_EQ("Editing Current Record", screen_->StateText());
  EXPECT_TRUE(FirstNameBox()->hasFocus());
  EXPECT_EQ("Bo", FirstNameBox()->text());
  EXPECT_EQ("Busy", NameBox()->text());
  EXPECT_EQ("Springfield", Address()->City()->text().trimmed());
  EXPECT_EQ("", Address()->Phone1()->text().trimmed());
  ClickSave();
  EXPECT_EQ("Waiting for Input", screen_->StateText());
  EXPECT_EQ("Bo", Client("C200", "Client First Name"));
  EXPECT_EQ("Busy", Client("C200", "Client Last Name"));
  EXPECT_EQ("1 Main Street", Client("C200", "Address Line 1"));
  EXPECT_EQ("Springfield", Client("C200", "City"));
  EXPECT_EQ("IL 62701", Client("C200", "State Zip Country"));
  EXPECT_EQ("", Client("C200", "Phone 1"));
  EXPECT_EQ("Smith", Client("C100", "Client Last Name"));
}

// Every box starts ticked, so the whole address is pasted after the restart.
TEST_F(ClientAddressCopyTest, CopiedAddressOutlastsTheProgram) {
  StartOffice();
  ChooseByCode("C100");
  Click("BitBtnCopy");
  RestartOffice();
  ChooseByCode("C200");
  EXPECT_TRUE(Button("BitBtnPaste")->isEnabled());
  Paste({});
  EXPECT_EQ("Ann", FirstNameBox()->text().trimmed());
  EXPECT_EQ("Smith", NameBox()->text().trimmed());
  ClickSave();
  EXPECT_EQ("Ann", Client("C200", "Client First Name"));
  EXPECT_EQ("Smith", Client("C200", "Client Last Name"));
  EXPECT_EQ("1 Main Street", Client("C200", "Address Line 1"));
  EXPECT_EQ("555-0100", Client("C200", "Phone 1"));
}

// Paste stays visible but disabled while the clip file holds no address, even after the screen
// comes back.
TEST_F(ClientAddressCopyTest, WithoutAnAddressOnTheClipPasteIsOff) {
  StartOffice();
  // A workstation that never copied gets an empty clip file.
  EXPECT_EQ("", ClipFile());
  ChooseByCode("C100");
  EXPECT_TRUE(Button("BitBtnCopy")->isEnabled());
  EXPECT_TRUE(Button("BitBtnPaste")->isVisible());
  EXPECT_FALSE(Button("BitBtnPaste")->isEnabled());
  BringBackToFront();
  EXPECT_FALSE(Button("BitBtnPaste")->isEnabled());
  // Clearing hides both with the edit panels.
  Click("ClearBitBtn");
  EXPECT_FALSE(Button("BitBtnCopy")->isVisible());
  EXPECT_FALSE(Button("BitBtnPaste")->isVisible());
}

// A clip written while the screen is active is not seen until the screen is activated again. With
// no first name, the first name line is the last name alone, and the labels hold the text
// unchanged.
TEST_F(ClientAddressCopyTest, AddressCopiedElsewhereIsOfferedWhenTheScreenComesBack) {
  StartOffice();
  ChooseByCode("C200");
  TClipAddress jones;
  jones.last_name = "Jones & Co.";
  jones.city = "<b>Ogdenville</b>";
  ASSERT_TRUE(WriteClipFile(*Env::Default(), ClipPath(), jones).ok());
  EXPECT_FALSE(Button("BitBtnPaste")->isEnabled());
  BringBackToFront();
  ASSERT_TRUE(Button("BitBtnPaste")->isEnabled());
  const SeenChoices seen = Paste({}, "CloseBitBtn");
  // No first name: the last name alone; the text as it is.
  EXPECT_EQ("Jones & Co.", seen.labels.at("LabelFirstNameLine"));
  EXPECT_EQ("<b>Ogdenville</b>", seen.labels.at("LabelCity"));
}

// The first paste records states before its clicks, so all eight show ticked. Its Close pastes
// nothing but keeps CheckBox1 and CheckBox3 unticked for the next opening. That opening then keeps
// C200's name and empty first address line.
TEST_F(ClientAddressCopyTest, CheckMarksAreKeptBetweenPastesAndCancelPastesNothing) {
  StartOffice();
  ChooseByCode("C100");
  Click("BitBtnCopy");
  ChooseOther("C200");
  SeenChoices seen = Paste({"CheckBox1", "CheckBox3"}, "CloseBitBtn");
  for (const auto& [name, checked] : seen.checked)
    EXPECT_TRUE(checked) << name;
  EXPECT_EQ(8u, seen.checked.size());
  EXPECT_EQ("Viewing Current Record", screen_->StateText());
  EXPECT_EQ("", Address()->City()->text());

  seen = Paste({});
  for (const auto& [name, checked] : seen.checked)
    EXPECT_EQ(name != "CheckBox1" && name != "CheckBox3", checked) << name;
  EXPECT_EQ("Busy", NameBox()->text());
  EXPECT_EQ("", Address()->AddressLine1()->text());
  EXPECT_EQ("Springfield", Address()->City()->text().trimmed());
  ClickSave();
  EXPECT_EQ("Busy", Client("C200", "Client Last Name"));
  EXPECT_EQ("", Client("C200", "Address Line 1"));
  EXPECT_EQ("Springfield", Client("C200", "City"));

  // The same choices again, after a save.
  ChooseOther("C100");
  seen = Paste({}, "CloseBitBtn");
  EXPECT_FALSE(seen.checked.at("CheckBox1"));
  EXPECT_FALSE(seen.checked.at("CheckBox3"));
  EXPECT_TRUE(seen.checked.at("CheckBox2"));
}

// The empty first line leaves the first name empty, the control character becomes a space and the
// 70-character line is cut to 60. The file stops after the fourth line, so city and phone read
// empty.
TEST_F(ClientAddressCopyTest, DamagedClipFilePastesWhatItHolds) {
  StartOffice();
  // LF line ends, a control character, a line too long and lines missing.
  const std::string additional(70, 'A');
  ASSERT_TRUE(Env::Default()
                  ->WriteFile(ClipPath(), "\nJones\x01Hall\n" + additional + "\n12 Elm Row")
                  .ok());
  // Activating the screen before choosing lets it read the file written behind its back.
  BringBackToFront();
  ChooseByCode("C100");
  const SeenChoices seen = Paste({});
  EXPECT_EQ("Jones Hall", seen.labels.at("LabelFirstNameLine"));
  EXPECT_EQ(QString(60, 'A'), seen.labels.at("LabelAdditionalName"));
  EXPECT_EQ("", seen.labels.at("LabelCity"));
  ClickSave();
  EXPECT_EQ("", Client("C100", "Client First Name"));
  EXPECT_EQ("Jones Hall", Client("C100", "Client Last Name"));
  EXPECT_EQ(std::string(60, 'A'), Client("C100", "Second Name Line"));
  EXPECT_EQ("12 Elm Row", Client("C100", "Address Line 1"));
  EXPECT_EQ("", Client("C100", "City"));
  EXPECT_EQ("", Client("C100", "Phone 1"));
}

// A directory in place of the clip file makes every read fail, and the expected box carries the
// Env's own error for that read. Two activations still show it once, and Paste stays off.
TEST_F(ClientAddressCopyTest, ClipFileThatCannotBeReadIsReportedOnce) {
  StartOffice();
  std::filesystem::remove(ClipPath());
  std::filesystem::create_directory(ClipPath());
  std::string contents;
  boxes_.Expect(MessageKind::kError, Env::Default()->ReadFile(ClipPath(), &contents).ToString());
  BringBackToFront();
  BringBackToFront();
  EXPECT_TRUE(boxes_.AllExpectedShown());
  EXPECT_FALSE(Button("BitBtnPaste")->isEnabled());
}

// The copy is first written to a .new file beside the clip, and a directory there makes that write
// fail with the Env's error. The old clip stays whole, and the failed copy is still offered for
// pasting on this screen.
TEST_F(ClientAddressCopyTest, CopyThatCannotBeWrittenKeepsTheFileWhole) {
  StartOffice();
  ChooseByCode("C100");
  Click("BitBtnCopy");
  const std::string before = ClipFile();
  // The new clip cannot be put beside the old one.
  std::filesystem::create_directory(ClipPath() + ".new");
  ChooseOther("C200");
  boxes_.Expect(MessageKind::kError, Env::Default()->WriteFile(ClipPath() + ".new", "").ToString());
  Click("BitBtnCopy");
  EXPECT_EQ(before, ClipFile());
  // The copy still stands for this screen.
  const SeenChoices seen = Paste({}, "CloseBitBtn");
  EXPECT_EQ("Bo Busy", seen.labels.at("LabelFirstNameLine"));
}

// Help shows its box while the choices stay open. Close then leaves the screen viewing, with
// nothing pasted.
TEST_F(ClientAddressCopyTest, HelpExplainsTheChoices) {
  StartOffice();
  ChooseByCode("C100");
  Click("BitBtnCopy");
  boxes_.Expect(
      MessageKind::kInformation,
      "If you are pasting over an existing address and wish to preserve\rsome of the current "
      "information, or you just want to paste portions of the\raddress currently on the "
      "clipboard, uncheck the box of any item you do not\rwant pasted.\r\rFor example, if you "
      "wish to change address information for a client, but\rnot the client's name, then "
      "uncheck \"First Name Line\" and the existing name\rwill not be overwritten.\r\rPlease "
      "contact Norvane, Inc. for additional clarification.");
  // ASSERT_NE returns only from the lambda, so without a form no button is clicked.
  QTimer::singleShot(0, [] {
    auto* form = qobject_cast<TPasteF*>(QApplication::activeModalWidget());
    ASSERT_NE(nullptr, form);
    QTest::mouseClick(form->findChild<QPushButton*>("HelpBitBtn"), Qt::LeftButton);
    QTest::mouseClick(form->findChild<QPushButton*>("CloseBitBtn"), Qt::LeftButton);
  });
  Click("BitBtnPaste");
  EXPECT_EQ("Viewing Current Record", screen_->StateText());
}

}  // namespace
}  // namespace cw
