/*
 * Tests how OpenDelinquentTracking finds, tidies and refuses delinquent notes before it starts the
 * tracking program. AddNote writes fixed-width note records straight into the note file through
 * the record layer. Run passes a launcher lambda that records the program and arguments instead of
 * starting anything, so an empty result means no launch. NoteCount reopens the file afterwards to
 * see which notes were deleted. SetUp removes NOTE.LF, so each test either copies it from NOTE.CLO
 * itself or relies on the function to make it from that clone.
 */
#include <gtest/gtest.h>

#include <QToolButton>
#include <filesystem>

#include "app/SecurityRights.h"
#include "client/DelinquentTracking.h"
#include "tests/client/ClientScreenFixture.h"

namespace cw {
namespace {

class DelinquentTrackingTest : public testing::ClientScreenFixture {
 protected:
  void SetUp() override {
    Start();
    ASSERT_TRUE(screen_->PrepareFirstShow());
    // Without this, a note file left over from another test would change what
    // OpenDelinquentTracking finds.
    std::filesystem::remove(values_.data_folder + "/NOTE.LF");  // made from its clone
  }
  // A note: client and matter codes, kind and text.
  void AddNote(const std::string& client, const std::string& matter, char kind,
               const std::string& text) {
    // The file is opened and closed around each insert, so number 60 is free again and the code
    // under test finds the note file closed.
    layer_->OpenRecordFile(60, values_.data_folder + "/note.lf");
    // A 93-byte blank record: the client code from byte 0, the matter code from byte 7 and the
    // kind at byte 14. The text starts at byte 15, so it must be at most 78 bytes or the record
    // grows. For example, "C100" fills bytes 0 to 3 and "      2" fills bytes 7 to 13.
    std::string note(93, ' ');
    note.replace(0, client.size(), client);
    note.replace(7, matter.size(), matter);
    note[14] = kind;
    note.replace(15, text.size(), text);
    layer_->InsertRecord(60, note);
    layer_->CloseRecordFile(60);
  }
  struct Started {
    std::string program;
    std::vector<std::string> arguments;
  };
  // The lambda returns true to report a successful start. `started` stays empty whenever the
  // function returns before calling it.
  std::optional<Started> Run(const std::string& code, const std::string& name) {
    std::optional<Started> started;
    OpenDelinquentTracking(*layer_, *Env::Default(), *record_files_, values_, code, name,
                           [&](const std::string& program, const std::vector<std::string>& args) {
                             started = Started{program, args};
                             return true;
                           });
    return started;
  }
  long NoteCount() {
    // This uses its own file number, 61, so it never meets a handle the note writer used.
    layer_->OpenRecordFile(61, values_.data_folder + "/NOTE.LF");
    const long count = layer_->RecordCount(61);
    layer_->CloseRecordFile(61);
    return count;
  }
};

// Five notes are written. The one with no text and the one with no kind are removed, so 3 of the 5
// remain. The kind '1' note survives, but it does not count as a delinquent note.
TEST_F(DelinquentTrackingTest, StartsOnTheClientsFirstNoteAndTidiesEmptyOnes) {
  std::filesystem::copy_file(values_.data_folder + "/NOTE.CLO", values_.data_folder + "/NOTE.LF");
  AddNote("C100", "      2", '0', "called about the March invoice");
  AddNote("C100", "", '0', "client-level reminder");
  AddNote("C100", "      3", '0', "");       // no text: deleted
  AddNote("C200", "", ' ', "no kind");       // no kind: deleted
  AddNote("C100", "", '1', "another kind");  // kept, not listed
  const auto started = Run("C100", "Smith, Ann");
  ASSERT_TRUE(started.has_value());
  // The launcher gets "x" first, then the client code and name exactly as passed to Run.
  EXPECT_EQ((std::vector<std::string>{"x", "C100", "Smith, Ann"}), started->arguments);
  EXPECT_EQ(3, NoteCount());
}

// Each boxes_.Expect scripts the next message box, so the expected messages must come in the order
// the runs raise them.
TEST_F(DelinquentTrackingTest, RefusalsAndMissingNotes) {
  boxes_.Expect(MessageKind::kError, "Casewright cannot find any deliquent notes for this client.");
  // NOTE.LF is absent after SetUp, so it is made from the empty clone and holds nothing for any
  // client.
  EXPECT_FALSE(Run("C100", "Smith").has_value());  // NOTE.LF made from NOTE.CLO, empty
  // With a note only for C200, the file is no longer empty but still has nothing for C100, which
  // gives the milder information message.
  AddNote("C200", "", '0', "text");
  boxes_.Expect(MessageKind::kInformation,
                "Casewright was unable to locate a delinquent note for this client or one of its "
                "matters.");
  EXPECT_FALSE(Run("C100", "Smith").has_value());

  // C200 now has a note, so the missing program is the only thing stopping the launch.
  std::filesystem::remove(environment_->program_folder() + "/overdue");
  boxes_.Expect(MessageKind::kError,
                "The program 'overdue.Exe' is missing from your Casewright program folder. This "
                "file is necessary to access Delinquent Account Tracking.\r\rPlease download this "
                "program from the Casewright website and try this operation again.");
  EXPECT_FALSE(Run("C200", "Jones").has_value());

  // The program is still missing here, yet the no-access message is the one expected. So the
  // rights check comes before the program check.
  values_.rights.report[9] = "N";
  boxes_.Expect(MessageKind::kInformation, kNoAccessMessage);
  EXPECT_FALSE(Run("C200", "Jones").has_value());
}

// Another workstation makes NOTE.LF between this one's look and its copy.
class MadeMeanwhile final : public RecordFileService {
 public:
  // This forwards everything to the real service, except that the first existence query for
  // NOTE.LF answers NotFound. The code under test then goes on to copy the clone over a file that
  // already exists.
  explicit MadeMeanwhile(RecordFileService& files) : files_(files) {}
  std::string StoredPath(const std::string& path) override { return files_.StoredPath(path); }
  Status Exists(const std::string& path) override {
    // `looked_` limits the lie to one query, so any later check sees the real file.
    if (!looked_ && path.ends_with("NOTE.LF")) {
      looked_ = true;
      return Status::NotFound(path);
    }
    return files_.Exists(path);
  }
  Status CopyEmptyClone(const std::string& clone, const std::string& target) override {
    return files_.CopyEmptyClone(clone, target);
  }
  Status Remove(const std::string& path) override { return files_.Remove(path); }

