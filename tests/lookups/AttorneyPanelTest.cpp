/*
 * Tests TEmpLookF1, the client screen's coordinating attorney panel, whose code box and name box
 * look up the demo office's employees. The fixture opens the clients, can change an employee's
 * Unassigned mark in the employee file, and builds, shows and activates the panel. The tests cover
 * the panel's widget names, tags and plus button, and lists holding only active employees. They
 * also cover the name shown live while a code is typed, the refusal of inactive codes and of names
 * not chosen from the list, focus hand-off from a full code box, and program termination when the
 * employee file is missing.
 */
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <filesystem>

#include "lookups/CCAU.h"
#include "tests/lookups/PanelFixture.h"

namespace cw {
namespace {

// Error raised when a checked code belongs to an inactive employee.
constexpr char kInactive[] = "The employee you have entered is currently inactive.";
// Raised when the name box holds text that was not chosen from the list.
constexpr char kNoSuchName[] =
    "No such Description or employee inactive.  Please select from list.";

// The demo office's employees: ten active ones, among them TEMP ("Temporary
// Staff", no first name), and two marked inactive with "N": RBX (Robert Baxter)
// and EVS (Evelyn Stone). Acme's attorney is DMW (David Whitfield).
class AttorneyPanelTest : public testing::PanelFixture {
 protected:
  // Every test needs the client table open, so it is opened before any panel is built.
  AttorneyPanelTest() { OpenClients(); }

  // Gives the employee `code` the mark `unassigned` in the file.
  void Mark(const std::string& code, const std::string& unassigned) {
    // Opens the employee file directly and finds the employee by code on key number 1; if the code
    // is absent, ASSERT leaves Mark before any edit.
    Table employees(environment_.manager());
    employees.SetTableName(environment_.data_folder() + "/yempl.lf;RES:EMP");
    employees.Open();
    employees.SetKeyNumber(1);
    ASSERT_TRUE(employees.FindKey({code}));
    employees.Edit();
    employees.FieldByName("Unassigned").SetAsString(unassigned);
    employees.Post();
  }

  // The client screen's panel, shown and activated.
  TEmpLookF1* Make() {
    auto* panel = new TEmpLookF1(Context());
    Show(panel);
    // Activate returns false when the employee file cannot be opened, so a failed activation fails
    // the test here.
    EXPECT_TRUE(panel->Activate());
    return panel;
  }

