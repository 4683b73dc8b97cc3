/*
 * Checks SettingsStore, which maps logical setting names onto keys and values of a REGEDIT4-style
 * text file that Registry reads and writes. The file lives in an InMemoryEnv, reached through a
 * FaultInjectingEnv that can fail reads or fill the disk. This lets each test damage, mend or swap
 * the file between calls. ScriptedMessageBox holds the boxes each call must show, in order, which
 * pins down which failures are silent and which show one or more boxes.
 */
#include <gtest/gtest.h>

#include "app/SettingsStore.h"
#include "tests/support/FaultInjectingEnv.h"
#include "tests/support/InMemoryEnv.h"
#include "tests/support/ScriptedMessageBox.h"

namespace cw {
namespace {

using testing::ScriptedMessageBox;
constexpr MessageKind kInfo = MessageKind::kInformation;

// A full file: the Host key with string values and one dword, the Remote printer key, and the
// three alias keys CWWIN, CWWMAS and CWMNGR.
const char* kFullSettings =
    "REGEDIT4\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Norvane\\Casewright\\Host]\n"
    "\"ClFormSize\"=\"2\"\n"
    "\"PhysicalName\"=\"host's own\"\n"
    "\"Number\"=dword:00000005\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Norvane\\Casewright\\Remote]\n"
    "\"AuditPrinter\"=\"Audit Laser\"\n"
    "\"BatchPrinter\"=\"Batch Laser\"\n"
    "\"BatchPrintOptions\"=\"opts\"\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Titan\\Btrieve\\Aliases\\CWWIN]\n"
    "\"PhysicalName\"=\"/srv/data\"\n"
    "\"Description\"=\"Main office\"\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Titan\\Btrieve\\Aliases\\CWWMAS]\n"
    "\"PhysicalName\"=\"/srv/master\"\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Titan\\Btrieve\\Aliases\\CWMNGR]\n"
    "\"PhysicalName\"=\"/srv/cm\"\n";

class SettingsStoreTest : public ::testing::Test {
 protected:
  // Writes straight into memory_, past the fault layer, so a test can swap the file even while
  // faults are switched on.
  void Install(const std::string& text) { ASSERT_TRUE(memory_.WriteFile(kPath, text).ok()); }
  std::string Raw() {
    std::string text;
    memory_.ReadFile(kPath, &text);
    return text;
  }
  // Reloads the file through the fault layer. "<missing>" tells an absent key or value apart from
  // an empty one.
  std::string StoredString(const char* key, const char* name) {
    RegistryDocument document;
    EXPECT_TRUE(registry_.Load(&document).ok());
    const RegistryKey* found = document.FindKey(RegistryHive::kLocalMachine, key);
    const RegistryValue* value = found ? found->Find(name) : nullptr;
    return value ? value->text : "<missing>";
  }

