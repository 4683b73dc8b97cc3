/*
 * Checks ReadLoadValues, which gathers the load-time values from three places: the settings store,
 * the workstation INI file in the given Windows folder, and the program's own path. A missing INI
 * file makes it return false and raise the process-wide termination request.
 */
#include <gtest/gtest.h>

#include "app/SettingsStore.h"
#include "app/StartupValues.h"
#include "platform/Termination.h"
#include "tests/support/InMemoryEnv.h"
#include "tests/support/ScriptedMessageBox.h"

namespace cw {
namespace {

// The data folder loses its trailing slash, and the program folder is the executable's directory.
// AutoExit set to Y turns auto_exit on, but the lower-case y leaves hide_inactive off.
TEST(StartupValuesTest, ReadsTheValuesOfLoadTime) {
  testing::InMemoryEnv env;
  env.WriteFile("/cfg/registry.reg",
                "REGEDIT4\n"
                "[HKEY_LOCAL_MACHINE\\Software\\Titan\\Btrieve\\Aliases\\CWWIN]\n"
                "\"PhysicalName\"=\"/srv/data/\"\n\"Description\"=\"Main office\"\n"
                "[HKEY_LOCAL_MACHINE\\Software\\Norvane\\Casewright\\Host]\n"
                "\"AutoExit\"=\"Y\"\n\"HideInactiveClientsOnClientScreen\"=\"y\"\n");
  env.WriteFile("/win/Cwnv.ini", "[Setup]\nWSID=07\n");
  Registry registry(&env, "/cfg/registry.reg");
  SettingsStore settings(registry);
  testing::ScriptedMessageBox boxes;
  StartupValues values;
  ASSERT_TRUE(ReadLoadValues(settings, env, "/opt/cw/bin/zovozuri", "/win", &values));
  EXPECT_EQ("Main office", values.data_set_description);
  EXPECT_EQ("/srv/data", values.data_folder);
  EXPECT_EQ("/opt/cw/bin", values.program_folder);
  EXPECT_EQ("07", values.workstation_id);
  EXPECT_TRUE(values.auto_exit);
  EXPECT_FALSE(values.hide_inactive);  // only exactly "Y"
}

// Without the INI file, the missing-section box is shown and the load fails. The termination
// request is cleared so later tests start without it.
TEST(StartupValuesTest, MissingWorkstationIdStopsTheLoad) {
  testing::InMemoryEnv env;
  env.WriteFile("/cfg/registry.reg",
                "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\Titan\\Btrieve\\Aliases\\CWWIN]\n"
                "[HKEY_LOCAL_MACHINE\\Software\\Norvane\\Casewright\\Host]\n");
  Registry registry(&env, "/cfg/registry.reg");
  SettingsStore settings(registry);
  testing::ScriptedMessageBox boxes;
  boxes.Expect(MessageKind::kError,
               "Initialization file could not be read or is not in the proper format.\r\r"
               "This program will be terminated.\r\rPlease contact Norvane, Inc. for assistance.");
  StartupValues values;
  EXPECT_FALSE(ReadLoadValues(settings, env, "/opt/zovozuri", "/win", &values));
  EXPECT_TRUE(TerminationRequested());
  ClearTerminationRequest();
}

}  // namespace
}  // namespace cw
