#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <map>
#include <string>
#include <vector>

#include "client/ClientLookU.h"
#include "tests/client/ClientScreenFixture.h"

namespace cw::testing {

using Fields = std::map<std::string, std::string>;

// An office with a few clients, codes, employees and matters, and the client
// screen shown on it, driven by keys and clicks as a user would.
class ClientOfficeFixture : public ClientScreenFixture {
 protected:
  // The office prints the audit trail, as it is set up.
  void StartOffice(const std::vector<setup::OptionValue>& options = {{"ValOff", "N"}}) {
    Start([&](setup::InitOptions& init) {
      init.system_options = {
          {"ValCl1", "Y"}, {"ValCl2", "Y"}, {"ClFinChg", "Y"}, {"ClSalesTax", "4"}};
      init.system_options.insert(init.system_options.end(), options.begin(), options.end());
    });
    Add("yclient.lf", "YCLIENT",
        {{"Client Code", "C100"},
         {"Client First Name", "Ann"},
         {"Client Last Name", "Smith"},
         {"Address Line 1", "1 Main Street"},
         {"City", "Springfield"},
         {"State Zip Country", "IL 62701"},
         {"Phone 1", "555-0100"},
         {"CCA", "EA"},
         {"Office Code", "DT"},
         {"Client Type 1", "CO"},
         {"Billing Rate Code", "R1"},
         {"Unassigned", "B"},
         {"Sales Tax", "5"},
         {"Finance Charge", "Y"}});
    Add("yclient.lf", "YCLIENT",
        {{"Client Code", "C200"},
         {"Client First Name", "Bo"},
         {"Client Last Name", "Busy"},
         {"CCA", "EA"},
         {"Unassigned", "0"}});
    Add("ytable.lf", "SIMPLECD", {{"type code", "O"}, {"code", "DT"}, {"Description", "Downtown"}});
    Add("ytable.lf", "SIMPLECD",
        {{"type code", "L"}, {"code", "CO"}, {"Description", "Corporate"}});
    Add("yempl.lf", "EMP",
        {{"Employee Code", "EA"}, {"Employee First Name", "Eve"}, {"Employee Last Name", "Adams"}});
    Add("yempl.lf", "EMP",
        {{"Employee Code", "JB"}, {"Employee First Name", "Jo"}, {"Employee Last Name", "Baker"}});
    Add("yempl.lf", "EMP",
        {{"Employee Code", "IN"},
         {"Employee First Name", "Ian"},
         {"Employee Last Name", "Gone"},
         {"Unassigned", "N"}});
    Add("ycase.lf", "YCASE",
        {{"Client Code", "C100"},
         {"Case Suffix", "1"},
         {"Client Coord Atty", "EA"},
         {"First 10 Client Last", "SMITH"},
         {"Case Status 1", "X"}});
    Add("ycase.lf", "YCASE",
        {{"Client Code", "C200"}, {"Case Suffix", "7"}, {"Client Coord Atty", "EA"}});
    ShowScreen();
  }

  // The program closes and starts again on the same office.
  void RestartOffice() {
    Restart();
    ShowScreen();
  }

  // Shows the screen as the program does at its start, in front.
  void ShowScreen() {
    ASSERT_TRUE(screen_->PrepareFirstShow());
    screen_->show();
    QApplication::setActiveWindow(screen_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen_.get()));
    // The lookup panels open their lists on idle turns.
    ASSERT_TRUE(WaitFor([&] { return screen_->CodePanelActivations() >= 3; }));
  }

  void Add(const std::string& file, const std::string& definition, const Fields& fields) {
    Table table(environment_->manager());
    table.SetTableName(values_.data_folder + "/" + file + ";RES:" + definition);
    table.Open();
    table.Insert();
    for (const auto& [name, value] : fields)
      table.FieldByName(name).SetAsString(value);
    table.Post();
    table.Close();
  }

  // The stored field of the record `file` holds under key 1 value `key`.
  std::string Stored(const std::string& file, const std::string& definition,
                     const std::vector<std::string>& key, const std::string& field) {
    Table table(environment_->manager());
    table.SetTableName(values_.data_folder + "/" + file + ";RES:" + definition);
    table.SetKeyNumber(1);
    table.Open();
    EXPECT_TRUE(table.FindKey(key)) << file;
    std::string value = table.FieldByName(field).AsString();
    table.Close();
    return value;
  }
  std::string Client(const std::string& code, const std::string& field) {
    return Stored("yclient.lf", "YCLIENT", {code}, field);
  }

  // Whether the record file `path` exists where the office's engine keeps it
  // and only there: a server-bound office has no local file of that name.
  bool RecordFileIsKept(const std::string& path) {
    const bool local_file = LocalRecordFileService(*Env::Default()).Exists(path).ok();
    if (environment_->on_server() && local_file) return false;
    return OfficeRecordFileService(*Env::Default(), environment_->manager()).Exists(path).ok();
  }

  QLineEdit* Box(const char* name) { return screen_->findChild<QLineEdit*>(name); }
  QLineEdit* CodeBox() { return screen_->ClientPanel()->ClientCode(); }
  QLineEdit* NameBox() { return screen_->ClientPanel()->ClientName(); }

  // Types `text` into `box` as the user would: click, select all, type.
  void TypeInto(QLineEdit* box, const QString& text) {
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    if (text.isEmpty()) {
      QTest::keyClick(box, Qt::Key_Delete);
    } else {
      QTest::keyClicks(box, text);
    }
  }
  void Tab(QWidget* from) { QTest::keyClick(from, Qt::Key_Tab); }

  void ChooseByCode(const QString& code) {
    CodeBox()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(CodeBox(), code);
    Tab(CodeBox());
  }
  void ClickSave() {
    QTest::mouseClick(screen_->findChild<QPushButton*>("SaveBitBtn"), Qt::LeftButton);
  }
};

}  // namespace cw::testing