  static constexpr const char* kPath = "/cfg/registry.reg";
  testing::InMemoryEnv memory_;
  // Members are built in declaration order, and each of these wraps the member above it, so the
  // order must stay.
  testing::FaultInjectingEnv faulty_{&memory_};
  Registry registry_{&faulty_, kPath};
  SettingsStore store_{registry_};
  ScriptedMessageBox boxes_;
};

// With the alias flag, a REMOTE prefix reads CWWMAS, CMDATA reads PhysicalName of CWMNGR, and any
// other name reads CWWIN. Without the flag, REMOTE and APRINTERx both read AuditPrinter, BPRINTER
// reads BatchPrinter and PRINTEROPTS reads BatchPrintOptions. Any other name reads the Host key
// under its own name.
TEST_F(SettingsStoreTest, MapsLogicalNamesToKeysAndValues) {
  Install(kFullSettings);
  struct Case {
    const char* name;
    bool alias;
    const char* expected;
  } cases[] = {
      {"REMOTEPhysicalName", true, "/srv/master"},
      {"CMDATA", true, "/srv/cm"},
      {"PhysicalName", true, "/srv/data"},
      {"Description", true, "Main office"},
      {"remoteX", true, ""},  // prefixes are case-sensitive: CWWIN has no "remoteX"
      {"REMOTE", false, "Audit Laser"},
      {"BPRINTER", false, "Batch Laser"},
      {"APRINTERx", false, "Audit Laser"},
      {"PRINTEROPTS", false, "opts"},
      {"PhysicalName", false, "host's own"},  // without the flag: the Host key
      {"ClFormSize", false, "2"},
      {"Missing", false, ""},  // a missing value reads empty, silently
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, store_.ReadValue(c.name, c.alias)) << c.name;
  }
  EXPECT_EQ("2", store_.ReadHostValue("ClFormSize"));
  EXPECT_TRUE(boxes_.shown().empty());
}

// A missing value in an existing key reads empty silently. A missing key, or a value that is not a
// string such as the dword Number, reads empty with a box. ReadHostValue words its boxes
// differently from ReadValue.
TEST_F(SettingsStoreTest, ReadFailuresShowTheirMessagesAndReadEmpty) {
  Install(
      "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\Norvane\\Casewright\\Host]\n"
      "\"Number\"=dword:00000005\n");
  boxes_.Expect(kInfo,
                "Not able to read the 'Number' value from the registry at this time."
                "Please contact Norvane, Inc. for assistance.");
  EXPECT_EQ("", store_.ReadValue("Number", false));
  boxes_.Expect(kInfo,
                "Not able to read the 'PhysicalName' value from the registry at this time."
                "Please contact Norvane, Inc. for assistance.");
  EXPECT_EQ("", store_.ReadValue("PhysicalName", true));  // no CWWIN key
  boxes_.Expect(kInfo, "Unable to read the 'Number' value at this time.");
  EXPECT_EQ("", store_.ReadHostValue("Number"));

  Install("REGEDIT4\n");
  boxes_.Expect(kInfo, "Unable to read 'ArgInitN'  at this time.");
  EXPECT_EQ("", store_.ReadHostValue("ArgInitN"));

  Install("not a settings file");
  boxes_.Expect(MessageKind::kError,
                "The settings file /cfg/registry.reg is damaged at line 1: the file does not "
                "start with REGEDIT4.\r\rNo setting can be read or stored until the file is "
                "mended.");
  boxes_.Expect(kInfo,
                "Unable to open the registry at this time."
                "Please contact Norvane, Inc. for assistance.");
  EXPECT_EQ("", store_.ReadValue("ClFormSize", false));
  boxes_.Expect(kInfo, "Unable to open the registry at this time.");
  EXPECT_EQ("", store_.ReadHostValue("StayAliveInterval"));
}

// REMOTEPhysicalName writes PhysicalName of CWWIN and also sets Descripton to REMOTE Mode, leaving
// Description alone. PPRINTER stores BatchPrintOptions.
TEST_F(SettingsStoreTest, WritesReachTheirKeys) {
  Install(kFullSettings);
  EXPECT_TRUE(store_.WriteValue("ClientEntryMode", "N"));
  EXPECT_TRUE(store_.WriteValue("REMOTEPhysicalName", "/remote/data"));
  EXPECT_TRUE(store_.WriteValue("APRINTER", "A1"));
  EXPECT_TRUE(store_.WriteValue("PPRINTER", "P1"));
  EXPECT_TRUE(store_.WriteValue("BPRINTER", "B1"));
  constexpr const char* kHost = "\\Software\\Norvane\\Casewright\\Host";
  constexpr const char* kRemote = "\\Software\\Norvane\\Casewright\\Remote";
  constexpr const char* kAlias = "\\Software\\Titan\\Btrieve\\Aliases\\CWWIN";
  EXPECT_EQ("N", StoredString(kHost, "ClientEntryMode"));
  EXPECT_EQ("/remote/data", StoredString(kAlias, "PhysicalName"));
  EXPECT_EQ("REMOTE Mode", StoredString(kAlias, "Descripton"));
  EXPECT_EQ("Main office", StoredString(kAlias, "Description"));
  EXPECT_EQ("A1", StoredString(kRemote, "AuditPrinter"));
  EXPECT_EQ("P1", StoredString(kRemote, "BatchPrintOptions"));
  EXPECT_EQ("B1", StoredString(kRemote, "BatchPrinter"));
  EXPECT_TRUE(boxes_.shown().empty());
}

// A write whose key is missing, or that meets a full disk or a damaged file, returns false with
// its box. In each case the file stays byte for byte as it was.
TEST_F(SettingsStoreTest, WriteFailuresShowTheirMessagesAndCreateNothing) {
  Install("REGEDIT4\n");
  boxes_.Expect(kInfo,
                "Unable to reset the 'ClientAuditTrail' value at this time."
                "Please contact Norvane, Inc. for assistance.");
  EXPECT_FALSE(store_.WriteValue("ClientAuditTrail", "Y"));
  boxes_.Expect(kInfo,
                "Unable to reset the remote default printer value at this time."
                "Please contact Norvane, Inc. for assistance.");
  EXPECT_FALSE(store_.WriteValue("APRINTER", "x"));
  boxes_.Expect(kInfo,
                "Unable to reset the 'REMOTEPhysicalName' value at this time."
                "Please contact Norvane, Inc. for assistance.");
  EXPECT_FALSE(store_.WriteValue("REMOTEPhysicalName", "x"));
  EXPECT_EQ("REGEDIT4\n", Raw());

  Install(kFullSettings);
  faulty_.SetDiskFull(true);
  boxes_.Expect(kInfo,
                "Unable to reset the 'ClFormSize' value at this time."
                "Please contact Norvane, Inc. for assistance.");
  EXPECT_FALSE(store_.WriteValue("ClFormSize", "1"));
  faulty_.SetDiskFull(false);
  EXPECT_EQ(kFullSettings, Raw());

  Install("damaged");
  boxes_.Expect(MessageKind::kError,
                "The settings file /cfg/registry.reg is damaged at line 1: the file does not "
                "start with REGEDIT4.\r\rNo setting can be read or stored until the file is "
                "mended.");
  boxes_.Expect(kInfo,
                "Unable to open the registry at this time."
                "Please contact Norvane, Inc. for assistance.");
  EXPECT_FALSE(store_.WriteValue("ClFormSize", "1"));
  EXPECT_EQ("damaged", Raw());
}

// A program reads dozens of values while it starts: a damaged or unreadable
// settings file is told once, naming the file and the line, followed by each
// routine's own message once, until the file can be read again.
TEST_F(SettingsStoreTest, UnavailableFileIsReportedOncePerFault) {
  const std::string kDamaged =
      "The settings file /cfg/registry.reg is damaged at line 4: unclosed string.\r\r"
      "No setting can be read or stored until the file is mended.";
  const std::string kMapping =
      "Unable to open the registry at this time.Please contact Norvane, Inc. for assistance.";
  const std::string kHostOnly = "Unable to open the registry at this time.";
  // Twenty calls, yet only the first failure of each kind may show a box. The write's failure text
  // equals kMapping, which is why three boxes are expected, not four.
  auto read_everything = [&] {
    for (int round = 0; round < 5; ++round) {
      EXPECT_EQ("", store_.ReadValue("PhysicalName", true));
      EXPECT_EQ("", store_.ReadValue("AutoExit", false));
      EXPECT_EQ("", store_.ReadHostValue("StayAliveInterval"));
      EXPECT_FALSE(store_.WriteValue("ClFormSize", "0"));
    }
  };
  Install(
      "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\Norvane\\Casewright\\Host]\n"
      "\"A\"=\"1\"\n\"B\"=\"2\n");
  boxes_.Expect(MessageKind::kError, kDamaged);
  boxes_.Expect(kInfo, kMapping);
  boxes_.Expect(kInfo, kHostOnly);
  read_everything();
  ASSERT_TRUE(boxes_.AllExpectedShown());
  EXPECT_EQ(3u, boxes_.shown().size());

  // Mended: read without a box; damaged again: told again.
  Install(kFullSettings);
  // A good read ends the fault, so the next damage is reported again.
  EXPECT_EQ("2", store_.ReadHostValue("ClFormSize"));
  Install("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\X]\n\"A\"=\"1\n");
  boxes_.Expect(MessageKind::kError, kDamaged);
  // This time ReadHostValue runs first, so its short message comes before kMapping.
  boxes_.Expect(kInfo, kHostOnly);
  boxes_.Expect(kInfo, kMapping);
  EXPECT_EQ("", store_.ReadHostValue("ClFormSize"));
  read_everything();

  // An unreadable file is named as well.
  Install(kFullSettings);
  // The message carries the Env's own error text after the file name.
  faulty_.SetReadsFail(true);
  boxes_.Expect(MessageKind::kError,
                "The settings file /cfg/registry.reg cannot be read: Injected read failure on "
                "/cfg/registry.reg.\r\rNo setting can be read or stored until the file is mended.");
  boxes_.Expect(kInfo, kMapping);
  boxes_.Expect(kInfo, kHostOnly);
  read_everything();
  faulty_.SetReadsFail(false);
}

// With the Host key gone, reading the screen size and then storing the default
// shows the reader's message, the writer's and the caller's, in that order.
TEST_F(SettingsStoreTest, MissingHostKeyWhileTheScreenSizeIsReadAndReset) {
  // ReadValue's box comes first. StoreHostValue then shows WriteValue's box followed by its own,
  // which has the \r\r break.
  Install("REGEDIT4\n");
  boxes_.Expect(kInfo,
                "Not able to read the 'ClFormSize' value from the registry at this time."
                "Please contact Norvane, Inc. for assistance.");
  boxes_.Expect(kInfo,
                "Unable to reset the 'ClFormSize' value at this time."
                "Please contact Norvane, Inc. for assistance.");
  boxes_.Expect(kInfo,
                "Unable to store ClFormSize value at this time.\r\r"
                "Please contact Norvane, Inc. for assistance.");
  EXPECT_EQ("", store_.ReadValue("ClFormSize", false));
  EXPECT_FALSE(store_.StoreHostValue("ClFormSize", "0"));
}

}  // namespace
}  // namespace cw
