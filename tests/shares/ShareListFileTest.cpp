/*
 * Checks the share-list file operations against the demo office's data and against scripted
 * services. A ShareListSession opens the list file for one client and exposes that client's stored
 * entries and whether the stored primary differs from the one given. Its Store then inserts,
 * rewrites or deletes the client's record. The tests expect the file to stay open while a session
 * lives and to be closed after Store or destruction. The last two tests swap in a scripted record
 * manager and record-file service to check which calls are made, and that failures are shown and
 * the file still closed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/FileNames.h"
#include "records/RecordFileLayer.h"
#include "shares/ShareListFile.h"
#include "shares/ShareRecord.h"
#include "tests/records/ScriptedRecordFileService.h"
#include "tests/records/ScriptedRecordManager.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TestEnvironment.h"

namespace cw {
namespace {

using testing::ScriptedMessageBox;

// The demo office stores lists for OBR0001 (AKB 50, SLR 30, JRC 20) and
// ACM0001 (DMW 60, OWH 40).
class ShareListFileTest : public ::testing::Test {
 protected:
  ShareListFileTest()
      : environment_([](setup::InitOptions& options) { options.demo = true; }),
        layer_(environment_.manager()) {}

  const std::string& folder() const { return environment_.data_folder(); }

  // Every stored list by client code: the 90 entry bytes, trailing blanks trimmed.
  std::map<std::string, std::string> StoredLists() {
    std::map<std::string, std::string> lists;
    // File number 90 is opened apart from any session, to read back what Store wrote.
    layer_.OpenRecordFile(90, JoinPath(folder(), kShareFileName));
    std::string record(kShareRecordLength, ' ');
    bool end = false;
    for (layer_.ReadFirst(90, record, &end); !end; layer_.ReadNext(90, record, &end)) {
      std::string entries(ShareRecordEntries(record));
      // An all-blank entries field trims to empty: find_last_not_of returns npos, and npos + 1
      // wraps to 0.
      entries.erase(entries.find_last_not_of(' ') + 1);
      lists[std::string(ShareRecordClient(record))] = entries;
    }
    layer_.CloseRecordFile(90);
    return lists;
  }

  // One press of "+" that saves `entries_text` for `client` with the flags the
  // form would set.
  void SaveThroughSession(const std::string& client, const std::string& primary,
                          const std::string& entries_text) {
    ShareListSession session(layer_, folder(), record_files_);
    ASSERT_TRUE(session.Open(primary, client));
    SavedShareList saved;
    // Built as the form builds it: the client padded to seven characters, then the entries, with
    // the whole padded with blanks to kShareRecordTextLength.
    saved.record_text = PadText(client, 7) + entries_text;
    saved.record_text.resize(kShareRecordTextLength, ' ');
    // One entry is nine characters, a four-character code and a five-character share such as "DMW
    // 100.0", so nine or fewer means only the primary.
    saved.only_primary = entries_text.size() <= 9;
    // Empty stored entries mean the client has no record yet, so Store inserts rather than
    // rewrites.
    saved.new_record = session.stored_entries().empty();
    session.Store(saved);
    // Store itself leaves the list file closed while the session is still alive.
    EXPECT_FALSE(layer_.IsFileOpen(kShareFileNumber));
  }

  // resize also cuts text that is longer than `length`.
  static std::string PadText(const std::string& text, std::size_t length) {
    std::string padded = text;
    padded.resize(length, ' ');
    return padded;
  }

  // layer_ is built from environment_.manager(), so environment_ must stay declared before it.
  testing::TestEnvironment environment_;
  RecordFileLayer layer_;
  LocalRecordFileService record_files_{*Env::Default()};
};

TEST_F(ShareListFileTest, OpenFindsTheClientsListAndWhetherItsPrimaryChanged) {
  struct Case {
    const char* client;
    const char* primary;
    const char* entries;  // trimmed
    bool changed;
  };
  // OBR0001's stored primary matches "AKB " despite the trailing blank, and ACM0001's stored DMW
  // differs from OWH. The client code is found with a trailing blank too, and a client with no
  // record yields empty entries and no change.
  const Case cases[] = {
      {"OBR0001", "AKB ", "AKB 50.00SLR 30.00JRC 20.00", false},
      {"ACM0001", "OWH", "DMW 60.00OWH 40.00", true},
      {"ACM0001 ", "DMW", "DMW 60.00OWH 40.00", false},
      {"NEW0001", "AKB", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.client);
    ScriptedMessageBox boxes;
    ShareListSession session(layer_, folder(), record_files_);
    ASSERT_TRUE(session.Open(c.primary, c.client));
    std::string entries = session.stored_entries();
    if (!entries.empty()) {
      // Stored entries come back at their full field length, padded with blanks.
      EXPECT_EQ(kShareEntriesLength, entries.size());
      entries.erase(entries.find_last_not_of(' ') + 1);
    }
    EXPECT_EQ(c.entries, entries);
    EXPECT_EQ(c.changed, session.primary_changed());
    // The session holds the list file open for as long as it lives.
    EXPECT_TRUE(layer_.IsFileOpen(kShareFileNumber));
  }
  // Every session is gone here, so the file is closed. Opening has also set the layer's standard
  // folder.
  EXPECT_FALSE(layer_.IsFileOpen(kShareFileNumber));
  EXPECT_EQ(folder(), layer_.standard_file_folder());
}

TEST_F(ShareListFileTest, StoreInsertsRewritesOrDeletesTheClientsRecord) {
  ScriptedMessageBox boxes;
  SaveThroughSession("NEW0001", "AKB", "AKB 50.00SLR 50.00");           // inserted
  SaveThroughSession("OBR0001", "DMW", "DMW 90.00SLR 05.00JRC 05.00");  // rewritten
  SaveThroughSession("ACM0001", "DMW", "DMW 100.0");                    // deleted
  SaveThroughSession("NON0001", "AKB", "AKB 100.0");                    // nothing to write
  // ACM0001 is absent because saving only the primary deletes its record. NON0001 never had a
  // record to delete.
  const std::map<std::string, std::string> expected = {
      {"NEW0001", "AKB 50.00SLR 50.00"},
      {"OBR0001", "DMW 90.00SLR 05.00JRC 05.00"},
  };
  EXPECT_EQ(expected, StoredLists());
}

TEST_F(ShareListFileTest, FirstPressMakesTheMissingFileAndTheNextOpensTheForm) {
  ScriptedMessageBox boxes;
  std::filesystem::remove(JoinPath(folder(), kShareFileName));
  {
    ShareListSession session(layer_, folder(), record_files_);
    // A missing file makes the first Open create it and return false; the form opens only on the
    // next press.
    EXPECT_FALSE(session.Open("AKB", "OBR0001"));
  }
  EXPECT_TRUE(std::filesystem::exists(JoinPath(folder(), kShareFileName)));
  ShareListSession session(layer_, folder(), record_files_);
  ASSERT_TRUE(session.Open("AKB", "OBR0001"));
  EXPECT_EQ("", session.stored_entries());
  EXPECT_FALSE(session.primary_changed());
}

TEST_F(ShareListFileTest, OpenRefusesWithoutAPrimaryOrWhenTheFileCannotBeOpened) {
  {
    ScriptedMessageBox boxes;
    boxes.Expect(MessageKind::kInformation,
                 "You must first assign a primary coordinating attorney before using this "
                 "feature.");
    ShareListSession session(layer_, folder(), record_files_);
    // An all-blank primary counts as none and is refused with the message.
    EXPECT_FALSE(session.Open("    ", "OBR0001"));
  }
  // Another operation holds the file number.
  layer_.OpenRecordFile(kShareFileNumber, JoinPath(folder(), "YEmpl.lf"));
  ScriptedMessageBox boxes;
  // Open fails because the file number is taken, and the message spells the file name in capitals.
  boxes.Expect(MessageKind::kError,
               "Unable to open the file " + JoinPath(folder(), "MultCCA.LF") +
                   ". It may be locked or damaged.\r\rPlease try your request later or contact "
                   "Norvane, Inc. for assistance.");
  ShareListSession session(layer_, folder(), record_files_);
  EXPECT_FALSE(session.Open("AKB", "OBR0001"));
  EXPECT_TRUE(layer_.IsFileOpen(kShareFileNumber));  // the other operation's file stays open
  layer_.CloseRecordFile(kShareFileNumber);
}

TEST_F(ShareListFileTest, EmployeeCodesComeInKeyOrderWithInactiveOnes) {
  ScriptedMessageBox boxes;
  layer_.SetStandardFileFolder(folder());
  const auto codes = ReadEmployeeCodes(layer_);
  const std::vector<std::string> expected = {"AKB", "DMW", "EVS", "JRC", "LFK",  "MEH",
                                             "OWH", "PQN", "RBX", "SLR", "TEMP", "TJO"};
  EXPECT_EQ(expected, codes);
  EXPECT_FALSE(layer_.IsFileOpen(3));
}

TEST_F(ShareListFileTest, ChangedPrimaryIsReportedAfterTheClientIsSaved) {
  const std::string warning =
      "The coordinating attorney for this client has changed since the last time you accessed "
      "the additional coordinating attorneys feature. This may cause any VAVE for Cases report "
      "that also accesses this feature to produce inaccurate results.\r\rYour current changes "
      "will be saved, but it is recommended that you return to the additional coordinating "
      "attorneys screen (by clicking on the \"+\" button next to the coordinating attorney name) "
      "and resolve any discrepancies that you may find.\r\r\r\rPlease contact Norvane, Inc. for "
      "assistance.";
  struct Case {
    const char* client;
    const char* primary;
    bool warned;
  };
  // OBR0001's stored primary is AKB: SLR warns, "AKB " matches after trimming, and NEW0001 has no
  // record to compare.
  const Case cases[] = {
      {"OBR0001", "SLR", true},
      {"OBR0001", "AKB ", false},
      {"NEW0001", "AKB", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.client) + " " + c.primary);
    ScriptedMessageBox boxes;
    if (c.warned) boxes.Expect(MessageKind::kInformation, warning);
    WarnIfPrimaryChanged(layer_, folder(), c.client, c.primary, record_files_);
    EXPECT_FALSE(layer_.IsFileOpen(kShareFileNumber));
  }
  // Without the file, the call is expected to show nothing, as the fresh message box scripts no
  // message.
  std::filesystem::remove(JoinPath(folder(), kShareFileName));
  ScriptedMessageBox boxes;  // no file, nothing to say
  WarnIfPrimaryChanged(layer_, folder(), "OBR0001", "SLR", record_files_);
}

TEST_F(ShareListFileTest, DeletingAClientRemovesOnlyItsList) {
  ScriptedMessageBox boxes;
  // The client code matches with a trailing blank. Removing a client with no record leaves the
  // other lists as they were.
  RemoveShareList(layer_, folder(), "OBR0001 ", record_files_);
  RemoveShareList(layer_, folder(), "NEW0001", record_files_);
  const std::map<std::string, std::string> expected = {{"ACM0001", "DMW 60.00OWH 40.00"}};
  EXPECT_EQ(expected, StoredLists());
  EXPECT_FALSE(layer_.IsFileOpen(kShareFileNumber));
  // Removing from a missing file is expected to show nothing as well.
  std::filesystem::remove(JoinPath(folder(), kShareFileName));
  RemoveShareList(layer_, folder(), "ACM0001", record_files_);
}

// Whether the list file is there is asked of the record-file service alone: a
// file the service does not know of is never opened, even with one on disk.
TEST(ShareListFileServiceTest, AFileTheServiceDoesNotKnowIsNeverOpened) {
  testing::TempFolder temp;
  const std::string folder = temp.path();
  ASSERT_TRUE(Env::Default()->WriteFile(JoinPath(folder, "multcca.lf"), "").ok());
  const std::string exists_call = "Exists " + JoinPath(folder, kShareFileName);
  testing::ScriptedRecordManager manager;
  RecordFileLayer layer(manager);
  testing::ScriptedRecordFileService record_files;
  ScriptedMessageBox boxes;  // nothing is shown

  WarnIfPrimaryChanged(layer, folder, "OBR0001", "AKB", record_files);
  RemoveShareList(layer, folder, "OBR0001", record_files);
  // Each of the two calls asks the service about the file once and goes no further: the record
  // manager sees no call.
  EXPECT_EQ((std::vector<std::string>{exists_call, exists_call}), record_files.calls);
  EXPECT_TRUE(manager.calls.empty());

  // A first press makes the file instead of opening it; the form waits for the next.
  record_files.calls.clear();
  ShareListSession session(layer, folder, record_files);
  EXPECT_FALSE(session.Open("AKB", "OBR0001"));
  EXPECT_EQ(std::vector<std::string>{exists_call}, record_files.calls);
  ASSERT_EQ(1u, manager.CallsOf(14).size());  // created
  EXPECT_TRUE(manager.CallsOf(0).empty());    // never opened
}

// Failures of the record manager itself, answered from a script.
TEST(ShareListFileFailureTest, FailuresAreShownAndTheFileIsClosed) {
  testing::TempFolder temp;
  const std::string folder = temp.path();
  ASSERT_TRUE(Env::Default()->WriteFile(JoinPath(folder, "multcca.lf"), "").ok());
  const std::string open_failure =
      "Unable to open the file " + JoinPath(folder, "MultCCA.LF") +
      ". It may be locked or damaged.\r\rPlease try your request later or contact Norvane, Inc. "
      "for assistance.";
  // The scripted record holds four zero bytes, then client OBR0001 with AKB and SLR at 50.00 each,
  // padded to a full record.
  std::string record(4, '\0');
  record += "OBR0001AKB 50.00SLR 50.00";
  record.resize(kShareRecordLength, ' ');

  struct Case {
    const char* what;
    std::uint16_t failing_operation;
    int status;
    std::string message;
  };
  // The first case fails operation 12, which the script otherwise answers with this record, and
  // expects the open-failure message. The second lets operation 12 succeed, fails operation 3 with
  // status 5, and expects the update message.
  const Case cases[] = {
      {"read", 12, 2, open_failure},
      {"update", 3, 5,
       "This record could not be updated.\rBtrieve status 5.\rThe record has a key field "
       "containing a duplicate key value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ScriptedRecordManager manager;
    manager.record_length = static_cast<int>(kShareRecordLength);
    // The failing operation returns its status, and operation 12 copies the record into the
    // caller's buffer. Every other operation is answered with -1.
    manager.answer = [&](const testing::ManagerCall& call, char* data, std::uint16_t*) {
      if (call.operation == c.failing_operation) return c.status;
      if (call.operation == 12) {
        std::copy(record.begin(), record.end(), data);
        return 0;
      }
      return -1;
    };
    ScriptedMessageBox boxes;
    boxes.Expect(MessageKind::kError, c.message);
    RecordFileLayer layer(manager);
    LocalRecordFileService record_files(*Env::Default());
    {
      ShareListSession session(layer, folder, record_files);
      if (session.Open("AKB", "OBR0001")) {
        SavedShareList saved;
        // Store is reached only when Open succeeds, and it is given a list whose second share is
        // 00.00.
        saved.record_text = "OBR0001AKB 100.0SLR 00.00";
        session.Store(saved);
      }
      // Whichever step failed, the list file is closed before the session ends.
      EXPECT_FALSE(layer.IsFileOpen(kShareFileNumber));
    }
    EXPECT_EQ(1u, manager.CallsOf(1).size());  // closed once
  }
}

}  // namespace
}  // namespace cw
