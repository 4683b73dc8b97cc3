/*
 * A fixture for the audit-trail printing tests. SetUp starts the office, turns the audit trail on
 * and saves a first-name change on two clients. Exit then presses the program's Exit button, which
 * brings up the modal printing choices. A zero-delay timer hands that dialog to the test's
 * callback. The helpers click radio items, pick a generated file name, and read back the one
 * report written into the temporary reports folder.
 */
#pragma once

#include <QAction>
#include <QGroupBox>
#include <QRadioButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "printing/PrntDefu.h"
#include "tests/client/ClientOfficeFixture.h"
#include "tests/support/TempFolder.h"

namespace cw::testing {

// Positions of the radio buttons within their group, counted among the group's direct children.
constexpr int kPrinterItem = 0;
constexpr int kFileItem = 1;
constexpr int kPdfItem = 2;

// Two clients edited with the audit trail on, and the program closed: the
// printing choices come up and the trail goes where the user says.
class ClientAuditPrintFixture : public ClientOfficeFixture {
 protected:
  void SetUp() override {
    StartOffice();
    // Points the default print-to-file folder at the temporary folder, so generated files land
    // where OnlyReport looks.
    SetHostValue("DefPrintToFilePath", reports_.path());
    BuildPrinterListQuietly();
    screen_->findChild<QAction*>("Printaudittrail1")->setChecked(true);
    // Each client gets the same steps: its code, Tab to load it, a first-name edit, and a save.
    // Each save must return the screen to "Waiting for Input" before the next client.
    for (const auto& [code, first] : {std::pair{"C100", "Anne"}, std::pair{"C200", "Bob"}}) {
      TypeInto(CodeBox(), code);
      Tab(CodeBox());
      ASSERT_TRUE(WaitFor([&] { return screen_->EditPanelsShown(); }));
      ASSERT_EQ(code, screen_->ClientPanel()->CurrentClientCode().substr(0, 4));
      TypeInto(screen_->ClientPanel()->FirstName(), first);
      ClickSave();
      ASSERT_EQ("Waiting for Input", screen_->StateText());
    }
    // The edits must have filled the audit list that the tests later compare with the printed
    // output.
    ASSERT_FALSE(values_.client_audit_list.empty());
  }

  // Closes the program; `choose` runs in the printing choices.
  void Exit(const std::function<void(TPrntDefF&)>& choose) {
    bool shown = false;
    // The Exit click blocks while the choices dialog is modal, so this timer lambda runs inside
    // that dialog's loop.
    QTimer::singleShot(0, [&] {
      auto* choices = qobject_cast<TPrntDefF*>(QApplication::activeModalWidget());
      if (choices == nullptr) {
        ADD_FAILURE() << "the printing choices did not open";
        return;
      }
      shown = true;
      QApplication::setActiveWindow(choices);
      EXPECT_TRUE(QTest::qWaitForWindowActive(choices));
      choose(*choices);
      // A dialog still open after `choose` is a test failure. It is rejected so that Exit can go
      // on and the test does not hang.
      if (choices->isVisible()) {
        ADD_FAILURE() << "the printing choices were left open";
        choices->reject();
      }
    });
    QTest::mouseClick(screen_->findChild<QPushButton*>("ExitBitBtn"), Qt::LeftButton);
    EXPECT_TRUE(shown);
  }

  // Only the group's direct radio buttons are counted, so `item` is their index in child order.
  static void ClickItem(TPrntDefF& choices, const char* group, int item) {
    const auto buttons = choices.findChild<QGroupBox*>(group)->findChildren<QRadioButton*>(
        Qt::FindDirectChildrenOnly);
    QTest::mouseClick(buttons.at(item), Qt::LeftButton);
  }
  // A file with the generated name of "*+" in the reports folder.
  static void ChooseGeneratedFile(TPrntDefF& choices, int format) {
    ClickItem(choices, "PrinterFileScreenRG", kFileItem);
    ClickItem(choices, "DataOrTextRG", format);
    auto* name = choices.findChild<QLineEdit*>("PrintFileNameEB");
    name->setFocus();
    name->selectAll();
    // "*+" asks the dialog for a generated name. After Tab the field must hold that name, which
    // the tests expect to start with "GL".
    QTest::keyClicks(name, "*+");
    QTest::keyClick(name, Qt::Key_Tab);
    EXPECT_TRUE(name->text().startsWith("GL")) << name->text().toStdString();
    QTest::mouseClick(choices.findChild<QPushButton*>("OKBB"), Qt::LeftButton);
  }

  std::string OnlyReport() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(reports_.path()))
      files.push_back(entry.path());
    // Exactly one report is expected; with none, an empty path is returned after the recorded
    // failure.
    EXPECT_EQ(1u, files.size());
    if (files.empty()) return "";
    EXPECT_EQ("GL", files.front().filename().string().substr(0, 2));
    return files.front().string();
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  TempFolder reports_;
};

}  // namespace cw::testing
