/*
 * Tests the client screen's size menu. Its four items store a size step in the ClFormSize host
 * value and move the check mark, but the window itself only changes at the next start. StartWith
 * writes the stored value before first show, so each start reads it, and Checked reports which
 * items carry the mark. The tests cover an empty or unknown value, each choice, choosing the size
 * in use, a store that fails, the window and text scale each step gives at start, and panel layout
 * at every size.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <fstream>

#include "client/ClientLookU.h"
#include "client/ClientStatusBar.h"
#include "lookups/AddressU.h"
#include "lookups/BillingBoxU.h"
#include "lookups/CCAU.h"
#include "lookups/ClType1U.h"
#include "lookups/ClType2U.h"
#include "lookups/FCSalesTaxU.h"
#include "lookups/OfficeCodeU.h"
#include "tests/client/ClientScreenFixture.h"

namespace cw {
namespace {

using testing::ClientScreenFixture;

// Every stored choice shows this box, whatever the user answers.
constexpr char kReopen[] =
    "Please close and re-open the client screen in order for this change to take effect.";
// The four size items in menu order; Checked looks them up by these object names.
constexpr const char* kItems[] = {"Resettodefault1", "Tall1", "Grande1", "Venti1"};

class ClientScreenSizeTest : public ClientScreenFixture {
 protected:
  // Starts the demo office with `stored` as the stored size and shows a client.
  void StartWith(const std::string& stored) {
    Start([](setup::InitOptions& options) { options.demo = true; });
    // The value is written after Start, once the environment exists, but before PrepareFirstShow
    // reads it.
    SetHostValue("ClFormSize", stored);
    ASSERT_TRUE(screen_->PrepareFirstShow());
    screen_->ShowEdits();
  }
  QAction* Item(const char* name) const { return screen_->findChild<QAction*>(name); }
  std::string StoredSize() const { return environment_->settings().ReadHostValue("ClFormSize"); }
  // The names of the checked items.
  std::vector<std::string> Checked() const {
    std::vector<std::string> checked;
    for (const char* name : kItems) {
      if (Item(name)->isChecked()) checked.push_back(name);
    }
    return checked;
  }
  // Text size is measured on the client code box's font.
  double TextPoints() const { return screen_->ClientPanel()->ClientCode()->font().pointSizeF(); }
};

TEST_F(ClientScreenSizeTest, MenuIsOfferedOnceTheEditPanelsAreShown) {
  Start([](setup::InitOptions& options) { options.demo = true; });
  ASSERT_TRUE(screen_->PrepareFirstShow());
  // x1 is the size menu's action: it is disabled until ShowEdits and stays enabled after
  // HideEdits.
  QAction* menu = screen_->findChild<QAction*>("x1");
  ASSERT_NE(nullptr, menu);
  EXPECT_FALSE(menu->isEnabled());
  screen_->ShowEdits();
  EXPECT_TRUE(menu->isEnabled());
  screen_->HideEdits();
  EXPECT_TRUE(menu->isEnabled());
  EXPECT_EQ(std::vector<std::string>{"Resettodefault1"}, Checked());
  // The reset item reads "Reset to default" while no choice has been stored in this run, and
  // "Reset to Default" once one has.
  EXPECT_EQ("Reset to default", Item("Resettodefault1")->text());
}

TEST_F(ClientScreenSizeTest, AnEmptyOrUnknownSettingStartsAtTheDefaultSize) {
  const struct {
    const char* stored;
    const char* afterwards;
  } cases[] = {{"", "0"}, {"7", "7"}, {"Venti", "Venti"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    StartWith(c.stored);
    // Only an empty setting is written back.
    EXPECT_EQ(c.afterwards, StoredSize());
    EXPECT_EQ(0, values_.screen_size_step);
    EXPECT_EQ(std::vector<std::string>{"Resettodefault1"}, Checked());
  }
}

TEST_F(ClientScreenSizeTest, EachChoiceIsStoredForTheNextStartOnly) {
  StartWith("0");
  const QSize size = screen_->size();
  const struct {
    const char* item;
    const char* stored;
  } choices[] = {{"Tall1", "1"}, {"Grande1", "2"}, {"Venti1", "3"}, {"Resettodefault1", "0"}};
  for (const auto& choice : choices) {
    SCOPED_TRACE(choice.item);
    // Either answer leaves the choice stored.
    boxes_.Expect(MessageKind::kInformation, kReopen, MessageButtons::kOkCancel,
                  MessageAnswer::kCancel);
    Item(choice.item)->trigger();
    EXPECT_TRUE(boxes_.AllExpectedShown());
    EXPECT_EQ(choice.stored, StoredSize());
    EXPECT_EQ(std::vector<std::string>{choice.item}, Checked());
    EXPECT_EQ("Reset to Default", Item("Resettodefault1")->text());
    EXPECT_EQ(size, screen_->size());
  }
}

TEST_F(ClientScreenSizeTest, ChoosingTheSizeInUseHasNothingToDo) {
  StartWith("2");
  boxes_.Expect(MessageKind::kInformation, "Nothing to do!");
  Item("Grande1")->trigger();
  EXPECT_TRUE(boxes_.AllExpectedShown());
  EXPECT_EQ("2", StoredSize());
  EXPECT_EQ(std::vector<std::string>{"Grande1"}, Checked());
  EXPECT_EQ("Reset to default", Item("Resettodefault1")->text());
}

TEST_F(ClientScreenSizeTest, AFailedStoreSaysSoAndKeepsTheMarkOnTheStoredSize) {
  StartWith("1");
  // The settings lose their Host key while the screen runs.
  std::ofstream(environment_->paths().registry_file, std::ios::trunc) << "REGEDIT4\n";
  boxes_.Expect(MessageKind::kInformation,
                "Unable to reset the 'ClFormSize' value at this time."
                "Please contact Norvane, Inc. for assistance.");
  boxes_.Expect(MessageKind::kInformation,
                "Unable to store ClFormSize value at this time.\r\r"
                "Please contact Norvane, Inc. for assistance.");
  // Trying Venti shows both failure boxes in order, and the mark stays on Tall, matching the
  // stored 1.
  Item("Venti1")->trigger();
  EXPECT_TRUE(boxes_.AllExpectedShown());
  EXPECT_EQ(std::vector<std::string>{"Tall1"}, Checked());
  EXPECT_EQ("Reset to default", Item("Resettodefault1")->text());
  // Choosing the stored size again still finds nothing to do.
  boxes_.Expect(MessageKind::kInformation, "Nothing to do!");
  Item("Tall1")->trigger();
}

TEST_F(ClientScreenSizeTest, TheStoredSizeIsAppliedAtStart) {
  StartWith("0");
  const QSize base = screen_->size();
  const double base_points = TextPoints();
  const auto boxes_width = [this] {
    return screen_->OfficePanel()->TableCode()->minimumWidth() +
           screen_->AttorneyPanel()->CCACode()->minimumWidth();
  };
  const int base_boxes_width = boxes_width();
  // At the default size the window is fixed, with minimum and maximum equal to its size.
  EXPECT_EQ(base, screen_->minimumSize());
  EXPECT_EQ(base, screen_->maximumSize());
  EXPECT_NEAR(7.0, screen_->StatusBar()->font().pointSizeF(), 0.01);
  // The test screen (1920 x 1200) takes every size but Venti's.
  const QRect area = QApplication::primaryScreen()->geometry();
  // The expected sizes below assume a 1920 x 1200 primary screen, so the test stops on any other.
  ASSERT_EQ(QSize(1920, 1200), area.size());
  EXPECT_TRUE(Item("Tall1")->isEnabled());
  EXPECT_TRUE(Item("Grande1")->isEnabled());

  // Rounds to the nearest pixel; a base width of 800 at 1.15 gives 920.
  const auto scaled = [](int pixels, double factor) {
    return static_cast<int>(std::lround(pixels * factor));
  };
  const struct {
    const char* stored;
    const char* item;
    QSize size;
    double text;
  } cases[] = {
      {"1", "Tall1", {scaled(base.width(), 1.15), scaled(base.height(), 1.15)}, 1.13},
      {"2",
       "Grande1",
       {scaled(base.width(), 1.375) + 25, scaled(base.height(), 1.375) + 25},
       1.375},
      {"3",
       "Venti1",
       {std::min(scaled(base.width() - 25, 2.25), 1920 - 60),
        std::min(scaled(base.height(), 2.25), 1200 - 35)},
       // Held back by the screen, its text grows as far as the window did.
       std::min((1920 - 60) / static_cast<double>(base.width()),
                (1200 - 35) / static_cast<double>(base.height()))},
      {"0", "Resettodefault1", base, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    // Each case starts afresh, since Start stops the previous run first.
    StartWith(c.stored);
    EXPECT_EQ(c.size, screen_->size());
    EXPECT_EQ(c.size, screen_->minimumSize());
    EXPECT_EQ(c.size, screen_->maximumSize());
    EXPECT_EQ(std::vector<std::string>{c.item}, Checked());
    EXPECT_NEAR(base_points * c.text, TextPoints(), 0.01);
    // Boxes sized to their text when they were made follow it.
    EXPECT_EQ(c.text > 1.0, boxes_width() > base_boxes_width);
    // The panels made when the edit panels first show have the same text.
    EXPECT_EQ(TextPoints(), screen_->TaxPanel()->FinanceCharge()->font().pointSizeF());
    // The whole window must lie on the screen; the position is printed on failure.
    EXPECT_TRUE(area.contains(screen_->geometry())) << screen_->x() << "," << screen_->y();
  }
}

// Whatever the size, each panel lies inside the client area and clear of the
// others, and its boxes are as high as their text needs.
TEST_F(ClientScreenSizeTest, PanelsNeitherOverlapNorLeaveTheWindowAtAnySize) {
  // Each stored step is started and shown; every panel must lie in the central widget, and each
  // pair is checked once for overlap.
  for (const char* stored : {"0", "1", "2", "3"}) {
    SCOPED_TRACE(stored);
    StartWith(stored);
    screen_->show();
    ASSERT_TRUE(WaitFor([this] { return screen_->isVisible(); }));
    const QWidget* area = screen_->centralWidget();
    const std::vector<std::pair<const char*, const QWidget*>> panels = {
        {"client", screen_->ClientPanel()},
        {"address", screen_->AddressPanel()},
        {"attorney", screen_->AttorneyPanel()},
        {"office", screen_->OfficePanel()},
        {"type 1", screen_->ClientType1Panel()},
        {"type 2", screen_->ClientType2Panel()},
        {"tax", screen_->TaxPanel()},
        {"billing", screen_->BillingPanel()},
        {"buttons", area->findChild<QWidget*>("PanelButtons")},
        {"speed bar", area->findChild<QWidget*>("PanelSpeedBar")}};
    for (size_t i = 0; i < panels.size(); ++i) {
      const QRect rect = panels[i].second->geometry();
      EXPECT_TRUE(area->rect().contains(rect)) << panels[i].first;
      for (size_t j = i + 1; j < panels.size(); ++j) {
        EXPECT_FALSE(rect.intersects(panels[j].second->geometry()))
            << panels[i].first << " and " << panels[j].first;
      }
    }
    // Each box must be at least one text line high and at least two average characters wide.
    for (const QLineEdit* box : std::initializer_list<const QLineEdit*>{
             screen_->ClientPanel()->ClientCode(), screen_->OfficePanel()->TableCode(),
             screen_->AttorneyPanel()->CCACode()}) {
      EXPECT_GE(box->height(), box->fontMetrics().height()) << box->objectName().toStdString();
      EXPECT_GE(box->width(), box->fontMetrics().averageCharWidth() * 2)
          << box->objectName().toStdString();
    }
  }
}

}  // namespace
}  // namespace cw