 private:
  RecordFileService& files_;
  bool looked_ = false;
};

// NOTE.LF already holds one note, but the wrapper hides it once. The launch and the count of 1
// show the existing note was still used and not replaced by an empty copy.
TEST_F(DelinquentTrackingTest, NotesAnotherWorkstationMadeAnInstantBeforeAreUsed) {
  std::filesystem::copy_file(values_.data_folder + "/NOTE.CLO", values_.data_folder + "/NOTE.LF");
  AddNote("C100", "", '0', "client-level reminder");
  MadeMeanwhile files(*record_files_);
  bool started = false;
  OpenDelinquentTracking(*layer_, *Env::Default(), files, values_, "C100", "Smith, Ann",
                         [&](const std::string&, const std::vector<std::string>&) {
                           started = true;
                           return true;
                         });
  EXPECT_TRUE(started);
  EXPECT_EQ(1, NoteCount());
}

// NOTE.LF is gone after SetUp and now NOTE.CLO is too, so nothing can make the note file and no
// launch happens.
TEST_F(DelinquentTrackingTest, MissingCloneIsReported) {
  std::filesystem::remove(values_.data_folder + "/NOTE.CLO");
  boxes_.Expect(MessageKind::kError,
                "The file NOTE.CLO is missing from your Casewright data folder.Please contact "
                "Norvane, Inc. for assistance.");
  EXPECT_FALSE(Run("C100", "Smith").has_value());
}

}  // namespace
}  // namespace cw
