/*
 * Tests the case-manager menu items on the client screen. The menu caption comes from the template
 * linked to this workstation in the links file CLCA.IDX, and the default-template window changes
 * that link. The tests start the demo office, which sometimes starts with a given links file.
 * After PrepareFirstShow they check the caption, the file's text, the host value and the lines
 * that the external case manager writes to the sibling log.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "app/SettingsStore.h"
#include "platform/Env.h"
#include "records/FieldCodecs.h"
#include "templates/MNGRSelU.h"
#include "tests/client/ClientScreenFixture.h"

namespace cw {
namespace {

using testing::ClientScreenFixture;

class ClientCaseManagerTest : public ClientScreenFixture {
 protected:
  // The demo office, its links file holding `links` when given.
  void StartOffice(const char* links = nullptr) {
    // The demo office ships a links file; a given `links` replaces its contents after start-up.
    Start([](setup::InitOptions& options) { options.demo = true; });
    if (links != nullptr) {
      ASSERT_TRUE(Env::Default()->WriteFile(LinksPath(), links).ok());
    }
  }
  std::string CaseManagerFolder() const { return environment_->paths().case_manager_folder; }
  std::string LinksPath() const { return CaseManagerFolder() + "/CLCA.IDX"; }
  std::string Links() const {
    std::string contents;
    // "(missing)" stands apart from an empty file, which reads back as "".
    return Env::Default()->ReadFile(LinksPath(), &contents).ok() ? contents : "(missing)";
  }
  QAction* Action(const char* name) { return screen_->findChild<QAction*>(name); }
  QString CaseManagerCaption() { return Action("CaseManager1")->text(); }
  int LogLinesWith(const std::string& text) {
    const std::string log = SiblingLog();
    int count = 0;
    // Each search starts one past the last match, so overlapping hits are counted: "aa" in "aaa"
    // counts 2.
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
      ++count;
    return count;
  }
  // Opens the default template window; selects the row `row` (-1: none) with
  // the mouse and presses `button`.
  void ChooseTemplate(int row, const char* button) {
    bool shown = false;
    QTimer::singleShot(0, [&] {
      auto* form = qobject_cast<TMNGRSelF*>(QApplication::activeModalWidget());
      if (form == nullptr) return;
      shown = true;
      EXPECT_EQ("Select default template", form->windowTitle());
      auto* list = form->findChild<QListWidget*>("ListBox1");
      // In the list file's key order: by name.
      ASSERT_EQ(3, list->count());
      EXPECT_EQ("Client Status Report", list->item(0)->text().trimmed());
      EXPECT_EQ("Matter Closing Letter", list->item(2)->text().trimmed());
      EXPECT_TRUE(list->selectedItems().isEmpty());
      if (row >= 0) {
        // Lays out the items so that visualItemRect gives real coordinates for the click.
        list->doItemsLayout();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
      }
      QTest::mouseClick(form->findChild<QPushButton*>(button), Qt::LeftButton);
      // OK without a selection keeps the window open.
      if (form->isVisible())
        QTest::mouseClick(form->findChild<QPushButton*>("CloseBitBtn"), Qt::LeftButton);
    });
    // trigger() runs the modal window, so the checks above run from the zero-delay timer inside
    // it.
    Action("DefaultCaseManagerTemplate1")->trigger();
    EXPECT_TRUE(shown);
  }
};

TEST_F(ClientCaseManagerTest, TheLinkedTemplateNamesTheMenuItem) {
  StartOffice();
  ASSERT_TRUE(screen_->PrepareFirstShow());
  EXPECT_EQ("Engagement Letter", CaseManagerCaption());
  EXPECT_TRUE(Action("CaseManager1")->isEnabled());
  EXPECT_TRUE(Action("DefaultCaseManagerTemplate1")->isEnabled());
  // Only reading the caption must not start the external case manager.
  EXPECT_EQ(0, LogLinesWith("tmplmgr\tstarted"));
}

TEST_F(ClientCaseManagerTest, ChoosingATemplateChangesOnlyThisWorkstationsLine) {
  // Three workstation lines. After choosing the first template, only the line beginning "01"
  // changes its second field from 1 to 2, and the others keep their text and CR LF endings.
  StartOffice("02  3  4\r\n01  1  5\r\n03  1\r\n");
  ASSERT_TRUE(screen_->PrepareFirstShow());
  ChooseTemplate(0, "SaveBitBtn");
  EXPECT_EQ("Client Status Report", CaseManagerCaption());
  EXPECT_EQ("02  3  4\r\n01  2  5\r\n03  1\r\n", Links());

  // The same template again writes nothing new.
  ChooseTemplate(0, "SaveBitBtn");
  EXPECT_EQ("02  3  4\r\n01  2  5\r\n03  1\r\n", Links());

  // The choice lasts.
  Restart();
  ASSERT_TRUE(screen_->PrepareFirstShow());
  EXPECT_EQ("Client Status Report", CaseManagerCaption());
}

TEST_F(ClientCaseManagerTest, CancellingChangesNothing) {
  StartOffice();
  ASSERT_TRUE(screen_->PrepareFirstShow());
  // OK with nothing selected shows "Please select a template." and keeps the window open. The
  // helper then closes it, which reports "Template NOT changed.".
  boxes_.Expect(MessageKind::kInformation, "Please select a template.");
  boxes_.Expect(MessageKind::kInformation, "Template NOT changed.");
  ChooseTemplate(-1, "SaveBitBtn");
  boxes_.Expect(MessageKind::kInformation, "Template NOT changed.");
  ChooseTemplate(2, "CloseBitBtn");
  EXPECT_EQ("Engagement Letter", CaseManagerCaption());
  // The demo links file is left exactly as it was.
  EXPECT_EQ("01  1\n", Links());
}

TEST_F(ClientCaseManagerTest, CancellingWithoutLinksSaysNothingWasSelected) {
  // An office without templates or links: the list file is there but empty.
  Start();
  ASSERT_TRUE(screen_->PrepareFirstShow());
  boxes_.Expect(MessageKind::kInformation, "Template NOT selected.");
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<TMNGRSelF*>(QApplication::activeModalWidget());
    if (form == nullptr) return;
    shown = true;
    // Escape closes the window. With no link the message is "Template NOT selected.", and no links
    // file gets written.
    QTest::keyClick(form, Qt::Key_Escape);
  });
  Action("DefaultCaseManagerTemplate1")->trigger();
  EXPECT_TRUE(shown);
  EXPECT_EQ("(missing)", Links());
}

TEST_F(ClientCaseManagerTest, TheCommandStartsTheCaseManagerAndThenTellsIt) {
  StartOffice();
  ASSERT_TRUE(screen_->PrepareFirstShow());
  Action("CaseManager1")->trigger();
  // The first trigger starts the case manager; the second, once it is running, sends it a status
  // message instead of a second start.
  ASSERT_TRUE(WaitFor([&] { return LogLinesWith("tmplmgr\tstarted") > 0; }));
  EXPECT_EQ(1, LogLinesWith("\t450705\t1\n"));

  Action("CaseManager1")->trigger();
  // The message text is the template name padded to 30 characters, then "U", then 18 spaces.
  const std::string text = PadText("Engagement Letter", 30) + "U" + std::string(18, ' ');
  ASSERT_TRUE(WaitFor([&] { return LogLinesWith("tmplmgr\treceived\tCW_Message_Status") > 0; }));
  EXPECT_EQ(1, LogLinesWith("tmplmgr\treceived\tCW_Message_Status\t" + suite_->instance_id() +
                            "\t" + text + "\n"));
  EXPECT_EQ(1, LogLinesWith("tmplmgr\tstarted"));
}

TEST_F(ClientCaseManagerTest, AMissingCaseManagerIsReported) {
  StartOffice();
  std::filesystem::remove(environment_->program_folder() + "/tmplmgr");
  ASSERT_TRUE(screen_->PrepareFirstShow());
  boxes_.Expect(MessageKind::kInformation,
                "You may not access the case manager program at this time.\r");
  Action("CaseManager1")->trigger();
  // When the program is missing, the information box is shown and the caption stays the same.
  EXPECT_EQ("Engagement Letter", CaseManagerCaption());
}

TEST_F(ClientCaseManagerTest, AWorkstationWithoutALineIsLinkedToClientEmail) {
  StartOffice("02  3\n1\n");
  ASSERT_TRUE(screen_->PrepareFirstShow());
  EXPECT_EQ("Client e-mail", CaseManagerCaption());
  // A workstation with no proper line is linked to template 0, "Client e-mail", and the file is
  // rewritten without the bare "1" line.
  EXPECT_EQ("02  3\n01  0\n", Links());
  EXPECT_EQ(0, LogLinesWith("tmplmgr\tstarted"));
}

TEST_F(ClientCaseManagerTest, WithoutLinksAndTemplatesTheCaseManagerIsSetUpOnce) {
  StartOffice();
  std::filesystem::remove(LinksPath());
  std::filesystem::remove(CaseManagerFolder() + "/MASTER.DSC");
  // With no links file and no template list, the case manager is started exactly once at first
  // show to set up the templates, and the link falls back to "Client e-mail".
  ASSERT_TRUE(screen_->PrepareFirstShow());
  EXPECT_EQ(1, LogLinesWith("tmplmgr\tstarted"));
  EXPECT_EQ(1, LogLinesWith("\tX\n"));
  EXPECT_EQ("Client e-mail", CaseManagerCaption());
  EXPECT_EQ("01  0\n", Links());
}

TEST_F(ClientCaseManagerTest, TheOlderHostValueIsTakenOverAndCleared) {
  StartOffice();
  std::filesystem::remove(LinksPath());
  // The host value holds a padded template name followed by its number; at first show it becomes
  // this workstation's link and is then cleared.
  SetHostValue("MNGRTemplate", "Client e-mail                   0");
  ASSERT_TRUE(screen_->PrepareFirstShow());
  EXPECT_EQ("Client e-mail", CaseManagerCaption());
  EXPECT_EQ("01  0\n", Links());
  EXPECT_EQ("", environment_->settings().ReadHostValue("MNGRTemplate"));
  EXPECT_EQ(0, LogLinesWith("tmplmgr\tstarted"));
}

TEST_F(ClientCaseManagerTest, AnUnsetLinkTakesTheHostValueOver) {
  // The second field of the line is blank, so the link is unset; the host value's template 3 fills
  // it, and the third field, 5, is kept.
  StartOffice("01     5\n");
  SetHostValue("MNGRTemplate", "Matter Closing Letter           3");
  ASSERT_TRUE(screen_->PrepareFirstShow());
  EXPECT_EQ("Matter Closing Letter", CaseManagerCaption());
  EXPECT_EQ("01  3  5\n", Links());
  EXPECT_EQ("", environment_->settings().ReadHostValue("MNGRTemplate"));
}

}  // namespace
}  // namespace cw
