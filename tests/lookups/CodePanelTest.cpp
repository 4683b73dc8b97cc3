/*
 * Tests the three code panels of the client screen: office, client type 1 and client type 2. Make
 * builds each panel from the fixture's context, then shows and activates it. Each panel has a code
 * box and a description box. Typing a code capitalizes it and shows the matching description live;
 * with the change right, typing or choosing from the drop-down list puts the client table into
 * edit and writes the field. ValidateBox checks a box under the mode in values_.options, warns,
 * and offers to add missing codes through a broadcast. The fixture adds client types "ab" and "AB"
 * so that an exact match found past its lower-case twin can be tested.
 */
#include <QClipboard>
#include <QLabel>
#include <QSignalSpy>
#include <map>
#include <optional>

#include "lookups/ClType1U.h"
#include "lookups/ClType2U.h"
#include "lookups/OfficeCodeU.h"
#include "tests/lookups/PanelFixture.h"

namespace cw {
namespace {

// The demo office's codes: offices 01, 02, NW and nw; client types IN, CO, ES,
// GV, NP, PA, here with "ab" entered before its upper-case twin "AB".
class CodePanelTest : public testing::PanelFixture {
 protected:
  // The twins are written to the code file before any panel opens its lists, so the lists include
  // them.
  CodePanelTest() {
    AddClientType("ab", "Lower-case twin");
    AddClientType("AB", "Upper-case twin");
    OpenClients();
  }

  void AddClientType(const std::string& code, const std::string& description) {
    Table codes(environment_.manager());
    codes.SetTableName(environment_.data_folder() + "/ytable.lf;RES:SIMPLECD");
    codes.Open();
    codes.Insert();
    // Type code "L" files the record among the client types, which both client type panels list.
    codes.FieldByName("type code").SetAsString("L");
    codes.FieldByName("code").SetAsString(code);
    codes.FieldByName("Description").SetAsString(description);
    codes.Post();
  }

  // Tests that check boxes through ValidateBox call this before making their panels.
  void ActivateCodeTables() { dm_->ActivateCodeTables("/opt/casewright/bin/zovozuri"); }