  // Checks the code box with `code` typed into it.
  bool CheckCode(TEmpLookF* panel, const char* code) {
    Type(panel->CCACode(), code);
    QTest::keyClick(panel->CCACode(), Qt::Key_Escape);
    // ValidateBox returns whether the box's content is accepted; callers then read the name shown
    // and CodeIsInactive.
    return panel->ValidateBox(panel->CCACode());
  }
};

TEST_F(AttorneyPanelTest, ThePanelCarriesItsNamesTagsAndADisabledPlusButton) {
  TEmpLookF1* panel = Make();
  EXPECT_EQ("TEmpLookF1", panel->objectName());
  // Tags are dynamic properties: 200 for the panel, 210 for the code box and 220 for the name box;
  // the code box takes at most 4 characters, enough for TEMP.
  EXPECT_EQ(200, panel->property("tag").toInt());
  EXPECT_EQ(panel->CCACode(), panel->findChild<QLineEdit*>("CCACode"));
  EXPECT_EQ(210, panel->CCACode()->property("tag").toInt());
  EXPECT_EQ(4, panel->CCACode()->maxLength());
  EXPECT_EQ(panel->CCAName(), panel->findChild<QLineEdit*>("CCAName"));
  EXPECT_EQ(220, panel->CCAName()->property("tag").toInt());
  EXPECT_NE(nullptr, panel->findChild<QWidget*>("CCAPanel"));
  std::vector<QString> labels;
  for (const QLabel* label : panel->findChildren<QLabel*>())
    labels.push_back(label->text());
  EXPECT_EQ((std::vector<QString>{"Coordinating", "Attorney"}), labels);

  QPushButton* button = panel->findChild<QPushButton*>("Button1");
  ASSERT_EQ(panel->AddAttorneysButton(), button);
  EXPECT_EQ("+", button->text());
  EXPECT_EQ("Assign additional coordinating attorneys for reporting purposes", button->toolTip());
  EXPECT_FALSE(button->isEnabled());  // until the client screen's start-up
}

TEST_F(AttorneyPanelTest, ListsShowOnlyActiveEmployeesByCodeAndByName) {
  // The lists leave out only the exact mark N, so JRC stays listed, while checking its code still
  // refuses it as inactive.
  Mark("JRC", "NO");  // begins with N without being N: listed, yet inactive
  TEmpLookF1* panel = Make();
  // RBX and EVS are absent from both lists, and names sort by LastCommaFirst, where TEMP shows
  // only "Temporary Staff".
  EXPECT_EQ((std::vector<std::string>{"AKB", "DMW", "JRC", "LFK", "MEH", "OWH", "PQN", "SLR",
                                      "TEMP", "TJO"}),
            ListColumn(panel->CCACode(), "Employee Code"));
  EXPECT_EQ(
      (std::vector<std::string>{"Berg, Anna", "Carter, James", "Hoffmann, Maria", "Hughes, Oliver",
                                "Kim, Laura", "Nair, Priya", "O'Neill, Thomas", "Ramirez, Sofia",
                                "Temporary Staff", "Whitfield, David"}),
      ListColumn(panel->CCAName(), "LastCommaFirst"));
}

TEST_F(AttorneyPanelTest, TypingACodeShowsTheEmployeesNameLive) {
  TEmpLookF1* panel = Make();
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {
      {"akb", "Berg, Anna"}, {"TEMP", "Temporary Staff"},
      {"RBX", "NOT FOUND"},  // inactive: not among the employees looked up
      {"ZZZ", "NOT FOUND"},  {"", ""},
  };
  // Lookup ignores case, so "akb" shows Berg, Anna; inactive and unknown codes both show NOT
  // FOUND, and an empty code blanks the name.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Type(panel->CCACode(), c.typed);
    EXPECT_EQ(c.shown, panel->CCAName()->text());
  }
}

TEST_F(AttorneyPanelTest, AnUnreadableEmployeeFileShowsNotFoundWhileTyping) {
  TEmpLookF1* panel = Make();
  // From here the manager fails its opens, so the lookup while typing raises one error naming the
  // file and status 2 and still shows NOT FOUND.
  manager_.broken = true;
  boxes_.Expect(MessageKind::kError, "The table " + environment_.data_folder() +
                                         "/yempl.lf could not be opened.\rBtrieve status 2.\r" +
                                         manager_.Describe(2));
  Type(panel->CCACode(), "AKB");
  EXPECT_EQ("NOT FOUND", panel->CCAName()->text());
}

TEST_F(AttorneyPanelTest, RefreshShowsTheClientsAttorney) {
  TEmpLookF1* panel = Make();
  panel->Refresh();
  EXPECT_EQ("DMW", panel->CCACode()->text());
  EXPECT_EQ("Whitfield, David", panel->CCAName()->text());
  EXPECT_FALSE(panel->CodeIsInactive());

  // This client's attorney is inactive, and Refresh still shows the code RBX while setting
  // CodeIsInactive.
  ASSERT_TRUE(dm_->Client1_.FindKey({"MUL0001"}));  // Robert Baxter, who has left
  panel->Refresh();
  EXPECT_EQ("RBX", panel->CCACode()->text());
  EXPECT_TRUE(panel->CodeIsInactive());
}

// How checking the code box should go: the answer, the name shown and the
// error, when there is one.
struct AttorneyCheckCase {
  const char* code;
  bool accepted;
  const char* name;
  // Whether the check raised the inactive error and left CodeIsInactive set.
  bool refused_as_inactive;
};

TEST_F(AttorneyPanelTest, CheckingTheCodeBoxRefusesInactiveEmployeesOnly) {
  Mark("JRC", "NO");
  TEmpLookF1* panel = Make();
  // Refused codes still show the employee's name even though the employee is not in the active
  // list, and an unknown code is accepted with NOT FOUND.
  const AttorneyCheckCase cases[] = {
      {"AKB", true, "Berg, Anna", false},
      {"RBX", false, "Baxter, Robert", true},
      {"EVS", false, "Stone, Evelyn", true},
      {"JRC", false, "Carter, James", true},  // listed, but marked as gone
      {"ZZZ", true, "NOT FOUND", false},      // never offered for adding
      {"", true, "", false},
  };
  for (const AttorneyCheckCase& c : cases) {
    SCOPED_TRACE(c.code);
    if (c.refused_as_inactive) boxes_.Expect(MessageKind::kError, kInactive);
    EXPECT_EQ(c.accepted, CheckCode(panel, c.code));
    EXPECT_EQ(c.name, panel->CCAName()->text());
    EXPECT_EQ(c.refused_as_inactive, panel->CodeIsInactive());
    EXPECT_TRUE(boxes_.AllExpectedShown());
  }
  // None of the checks, the unknown ZZZ included, sent anything.
  EXPECT_TRUE(sent_.empty());
}

TEST_F(AttorneyPanelTest, WithoutInactiveEmployeesEveryCodeIsAccepted) {
  // With both marks cleared, no employee is inactive, so RBX is now found while typing and
  // accepted when checked.
  Mark("RBX", "");
  Mark("EVS", "");
  TEmpLookF1* panel = Make();
  const AttorneyCheckCase cases[] = {
      {"RBX", true, "Baxter, Robert", false},
      {"ZZZ", true, "NOT FOUND", false},
  };
  for (const AttorneyCheckCase& c : cases) {
    SCOPED_TRACE(c.code);
    Type(panel->CCACode(), c.code);
    EXPECT_EQ(c.name, panel->CCAName()->text());  // live
    EXPECT_EQ(c.accepted, CheckCode(panel, c.code));
    EXPECT_EQ(c.name, panel->CCAName()->text());
    EXPECT_FALSE(panel->CodeIsInactive());
  }
}

TEST_F(AttorneyPanelTest, ChoosingANamePutsTheEmployeesCodeIntoTheClient) {
  TEmpLookF1* panel = Make();
  // The spy counts boxEdited signals; choosing from the list must add exactly one, carrying the
  // name box.
  QSignalSpy edited(panel, &TEmpLookF::boxEdited);
  Type(panel->CCAName(), "kim");
  const qsizetype typed = edited.count();
  // Return takes the list's choice for the typed "kim", filling both boxes and writing the code
  // into the client's CCA field, which puts the table into edit.
  QTest::keyClick(panel->CCAName(), Qt::Key_Return);
  EXPECT_EQ("Kim, Laura", panel->CCAName()->text());
  EXPECT_EQ("LFK", panel->CCACode()->text());
  ASSERT_EQ(TableState::kEdit, dm_->Client1_.state());
  EXPECT_EQ("LFK", dm_->Client1_.FieldByName("CCA").AsString());
  ASSERT_EQ(typed + 1, edited.count());
  EXPECT_EQ(panel->CCAName(), edited.last().at(0).value<QLineEdit*>());

  // Checking the name box afterwards keeps the chosen code, and Post followed by a fresh FindKey
  // shows the code was stored.
  EXPECT_TRUE(panel->ValidateBox(panel->CCAName()));
  EXPECT_EQ("LFK", panel->CCACode()->text());
  dm_->Client1_.Post();
  ASSERT_TRUE(dm_->Client1_.FindKey({"ACM0001"}));
  EXPECT_EQ("LFK", dm_->Client1_.FieldByName("CCA").AsString());
}

TEST_F(AttorneyPanelTest, ANameNotChosenFromTheListIsRefused) {
  TEmpLookF1* panel = Make();
  panel->Refresh();
  Type(panel->CCAName(), "Someone Else");
  QTest::keyClick(panel->CCAName(), Qt::Key_Escape);
  // The refusal keeps the refreshed code DMW and leaves the table in browse, so nothing was
  // written.
  boxes_.Expect(MessageKind::kInformation, kNoSuchName);
  EXPECT_FALSE(panel->ValidateBox(panel->CCAName()));
  EXPECT_EQ("DMW", panel->CCACode()->text());
  EXPECT_EQ(TableState::kBrowse, dm_->Client1_.state());
}

TEST_F(AttorneyPanelTest, AFullCodeBoxHandsFocusOnWhenAutoExitIsOn) {
  // With auto_exit on, three letters leave focus in the four-character box, and the fourth fills
  // it and moves focus on once events are processed.
  values_.auto_exit = true;
  TEmpLookF1* panel = Make();
  Type(panel->CCACode(), "TJO");
  QApplication::processEvents();
  EXPECT_TRUE(panel->CCACode()->hasFocus());
  QTest::keyClick(panel->CCACode(), Qt::Key_X);
  QApplication::processEvents();
  EXPECT_FALSE(panel->CCACode()->hasFocus());
}

TEST_F(AttorneyPanelTest, AMissingEmployeeFileEndsTheProgram) {
  // With the file gone, activation fails with a warning, activated() stays false and program
  // termination is requested.
  std::filesystem::remove(environment_.data_folder() + "/yempl.lf");
  auto* panel = new TEmpLookF1(Context());
  Show(panel);
  boxes_.Expect(MessageKind::kWarning,
                "Unable to open the employee file.\rPlease Call Norvane, Inc. for assistance.");
  EXPECT_FALSE(panel->Activate());
  EXPECT_FALSE(panel->activated());
  EXPECT_TRUE(TerminationRequested());
}

}  // namespace
}  // namespace cw
