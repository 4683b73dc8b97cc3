/*
 * Checks TClientFilterDlg, a modal dialog that lists the searchable client fields with a value
 * column, a value box for the chosen field and an all-or-any choice. Execute fills the given
 * ClientCriteria and answers true when OK confirms a value. Cancel, Escape, or OK after Clear
 * answer false and leave the criteria empty. The dialog opens blank on the blank entry each time,
 * whatever the criteria held or it showed when last closed, and refuses typing with a message
 * until a field is chosen. The fixture runs each script from a zero-delay timer that fires inside
 * the modal loop, finds widgets by object name, and answers message boxes through
 * ScriptedMessageBox.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "grid/ClientFilterDialog.h"
#include "tests/support/ScriptedMessageBox.h"

namespace cw {
namespace {

using testing::ScriptedMessageBox;

constexpr char kNoFieldMessage[] =
    "Please select a field upon which to search before entering a value here.";

// Drives the dialog while Execute holds it open: `script` runs inside its modal
// loop and ends by closing it. A script that does not close it fails the test
// rather than leaving it open.
class ClientFilterDialogTest : public ::testing::Test {
 protected:
  bool Run(const std::function<void()>& script) {
    // Capturing by reference holds because Execute returns only after the dialog closes, by which
    // time the timer has fired.
    QTimer::singleShot(0, [&] {
      ASSERT_EQ(QApplication::activeModalWidget(), &dialog_);
      script();
      // A dialog still visible would keep Execute blocked, so it is rejected here and the test
      // fails instead.
      if (dialog_.isVisible()) {
        ADD_FAILURE() << "the script left the dialog open";
        dialog_.reject();
      }
    });
    return dialog_.Execute(&criteria_);
  }

  template <typename T>
  T* Find(const char* name) {
    // The result is null when no child has that object name. The EXPECT reports the name, and the
    // caller still gets null.
    T* widget = dialog_.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  QTreeWidget* Fields() { return Find<QTreeWidget>("FieldList"); }
  QLineEdit* ValueBox() { return Find<QLineEdit>("SearchValueEdit"); }
  QTreeWidgetItem* Entry(const QString& text) {
    // The match is exact, and each name must appear once.
    const auto found = Fields()->findItems(text, Qt::MatchExactly);
    EXPECT_EQ(found.size(), 1) << text.toStdString();
    return found.value(0);
  }
  // Clicks the entry `text` and types `value` into the value box.
  void Type(const QString& field, const QString& value) {
    QTreeWidget* fields = Fields();
    QTreeWidgetItem* item = Entry(field);
    fields->scrollToItem(item);
    // The click lands on the centre of the entry's rectangle after the scroll brings the entry
    // into the viewport.
    QTest::mouseClick(fields->viewport(), Qt::LeftButton, {},
                      fields->visualItemRect(item).center());
    ASSERT_EQ(fields->currentItem(), item);
    // Selecting all lets typed keys replace the value the box shows for that field. With an empty
    // value nothing is typed, and the box keeps that value.
    ValueBox()->selectAll();
    // Typed key by key: QTest's text keys are ASCII only.
    for (const QChar ch : value) {
      // The key code comes from the upper-case character and the text from the character itself,
      // so letters outside ASCII still reach the box as text.
      QTest::sendKeyEvent(QTest::Click, ValueBox(), Qt::Key(ch.toUpper().unicode()), QString(ch),
                          Qt::NoModifier);
    }
  }
  void Click(const char* button) {
    QTest::mouseClick(Find<QAbstractButton>(button), Qt::LeftButton);
  }

  ScriptedMessageBox boxes_;
  TClientFilterDlg dialog_;
  ClientCriteria criteria_;
};

TEST_F(ClientFilterDialogTest, OpensWithTheBlankEntryChosenAndRefusesValuesUntilAFieldIs) {
  struct Key {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool refused;
  };
  // Keys that would change the text are refused with the message. Modifier, cursor and tab keys
  // pass without one, and none leaves text behind.
  const Key keys[] = {
      {"letter", Qt::Key_A, Qt::NoModifier, true},
      {"capital", Qt::Key_A, Qt::ShiftModifier, true},
      {"backspace", Qt::Key_Backspace, Qt::NoModifier, true},
      {"paste", Qt::Key_V, Qt::ControlModifier, true},
      {"shift alone", Qt::Key_Shift, Qt::NoModifier, false},
      {"cursor", Qt::Key_Left, Qt::NoModifier, false},
      {"tab", Qt::Key_Tab, Qt::NoModifier, false},
  };
  EXPECT_FALSE(Run([&] {
    QTreeWidget* fields = Fields();
    // The dialog lists 19 entries, and the blank entry of five blanks, last at index 18, is
    // current when it opens.
    EXPECT_EQ(fields->topLevelItemCount(), 19);
    EXPECT_EQ(fields->currentItem(), fields->topLevelItem(18));
    EXPECT_EQ(fields->currentItem()->text(0), "     ");
    for (const Key& k : keys) {
      const std::size_t shown_before = boxes_.shown().size();
      // A refused key must show exactly the expected information box, and any other key none.
      if (k.refused) boxes_.Expect(MessageKind::kInformation, kNoFieldMessage);
      ValueBox()->setFocus();
      QTest::keyClick(ValueBox(), k.key, k.modifiers);
      EXPECT_TRUE(boxes_.AllExpectedShown()) << k.what;
      EXPECT_EQ(boxes_.shown().size() - shown_before, k.refused ? 1u : 0u) << k.what;
      EXPECT_EQ(ValueBox()->text(), "") << k.what;
    }
    // Once a field is chosen the same keys type.
    Type("City", "Sp");
    EXPECT_EQ(ValueBox()->text(), "Sp");
    // The typed value also shows in the entry's second column.
    EXPECT_EQ(Entry("City")->text(1), "Sp");
    Click("CancelBtn");
  }));
}

TEST_F(ClientFilterDialogTest, TwoFieldsCombineAsChosen) {
  struct Case {
    const char* radio;
    CriteriaJoin join;
  };
  for (const Case& c :
       {Case{"MatchAllRadio", CriteriaJoin::kAll}, Case{"MatchAnyRadio", CriteriaJoin::kAny}}) {
    EXPECT_TRUE(Run([&] {
      EXPECT_TRUE(Find<QRadioButton>("MatchAllRadio")->isChecked());
      Type("Client Last Name", "smi");
      Type("City", "spr");
      // The value typed stays with its field.
      Type("Client Last Name", "");
      EXPECT_EQ(ValueBox()->text(), "smi");
      Click(c.radio);
      Click("OKBtn");
    })) << c.radio;
    // Only the fields given a value carry one after OK, and the join follows the radio clicked
    // last.
    EXPECT_EQ(criteria_.Value("Client Last Name"), "smi") << c.radio;
    EXPECT_EQ(criteria_.Value("City"), "spr") << c.radio;
    EXPECT_EQ(criteria_.Value("Client Code"), "") << c.radio;
    EXPECT_EQ(criteria_.join(), c.join) << c.radio;
  }
}

TEST_F(ClientFilterDialogTest, TypedValuesReachTheCriteriaAsRecordText) {
  struct Case {
    const char* field;
    QString typed;
    std::string value;
  };
  // The value reaches the criteria in the record's single-byte form, so the two UTF-8 bytes of the
  // typed letter become one stored byte. "null" stays as typed.
  const Case cases[] = {
      {"Address Line 2", "null", "null"},
      {"Client Last Name", QString::fromUtf8("M\xC3\xBCl"), "M\xFCl"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Run([&] {
      Type(c.field, c.typed);
      QTest::keyClick(ValueBox(), Qt::Key_Return);  // the default button
    })) << c.field;
    EXPECT_EQ(criteria_.Value(c.field), c.value) << c.field;
  }
}

TEST_F(ClientFilterDialogTest, AnswersFalseWithoutAValueConfirmed) {
  struct Case {
    const char* what;
    std::function<void()> close;
  };
  // Each way of closing comes after a value and the any join were set, and each answers false.
  const Case cases[] = {
      {"Cancel", [&] { Click("CancelBtn"); }},
      {"Escape", [&] { QTest::keyClick(ValueBox(), Qt::Key_Escape); }},
      {"Clear, then OK",
       [&] {
         // Clear empties every value and puts the join back to all.
         Click("ClearBtn");
         EXPECT_EQ(Entry("City")->text(1), "");
         EXPECT_EQ(ValueBox()->text(), "");
         EXPECT_TRUE(Find<QRadioButton>("MatchAllRadio")->isChecked());
         Click("OKBtn");
       }},
  };
  for (const Case& c : cases) {
    // The criteria of an earlier search are not the dialog's starting point.
    criteria_.SetValue("Phone 1", "555");
    EXPECT_FALSE(Run([&] {
      // Nor is what the dialog held when it last closed.
      EXPECT_EQ(Entry("Phone 1")->text(1), "") << c.what;
      EXPECT_EQ(Entry("City")->text(1), "") << c.what;
      EXPECT_TRUE(Find<QRadioButton>("MatchAllRadio")->isChecked()) << c.what;
      Type("City", "Spr");
      Click("MatchAnyRadio");
      c.close();
    })) << c.what;
    // A false answer leaves the criteria empty, even of the value set before Execute.
    EXPECT_TRUE(criteria_.empty()) << c.what;
  }
}

}  // namespace
}  // namespace cw