  // A panel of the client screen, shown and activated.
  template <typename Panel>
  Panel* Make() {
    // The context carries values_, so rights and options that a test changes after Make still
    // reach the panel.
    auto* panel = new Panel(Context());
    Show(panel);
    EXPECT_TRUE(panel->Activate());
    return panel;
  }
};

// Each panel is tagged in steps of 100: the panel itself ends in 00, its code box in 10 and its
// description box in 20.
TEST_F(CodePanelTest, EachPanelCarriesItsNamesTagsAndCaption) {
  const struct {
    TCodeLookF* panel;
    const char* name;
    int tags[3];
    const char* caption;
    const char* cover;
  } cases[] = {
      {Make<TOfficeCodeF>(), "TOfficeCodeF", {300, 310, 320}, "Office", "OfficeCodePanel"},
      {Make<TClType1F>(), "TClType1F", {400, 410, 420}, "Client Type 1", "ClType1Panel"},
      {Make<TClType2F>(), "TClType2F", {500, 510, 520}, "Client Type 2", "ClType2Panel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.name, c.panel->objectName());
    EXPECT_EQ(c.tags[0], c.panel->property("tag").toInt());
    EXPECT_EQ(c.panel->TableCode(), c.panel->findChild<QLineEdit*>("TableCode"));
    EXPECT_EQ(c.tags[1], c.panel->TableCode()->property("tag").toInt());
    EXPECT_EQ(c.panel->TableDesc(), c.panel->findChild<QLineEdit*>("TableDesc"));
    EXPECT_EQ(c.tags[2], c.panel->TableDesc()->property("tag").toInt());
    EXPECT_EQ(c.caption, c.panel->findChild<QLabel*>("LabelCode")->text());
    EXPECT_NE(nullptr, c.panel->findChild<QWidget*>(c.cover));
  }
}

TEST_F(CodePanelTest, ListsOfferThePanelsKindAndBothClientTypesTheSameCodes) {
  auto* office = Make<TOfficeCodeF>();
  auto* type1 = Make<TClType1F>();
  auto* type2 = Make<TClType2F>();
  EXPECT_EQ((std::vector<std::string>{"01", "02", "NW", "nw"}),
            ListColumn(office->TableCode(), "code"));
  // This list is in code order, so its Description column has Northwest Branch (NW) before
  // Northwest Annex (nw).
  EXPECT_EQ((std::vector<std::string>{"Main Office - Chicago", "North Shore Office",
                                      "Northwest Branch", "Northwest Annex"}),
            ListColumn(office->TableCode(), "Description"));
  const std::vector<std::string> types = ListColumn(type1->TableCode(), "code");
  // 8 is the six demo client types plus "ab" and "AB".
  EXPECT_EQ(8u, types.size());
  EXPECT_EQ(types, ListColumn(type2->TableCode(), "code"));
  EXPECT_EQ(ListColumn(type1->TableDesc(), "DescCode"), ListColumn(type2->TableDesc(), "DescCode"));
  // The description list is ordered by text, so it starts with "Corporation  (CO)" rather than the
  // first code.
  EXPECT_EQ("Corporation  (CO)", ListColumn(type2->TableDesc(), "DescCode").at(0));
}

TEST_F(CodePanelTest, TypingACodeShowsItsDescriptionLive) {
  auto* office = Make<TOfficeCodeF>();
  auto* type1 = Make<TClType1F>();
  const struct {
    TCodeLookF* panel;
    const char* typed;
    const char* shown;
  } cases[] = {
      {office, "01", "Main Office - Chicago  (01)"},
      {office, "nw", "Northwest Branch  (NW)"},  // the box types capitals
      {office, "ZZ", "NOT FOUND"},
      {office, "9", "NOT FOUND"},
      {office, "", ""},
      {type1, "es", "Estate  (ES)"},
      {type1, "AB", "Upper-case twin  (AB)"},  // the key search meets "ab" first
  };
  // A code with no exact match, such as "ZZ" or the short "9", shows "NOT FOUND", while an empty
  // box shows nothing.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Type(c.panel->TableCode(), c.typed);
    EXPECT_EQ(c.shown, c.panel->TableDesc()->text());
  }
}

TEST_F(CodePanelTest, TypedAndPastedCodesBecomeCapitals) {
  auto* office = Make<TOfficeCodeF>();
  Type(office->TableCode(), "nw");
  EXPECT_EQ("NW", office->TableCode()->text());
  // A paste passes through the same capitalizing as typing.
  QApplication::clipboard()->setText("0a");
  office->TableCode()->selectAll();
  QTest::keyClick(office->TableCode(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ("0A", office->TableCode()->text());
  EXPECT_EQ("0A", dm_->Client1_.FieldByName("Office Code").AsString());  // as typed
}

TEST_F(CodePanelTest, NoLiveDescriptionWhileTheEditPanelsAreHidden) {
  auto* office = Make<TOfficeCodeF>();
  office->TableDesc()->setText("before");
  // With the edit panels hidden, typing leaves the description box as it was.
  edit_panels_shown_ = false;
  Type(office->TableCode(), "01");
  EXPECT_EQ("before", office->TableDesc()->text());
}

TEST_F(CodePanelTest, AnUnreadableCodeListShowsNotFoundWhileTyping) {
  auto* office = Make<TOfficeCodeF>();
  manager_.broken = true;
  // The list says once why it cannot open; typing goes on without it.
  boxes_.Expect(MessageKind::kError, "The table " + environment_.data_folder() +
                                         "/ytable.lf could not be opened.\rBtrieve status 2.\r" +
                                         manager_.Describe(2));
  Type(office->TableCode(), "01");
  EXPECT_EQ("NOT FOUND", office->TableDesc()->text());
  // The drop-down grid is a child of the code box named TableCodeDropDown; it stays hidden when
  // the list cannot be read.
  auto* grid = office->TableCode()->findChild<QTableView*>("TableCodeDropDown");
  EXPECT_FALSE(grid->isVisible());
}

TEST_F(CodePanelTest, RefreshShowsTheClientsCodeAndDescription) {
  auto* type2 = Make<TClType2F>();
  auto* office = Make<TOfficeCodeF>();
  type2->Refresh();
  EXPECT_EQ("PA", type2->TableCode()->text());
  EXPECT_EQ("Partnership  (PA)", type2->TableDesc()->text());

  ASSERT_TRUE(dm_->Client1_.FindKey({"MUL0001"}));  // office "nw", in lower case
  office->Refresh();
  // Refresh shows the stored code as it is, here in lower case, because text set by the program is
  // not capitalized.
  EXPECT_EQ("nw", office->TableCode()->text());
  EXPECT_EQ("Northwest Annex  (nw)", office->TableDesc()->text());
}

TEST_F(CodePanelTest, TypingACodeEditsTheClientOnlyWithTheRightToChangeClients) {
  auto* office = Make<TOfficeCodeF>();
  // File right 7, at index 6, is the right to change clients.
  values_.rights.file[6] = "N";
  Type(office->TableCode(), "02");
  EXPECT_EQ(TableState::kBrowse, dm_->Client1_.state());

  values_.rights.file[6] = "Y";
  QSignalSpy edited(office, &TCodeLookF::boxEdited);
  Type(office->TableCode(), "02");
  ASSERT_EQ(TableState::kEdit, dm_->Client1_.state());
  // boxEdited carries the box the user edited.
  EXPECT_EQ(office->TableCode(), edited.last().at(0).value<QLineEdit*>());
  dm_->Client1_.Post();
  ASSERT_TRUE(dm_->Client1_.FindKey({"ACM0001"}));
  EXPECT_EQ("02", dm_->Client1_.FieldByName("Office Code").AsString());

  const qsizetype edits = edited.count();
  office->Refresh();  // text set by the program is no edit of the user's
  EXPECT_EQ(edits, edited.count());
}

TEST_F(CodePanelTest, ChoosingACodeFromTheListWritesItToTheClient) {
  auto* office = Make<TOfficeCodeF>();
  Type(office->TableCode(), "N");  // the list opens and stands on "NW"
  // Down moves from "NW" to "nw", the next row in code order, and Return chooses it, so the box
  // shows the chosen code as stored.
  QTest::keyClick(office->TableCode(), Qt::Key_Down);
  QTest::keyClick(office->TableCode(), Qt::Key_Return);
  EXPECT_EQ("nw", office->TableCode()->text());
  EXPECT_EQ("Northwest Annex  (nw)", office->TableDesc()->text());
  ASSERT_EQ(TableState::kEdit, dm_->Client1_.state());
  EXPECT_EQ("nw", dm_->Client1_.FieldByName("Office Code").AsString());
}

// How checking the code box should go under the box's mode.
struct CodeCheckCase {
  const char* name;
  int tag;
  const char* mode;
  const char* code;
  // True when validation runs while the save button has the focus; no add offer is then made.
  bool save_focused;
  bool warns;                               // "A valid entry is required."
  std::optional<MessageAnswer> add_answer;  // the add offer, when it is made
  bool accepted;
  const char* description;
  // Name and text of the broadcast expected; empty when nothing may be sent.
  const char* sent_name;
  const char* sent_text;
};

TEST_F(CodePanelTest, CheckingTheCodeBoxFollowsItsModeAndOffersToAddMissingCodes) {
  ActivateCodeTables();
  std::map<int, TCodeLookF*> panels = {
      {310, Make<TOfficeCodeF>()}, {410, Make<TClType1F>()}, {510, Make<TClType2F>()}};
  const CodeCheckCase cases[] = {
      {"unchecked missing, No", 310, "N", "ZZ", false, false, MessageAnswer::kNo, true, "NOT FOUND",
       "", ""},
      {"unchecked missing, Yes", 310, "N", "ZZ", false, false, MessageAnswer::kYes, false,
       "NOT FOUND", "CW_Message_AddOfficecode", "Sending message to CwMain: Add Office code"},
      {"client type 1, Yes", 410, "N", "ZZ", false, false, MessageAnswer::kYes, false, "NOT FOUND",
       "CW_Message_AddClientType", "Sending message to CwMain: Add Client Type code"},
      {"client type 2, Yes", 510, "N", "ZZ", false, false, MessageAnswer::kYes, false, "NOT FOUND",
       "CW_Message_AddClientType", "Sending message to CwMain: Add Client Type code"},
      {"while saving", 310, "N", "ZZ", true, false, {}, true, "NOT FOUND", "", ""},
      {"required empty", 310, "R", "", false, true, {}, false, "", "", ""},
      {"optional empty", 410, "Y", "", false, false, {}, true, "", "", ""},
      {"optional missing", 510, "Y", "ZZ", false, true, {}, false, "", "", ""},
      {"required found",
       310,
       "R",
       "02",
       false,
       false,
       {},
       true,
       "North Shore Office  (02)",
       "",
       ""},
      {"upper-case twin", 410, "R", "AB", false, false, {}, true, "Upper-case twin  (AB)", "", ""},
  };
  for (const CodeCheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The first three option values are all set to the case's mode, so each panel checks in that
    // mode: "N" unchecked, "R" required, "Y" optional.
    values_.options = {c.mode, c.mode, c.mode, "", "", ""};
    sent_.clear();
    TCodeLookF* panel = panels.at(c.tag);
    Type(panel->TableCode(), c.code);
    if (c.warns) boxes_.Expect(MessageKind::kWarning, "A valid entry is required.");
    if (c.add_answer) {
      boxes_.Expect(MessageKind::kConfirmation, "Do you wish to add this code now?",
                    MessageButtons::kYesNo, *c.add_answer);
    }
    // For example, for "unchecked missing, Yes" in mode "N", "ZZ" is not found and the user
    // accepts the add offer. The box is then refused, keeps "NOT FOUND" and sends the add request;
    // answering No accepts it instead.
    EXPECT_EQ(c.accepted, panel->ValidateBox(panel->TableCode(), c.save_focused));
    EXPECT_EQ(c.description, panel->TableDesc()->text());
    EXPECT_TRUE(boxes_.AllExpectedShown());
    if (*c.sent_name) {
      EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{{c.sent_name, c.sent_text}}),
                sent_);
    } else {
      EXPECT_TRUE(sent_.empty());
    }
  }
}

TEST_F(CodePanelTest, ADescriptionChosenFromTheListPutsItsCodeIntoTheClient) {
  ActivateCodeTables();
  // ValOff sets the office panel's mode to required.
  values_.options.ValOff = "R";
  auto* office = Make<TOfficeCodeF>();
  QSignalSpy edited(office, &TCodeLookF::boxEdited);
  Type(office->TableDesc(), "north s");
  const qsizetype typed = edited.count();
  // Return chooses the entry the list stands on after "north s" was typed.
  QTest::keyClick(office->TableDesc(), Qt::Key_Return);
  EXPECT_EQ("North Shore Office  (02)", office->TableDesc()->text());
  ASSERT_EQ(typed + 1, edited.count());  // choosing is an edit of the user's too
  EXPECT_EQ(office->TableDesc(), edited.last().at(0).value<QLineEdit*>());

  // Validating the description box copies the chosen record's code into the code box and into the
  // client record.
  EXPECT_TRUE(office->ValidateBox(office->TableDesc(), false));
  EXPECT_EQ("02", office->TableCode()->text());
  ASSERT_EQ(TableState::kEdit, dm_->Client1_.state());
  EXPECT_EQ("02", dm_->Client1_.FieldByName("Office Code").AsString());
}

TEST_F(CodePanelTest, ADescriptionTheListDoesNotNameIsRefused) {
  ActivateCodeTables();
  auto* office = Make<TOfficeCodeF>();
  const struct {
    const char* mode;
    const char* typed;
    MessageKind kind;
    const char* message;
  } cases[] = {
      {"N", "Somewhere else", MessageKind::kInformation,
       "No such Description or employee inactive.  Please select from list."},
      {"R", "", MessageKind::kWarning, "A valid entry is required."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    values_.options.ValOff = c.mode;
    Type(office->TableDesc(), c.typed);
    // Escape closes the list without choosing, so the typed description reaches validation as it
    // is.
    QTest::keyClick(office->TableDesc(), Qt::Key_Escape);
    // Unchecked mode gives information about an unknown description, and required mode gives a
    // warning for an empty one; either way the box is refused.
    boxes_.Expect(c.kind, c.message);
    EXPECT_FALSE(office->ValidateBox(office->TableDesc(), false));
    EXPECT_EQ("01", office->TableCode()->text());  // Acme's office, untouched
    EXPECT_EQ(TableState::kBrowse, dm_->Client1_.state());
  }
}

// Two characters fill the office code box. Only with auto exit on does the full box hand the focus
// on, and the description is shown either way.
TEST_F(CodePanelTest, AFullCodeBoxHandsFocusOnWhenAutoExitIsOn) {
  auto* office = Make<TOfficeCodeF>();
  for (const bool auto_exit : {false, true}) {
    SCOPED_TRACE(auto_exit);
    values_.auto_exit = auto_exit;
    Type(office->TableCode(), "0");
    QApplication::processEvents();
    EXPECT_TRUE(office->TableCode()->hasFocus());  // not full yet
    QTest::keyClick(office->TableCode(), Qt::Key_1);
    QApplication::processEvents();
    EXPECT_EQ(!auto_exit, office->TableCode()->hasFocus());
    EXPECT_EQ("Main Office - Chicago  (01)", office->TableDesc()->text());
  }
}

// The drop-down opens on typing only until an editing key such as Backspace closes it. Entering
// the box again, or opening the list by hand, lets typing open it once more.
TEST_F(CodePanelTest, EnteringSelectsAndEditingKeysCloseTheList) {
  auto* office = Make<TOfficeCodeF>();
  office->Refresh();
  Type(office->TableCode(), "0");
  auto* grid = office->TableCode()->findChild<QTableView*>("TableCodeDropDown");
  ASSERT_NE(nullptr, grid);
  EXPECT_TRUE(grid->isVisible());  // typing opened the list

  QTest::keyClick(office->TableCode(), Qt::Key_Backspace);
  EXPECT_FALSE(grid->isVisible());
  QTest::keyClicks(office->TableCode(), "0");
  EXPECT_FALSE(grid->isVisible());  // the user is editing: typing keeps it closed

  after_->setFocus();
  office->TableCode()->setFocus();
  QApplication::processEvents();
  // Entering the box selects its whole text.
  EXPECT_EQ("0", office->TableCode()->selectedText());
  QTest::keyClicks(office->TableCode(), "2");
  EXPECT_TRUE(grid->isVisible());  // entering the box let typing open it again

  QTest::keyClick(office->TableCode(), Qt::Key_Backspace);
  // Alt+Down opens the list by hand.
  QTest::keyClick(office->TableCode(), Qt::Key_Down, Qt::AltModifier);
  EXPECT_TRUE(grid->isVisible());
  QTest::keyClick(office->TableCode(), Qt::Key_Escape);
  QTest::keyClicks(office->TableCode(), "0");
  EXPECT_TRUE(grid->isVisible());  // opening the list by hand let typing open it again
}

}  // namespace
}  // namespace cw
