// Crash safety of deleting and undeleting: a process moving clients between the
// client file and the deleted-clients file is killed at random moments, again
// and again. After every kill each client is whole in exactly one of the two.

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/Table.h"
#include "tests/records/engine/RecordManagerTesting.h"
#include "tests/support/TestEnvironment.h"

namespace cw::testing {
namespace {

constexpr int kRuns = 50;

class ClientMoveCrashTest : public ::testing::Test {
 protected:
  std::string TableName(const char* file) const {
    return environment_.data_folder() + "/" + file + ";RES:YCLIENT";
  }

  // The city of client `code` in `file`; absent when the file does not hold it.
  std::optional<std::string> CityIn(const char* file, const std::string& code) {
    Table table(environment_.manager());
    table.SetTableName(TableName(file));
    table.SetKeyNumber(1);
    table.Open();
    std::optional<std::string> city;
    if (table.FindKey({code})) city = table.FieldByName("City").AsString();
    table.Close();
    return city;
  }

  TestEnvironment environment_;
};

TEST_F(ClientMoveCrashTest, AClientIsInTheClientFileOrAmongTheDeletedWhenEverTheProgramDies) {
  const std::vector<std::string> codes = {"K1", "K2", "K3", "K4"};
  {
    Table clients(environment_.manager());
    clients.SetTableName(TableName("yclient.lf"));
    clients.Open();
    for (const std::string& code : codes) {
      clients.Insert();
      clients.FieldByName("Client Code").SetAsString(code);
      clients.FieldByName("Client Last Name").SetAsString("Last " + code);
      clients.FieldByName("City").SetAsString("City " + code);
      clients.Post();
    }
    clients.Close();
  }
  std::mt19937 random(20250705);
  std::uniform_int_distribution<int> pause(0, 20000);
  for (int run = 0; run < kRuns; ++run) {
    std::vector<std::string> arguments = {environment_.data_folder(), std::to_string(run)};
    arguments.insert(arguments.end(), codes.begin(), codes.end());
    ChildProcess mover(CASEWRIGHT_TEST_MOVE_PEER, arguments);
    ASSERT_EQ("ready", mover.ReadLine()) << "run " << run;
    std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
    mover.Kill();

    for (const std::string& code : codes) {
      const std::optional<std::string> client = CityIn("yclient.lf", code);
      const std::optional<std::string> deleted = CityIn("clntsave.lf", code);
      ASSERT_NE(client.has_value(), deleted.has_value()) << "run " << run << " " << code;
      EXPECT_EQ("City " + code, client.value_or(deleted.value_or(""))) << "run " << run;
    }
  }
}

}  // namespace
}  // namespace cw::testing
