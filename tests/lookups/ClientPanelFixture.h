#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/StartupValues.h"
#include "data/CWWDatModU.h"
#include "lookups/EditPanel.h"
#include "records/RecordFileLayer.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TestEnvironment.h"
#include "tools/setup/DemoData.h"

namespace cw::testing {

// The demo office with the data module's client table open in code order on a
// client of the test's own, a user who may change clients, and the context the
// client screen hands its panels. Broadcasts are collected.
class ClientPanelFixture : public ::testing::Test {
 protected:
  static constexpr char kClientCode[] = "T100";

  ClientPanelFixture() {
    values_.data_folder = environment_.data_folder();
    values_.rights.file[6] = "Y";  // file right 7: change clients
    AddClient(kClientCode, {});
    dm_.Client1_.Open();
    dm_.Client1_.SetKeyNumber(1);
    GoTo(kClientCode);
  }

  PanelContext context() {
    return PanelContext{dm_, values_, layer_,
                        [this](const std::string& name, const std::string& text) {
                          broadcasts_.emplace_back(name, text);
                        },
                        [] { return true; }};
  }

  void WithoutChangeRight() { values_.rights.file[6] = "N"; }

  // Adds a client with `fields` set (others blank) to the client file.
  void AddClient(const std::string& code, const std::map<std::string, std::string>& fields) {
    Table clients(environment_.manager());
    clients.SetTableName(dm_.TableName("yclient.lf", "YCLIENT"));
    clients.Open();
    clients.Insert();
    clients.FieldByName("Client Code").SetAsString(code);
    clients.FieldByName("Client Last Name").SetAsString("Client " + code);
    for (const auto& [field, value] : fields)
      clients.FieldByName(field).SetAsString(value);
    clients.Post();
  }

  void GoTo(const std::string& code) { ASSERT_TRUE(dm_.Client1_.FindKey({code})); }

  // A field of the test's client as the file holds it, read by a table of its own.
  std::string Stored(const std::string& field) {
    Table clients(environment_.manager());
    clients.SetTableName(dm_.TableName("yclient.lf", "YCLIENT"));
    clients.Open();
    clients.SetKeyNumber(1);
    EXPECT_TRUE(clients.FindKey({kClientCode}));
    return clients.FieldByName(field).AsString();
  }

  // Shows `panel` uncovered in an active window, so that focus and keys reach it.
  static void ShowActive(EditPanel& panel) {
    panel.SetCovered(false);
    panel.show();
    panel.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
  }

  TestEnvironment environment_{[](setup::InitOptions& options) {
    options.demo = true;
    options.clients = setup::MinimumDemoClients();  // the fewest the demo office has
  }};
  StartupValues values_;
  TDM dm_{environment_.manager(), environment_.data_folder()};
  RecordFileLayer layer_{environment_.manager()};
  ScriptedMessageBox boxes_;
  std::vector<std::pair<std::string, std::string>> broadcasts_;
};

}  // namespace cw::testing
