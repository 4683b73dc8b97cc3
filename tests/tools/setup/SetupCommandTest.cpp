/*
 * Drives the cwsetup command through testing::SetupCommandRunner. Its Run takes an argument list
 * and leaves output in out_ and err_, and its context_.binding selects the record manager binding
 * used. The tests cover: argument refusals made before any folder exists, the shell exports init
 * prints, rights rewritten and then decoded, stat and dump output, table definitions, help text,
 * and removal of everything init made when it fails or is stopped by a signal. Offices come from
 * MakeOffice under a temporary folder. The signal test runs the real cwsetup program as a child
 * process.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <thread>

#include "app/SecurityRights.h"
#include "app/SettingsStore.h"
#include "platform/Registry.h"
#include "records/DefinitionResources.h"
#include "records/LoadedRecordManager.h"
#include "records/RecordManagerApi.h"
#include "tests/records/engine/RecordManagerTesting.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/setup/SetupTesting.h"
#include "tools/setup/DemoData.h"
#include "tools/setup/SetupCommand.h"
#include "tools/setup/SetupEnvironment.h"

namespace cw::setup {
namespace {

class SetupCommandTest : public ::testing::Test, public testing::SetupCommandRunner {
 protected:
  // ::testing::Test has a Run of its own.
  using testing::SetupCommandRunner::Run;

  // Initialises a small demo office at `name` and returns its root.
  std::string Office(const std::string& name = "office") { return MakeOffice(folder_.File(name)); }

  // Reads the office's registry file the way the program does, through a SettingsStore, and
  // decodes the rights with LoadUserRights. EXPECT is used because an ASSERT cannot sit in a
  // function that returns a value.
  UserRights LoadedRights(const std::string& root) {
    cw::testing::ScriptedMessageBox no_box;
    Registry registry(Env::Default(), root + "/config/registry.reg");
    SettingsStore store(registry);
    UserRights rights;
    EXPECT_TRUE(LoadUserRights([&](const std::string& name) { return store.ReadHostValue(name); },
                               &rights));
    return rights;
  }

  cw::testing::TempFolder folder_;
};

TEST_F(SetupCommandTest, BadArgumentsAreRefusedBeforeAnythingIsMade) {
  const std::string root = folder_.File("office");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Every case must exit with kExitUsage, print its message and the help hint, and leave the root
  // uncreated. 1000001 and 2147483647 fit an int but exceed the demo limit. 1000000000000 does not
  // fit an int and is reported as too large instead.
  const Case cases[] = {
      {{}, "No command given."},
      {{"create", root}, "Unknown command create."},
      {{"init"}, "An argument is missing."},
      {{"init", root, "other"}, "Too many arguments."},
      {{"init", root, "--colour"}, "Unknown option --colour."},
      {{"init", root, "--clients"}, "--clients needs a value."},
      {{"init", root, "--clients", "ten"}, "--clients must be a whole number, not \"ten\"."},
      {{"init", root, "--clients", "3"}, "The demo data needs at least"},
      {{"init", root, "--clients", "1000001"}, "The demo data has at most 1000000 clients."},
      {{"init", root, "--clients", "2147483647"}, "The demo data has at most 1000000 clients."},
      {{"init", root, "--clients", "1000000000000"}, "--clients \"1000000000000\" is too large."},
      {{"init", root, "--clients", "-1000000000000"}, "--clients \"-1000000000000\" is too small."},
      {{"init", root, "--seed", "99999999999999999999999"},
       "--seed \"99999999999999999999999\" is too large."},
      {{"init", root, "--seed=-1"}, "--seed must be a whole number"},
      {{"init", root, "--workstation", "123"}, "The workstation ID must be two letters or digits"},
      {{"init", root, "--sysop", "CaseID"}, "--sysop takes FIELD=VALUE"},
      {{"init", root, "--demo=yes"}, "Unknown option --demo=yes."},
      {{"rights", root, "--file", "6"}, "--file takes N=Y or N=N"},
      {{"rights", root, "--file", "6=YES"}, "--file takes N=Y or N=N"},
      {{"rights", root, "--file", "20-10=N"}, "the range 20-10 runs backwards"},
      {{"rights", root, "--function", "6=Y"}, "Function right 6 cannot be granted."},
      {{"rights", root, "--report", "0=N"}, "Report right 0 does not exist"},
      // Ranges and numbers at the ends of int must not run the expansion past them.
      {{"rights", root, "--file", "1-2147483647=N"},
       "--file: the range 1-2147483647 goes beyond rights 1 to 99."},
      {{"rights", root, "--report", "0-5=N"},
       "--report: the range 0-5 goes beyond rights 1 to 36."},
      {{"rights", root, "--function", "-2147483648-1=N"}, "--function must be a whole number"},
      {{"rights", root, "--function", "20-27=N"},
       "--function: the range 20-27 goes beyond rights 1 to 26."},
      {{"rights", root, "--function", "2147483647=N"}, "Function right 2147483647 does not exist"},
      {{"dump", root + "/x", "--key", "one"}, "--key must be a whole number"},
      {{"tabledef", "CLIENTS"}, "No table definition CLIENTS; the program carries YCLIENT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(kExitUsage, Run(c.args));
    // find only needs the message to appear, so a case may give just a prefix and leave out text
    // such as the demo minimum.
    EXPECT_NE(std::string::npos, err_.str().find(c.message)) << err_.str();
    EXPECT_NE(std::string::npos, err_.str().find("Try 'cwsetup --help'."));
    EXPECT_FALSE(std::filesystem::exists(root));
  }
}

TEST_F(SetupCommandTest, InitPrintsTheEnvironmentToUse) {
  // The apostrophe tests shell quoting: each ' in the path must become '\'' inside the
  // single-quoted export value.
  const std::string root = folder_.File("it's here");
  ASSERT_EQ(kExitOk, Run({"init", root, "--demo", "--workstation", "07"})) << err_.str();
  const std::string out = out_.str();
  EXPECT_NE(std::string::npos, out.find("export CASEWRIGHT_REGISTRY='" +
                                        folder_.File("it'\\''s here") + "/config/registry.reg'\n"))
      << out;
  EXPECT_NE(std::string::npos,
            out.find("export CASEWRIGHT_WINDIR='" + folder_.File("it'\\''s here") + "/config'\n"));
  // The workstation ID 07 shows up in the Print07.LC file name.
  EXPECT_NE(std::string::npos, out.find("/data/Print07.LC"));
  // Every other line is a comment, so the output can be given to the shell as it is.
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    EXPECT_TRUE(line.rfind("# ", 0) == 0 || line.rfind("export ", 0) == 0) << line;

  // A second init on the same root is a usage error unless --force is given.
  EXPECT_EQ(kExitUsage, Run({"init", root}));
  EXPECT_NE(std::string::npos, err_.str().find("already holds an environment; --force"));
  EXPECT_EQ(kExitOk, Run({"init", root, "--force"}));
}

TEST_F(SetupCommandTest, RightsAreRewrittenForTheLoaderToDecode) {
  const std::string root = Office();
  // --file is given twice and both lists apply; one list mixes a range with a single right.
  ASSERT_EQ(kExitOk, Run({"rights", root, "--file", "1-20=N,53=D", "--function", "5=N", "--report",
                          "10=N", "--file", "99=N"}))
      << err_.str();
  // The summary line shows the first twenty file letters as N.
  EXPECT_NE(std::string::npos, out_.str().find("File rights 1-99:     " + std::string(20, 'N')));
  UserRights rights = LoadedRights(root);
  for (int right = 1; right <= 20; ++right)
    EXPECT_FALSE(rights.FileAllows(right)) << right;
  EXPECT_TRUE(rights.FileAllows(21));
  // file is indexed from 0, so file[52] is right 53 and file[98] is right 99.
  EXPECT_EQ("D", rights.file[52]);
  EXPECT_EQ("N", rights.file[98]);
  EXPECT_FALSE(rights.FunctionAllows(5));
  EXPECT_FALSE(rights.ReportAllows(10));
  EXPECT_TRUE(rights.ReportAllows(11));

  // --reset brings every right back.
  ASSERT_EQ(kExitOk, Run({"rights", root, "--reset"}));
  rights = LoadedRights(root);
  EXPECT_TRUE(rights.FileAllows(1));
  EXPECT_TRUE(rights.ReportAllows(10));

  // A root without a registry is a failure, not a usage error.
  EXPECT_EQ(kExitFailure, Run({"rights", folder_.File("none")}));
  EXPECT_NE(std::string::npos, err_.str().find("registry.reg does not exist"));
}

TEST_F(SetupCommandTest, StatAndDumpShowTheFileAsStored) {
  const std::string data = Office() + "/data";
  ASSERT_EQ(kExitOk, Run({"stat", data + "/yclient.lf"})) << err_.str();
  // Keys print with 1-based positions and lengths, and the default office holds MinimumDemoClients
  // clients.
  EXPECT_EQ(
      "Record length: 393   Page size: 4096   Records: " + std::to_string(MinimumDemoClients()) +
          "\n"
          "Key 0: unique; 1-4 (4) autoincrement\n"
          "Key 1: unique, modifiable; 5-11 (7) string\n"
          "Key 2: duplicates, modifiable; 12-17 (6) string + 5-11 (7) string\n"
          "Key 3: duplicates, modifiable; 48-87 (40) string, ignoring case + 18-47 (30) string, "
          "ignoring case\n",
      out_.str());

  // Records come out in key 1 order, which here is alphabetical by name.
  ASSERT_EQ(kExitOk, Run({"dump", data + "/cmdata/MASTER.DSC", "--key", "1"})) << err_.str();
  EXPECT_EQ(
      "2|Client Status Report            2\n"
      "1|Engagement Letter               1\n"
      "3|Matter Closing Letter           3\n",
      out_.str());

  ASSERT_EQ(kExitOk, Run({"dump", data + "/Sysop.lc", "--hex"}));
  // --hex prints each record's number followed by its bytes in hex, starting from the first
  // record.
  EXPECT_EQ(0u, out_.str().find("    1: 01 00 00 00 31 32 33"));

  // Bytes that are not text are shown escaped, Windows-1252 letters as UTF-8.
  ASSERT_EQ(kExitOk, Run({"dump", data + "/yclient.lf", "--key", "1"}));
  EXPECT_NE(std::string::npos, out_.str().find("J\xC3\xBCrgen"));
  // The blank packed Threshhold at the record's end comes out as escaped bytes ending in 0F.
  EXPECT_NE(std::string::npos, out_.str().find("\\x00\\x00\\x0F\n"));

  // Asking for a key past the last is refused with the valid range. A missing file reports the
  // record manager's status.
  EXPECT_EQ(kExitFailure, Run({"dump", data + "/yclient.lf", "--key", "4"}));
  EXPECT_NE(std::string::npos, err_.str().find("has no key 4 (keys 0 to 3)"));
  EXPECT_EQ(kExitFailure, Run({"stat", data + "/missing.lf"}));
  EXPECT_NE(std::string::npos, err_.str().find("Cannot open " + data + "/missing.lf: status 12"));
}

TEST_F(SetupCommandTest, TableDefinitionsAreWrittenByteForByte) {
  for (std::string_view name : DefinitionResourceNames()) {
    SCOPED_TRACE(name);
    ASSERT_EQ(kExitOk, Run({"tabledef", std::string(name)}));
    // The output must equal the embedded resource exactly, with nothing added.
    EXPECT_EQ(*FindDefinitionResource(name), out_.str());
  }
  // The name print is accepted as well and yields a 387-byte definition.
  ASSERT_EQ(kExitOk, Run({"tabledef", "print"}));
  EXPECT_EQ(387u, out_.str().size());
}

TEST_F(SetupCommandTest, HelpNamesEveryCommand) {
  ASSERT_EQ(kExitOk, Run({"--help"}));
  for (const char* command :
       {"init", "rights", "stat", "dump", "tabledef", "program-files", "backup", "restore"})
    EXPECT_NE(std::string::npos, out_.str().find("cwsetup " + std::string(command))) << command;
  // The help text states the client bounds using the current minimum.
  EXPECT_NE(std::string::npos, out_.str().find("(at least " + std::to_string(MinimumDemoClients()) +
                                               ", at most 1000000)"));
}

// Answers every insert after the first `inserts_left` with the record manager's
// "disk full", as a disk that fills up while the office is written.
class FillingDisk final : public RecordManagerBinding {
 public:
  FillingDisk(RecordManagerBinding& inner, int inserts_left)
      : inner_(inner), inserts_left_(inserts_left) {}
  bool Load(std::string* message) override { return inner_.Load(message); }
  bool IsLoaded() const override { return inner_.IsLoaded(); }
  int Call(std::uint16_t operation, void* position_block, void* data, std::uint16_t* data_length,
           void* key, std::uint8_t key_length, std::int8_t key_number) override {
    // Inserts pass while inserts_left_ counts down. With 40, inserts 1 to 40 see 40 down to 1; the
    // 41st sees 0 and gets RM_STATUS_DISK_FULL without reaching inner_. Every other operation is
    // forwarded unchanged.
    if (operation == RM_INSERT && inserts_left_-- <= 0) return RM_STATUS_DISK_FULL;
    return inner_.Call(operation, position_block, data, data_length, key, key_length, key_number);
  }
  std::string Describe(int status) override { return inner_.Describe(status); }

 private:
  // inner_ is borrowed, so the wrapped binding must outlive this object, as binding_ does in the
  // test.
  RecordManagerBinding& inner_;
  int inserts_left_;
};

TEST_F(SetupCommandTest, FailedInitRemovesEveryFolderItMadeAndSaysWhy) {
  // full_at_once refuses the very first insert. full_in_the_demo lets forty through, so init fails
  // only after some records have been written.
  FillingDisk full_at_once(binding_, 0);
  FillingDisk full_in_the_demo(binding_, 40);
  struct Case {
    const char* name;
    std::string root;  // under folder_/<name>, which init has to make
    RecordManagerBinding* binding;
    const char* message;
  };
  const Case cases[] = {
      {"long", "a/b/" + std::string(300, 'x'), &binding_, "Cannot create the folder"},
      {"full", "office", &full_at_once, "The disk is full."},
      {"filling", "a/office", &full_in_the_demo, "The disk is full."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case swaps in the binding that Run hands to init.
    context_.binding = c.binding;
    EXPECT_EQ(kExitFailure, Run({"init", folder_.File(c.name) + "/" + c.root, "--demo"}));
    // The error must begin with "cwsetup: " followed by the case's message.
    EXPECT_EQ(0u, err_.str().rfind("cwsetup: " + std::string(c.message), 0)) << err_.str();
    // The record manager's messages break their lines with carriage returns;
    // a terminal wants line feeds.
    EXPECT_EQ(std::string::npos, err_.str().find('\r')) << err_.str();
    // Even the folder_/<name> parent that init had to create must be gone, not only the root.
    EXPECT_FALSE(std::filesystem::exists(folder_.File(c.name)));
  }
}

TEST_F(SetupCommandTest, InitStoppedByASignalRemovesWhatItMade) {
  struct Case {
    const char* name;
    int signal_number;
  };
  for (const Case& c : {Case{"ctrl-c", SIGINT}, Case{"terminate", SIGTERM}}) {
    SCOPED_TRACE(c.name);
    const std::string root = folder_.File(c.name) + "/office";
    // The real program runs with the most clients so that it is still writing when the signal
    // arrives.
    cw::testing::ChildProcess setup(
        CWSETUP_PROGRAM_DIR "/cwsetup",
        {"init", root, "--clients", std::to_string(kMaximumDemoClients)});
    ASSERT_TRUE(setup.started());
    // Stopped in the middle of the demo clients, when files are there to remove.
    const std::string clients = root + "/data/yclient.lf";
    // A client file that does not exist yet counts as size 0.
    const auto size = [&] {
      std::error_code missing;
      const std::uintmax_t bytes = std::filesystem::file_size(clients, missing);
      return missing ? 0 : bytes;
    };
    // Polls every 10 ms, for up to 60 seconds, until the client file passes 100000 bytes.
    for (int wait = 0; wait < 6000 && size() < 100000; ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GE(size(), 100000u);
    setup.Signal(c.signal_number);
    // The exit code is kExitInterrupted plus the signal number, and nothing under folder_/<name>
    // may remain.
    EXPECT_EQ(kExitInterrupted + c.signal_number, setup.Wait());
    EXPECT_FALSE(std::filesystem::exists(folder_.File(c.name)));
  }
}

}  // namespace
}  // namespace cw::setup
