/*
 * Tests office setup end to end. Each test builds options for a root in the fixture's temporary
 * folder and calls InitEnvironment or RewriteRights. It then reads what was written back through
 * the same loaded record manager and checks counts, fields and key orders. Registry settings are
 * read through SettingsStore and the rights loader, the way the program reads them. Folded and
 * KeyOf rebuild a key's ordering value from a record, so key order is checked against the
 * definitions rather than trusted from the record manager.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "app/SecurityRights.h"
#include "app/SettingsStore.h"
#include "app/SuiteRules.h"
#include "app/WorkstationId.h"
#include "platform/Registry.h"
#include "platform/TextUtil.h"
#include "records/FieldCodecs.h"
#include "records/LoadedRecordManager.h"
#include "records/RecordFileLayer.h"
#include "records/WorkstationNames.h"
#include "tests/records/engine/RecordManagerTesting.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/setup/SetupTesting.h"
#include "tools/setup/DataFileSet.h"
#include "tools/setup/DemoData.h"
#include "tools/setup/MachineSettings.h"
#include "tools/setup/SetupEnvironment.h"
#include "tools/setup/SetupError.h"

namespace cw::setup {
namespace {

using testing::Field;
using testing::FindRecord;
using testing::ReadRecords;

bool Exists(const std::string& path) {
  return std::filesystem::exists(path);
}

// Fixed-width text fields carry padding, so they are compared with literals only after TrimAscii
// strips it.
std::string Trimmed(const std::string& text) {
  return std::string(TrimAscii(text));
}

class SetupEnvironmentTest : public ::testing::Test {
 protected:
  // One binding to the record manager under test serves both sides: InitEnvironment gets it
  // through options.binding, and every read-back helper uses it too.
  SetupEnvironmentTest() : binding_(cw::testing::TestLibrary()) {}

  // Each call names its own root under the temporary folder. A demo office gets kClients clients
  // and a bare office gets 0.
  InitOptions Options(const std::string& name, bool demo) {
    InitOptions options;
    options.root = folder_.File(name);
    options.demo = demo;
    options.clients = demo ? kClients : 0;
    options.binding = &binding_;
    return options;
  }

  // Finds a file in the summary by its bare file name, not its full path. A missing file fails the
  // test, and the -1 it returns also fails the caller's comparison.
  long Count(const InitResult& result, const std::string& name) {
    for (const FileSummary& file : result.files) {
      if (std::filesystem::path(file.path).filename() == name) return file.records;
    }
    ADD_FAILURE() << "no summary of " << name;
    return -1;
  }

  // Key 0 is the auto-increment key that every definition puts first, so the default reads records
  // in insertion order.
  std::vector<std::string> Records(const std::string& path, int key = 0) {
    return ReadRecords(binding_, path, key);
  }

  // Serves as the demo's client count and as the base for the matter and fee bounds checked below.
  static constexpr int kClients = 48;
  cw::testing::TempFolder folder_;
  LoadedRecordManager binding_;
};

TEST_F(SetupEnvironmentTest, ABareOfficeHasEveryFileAndOnlyTheStandardRecords) {
  InitOptions options = Options("office", false);
  options.workstation_id = "07";
  const InitResult result = InitEnvironment(options);
  const EnvironmentPaths& paths = result.paths;

  // The summary must list exactly the files of DataFolderFiles("07"), so a defined file that was
  // never created is caught.
  EXPECT_EQ(DataFolderFiles("07").size(), result.files.size());
  for (const FileSummary& file : result.files) {
    SCOPED_TRACE(file.path);
    EXPECT_TRUE(Exists(file.path));
    const std::string name = std::filesystem::path(file.path).filename();
    // In a bare office only Sysop.lc (one options record) and this workstation's Print07.LC (four
    // default reports) hold records. That name comes from PrintDefaultsFileName("07").
    const long expected = name == "Sysop.lc" ? 1 : name == "Print07.LC" ? 4 : 0;
    EXPECT_EQ(expected, file.records);
    // Checks the reported count against an actual read, so a wrong summary cannot hide an empty or
    // overfull file.
    EXPECT_EQ(static_cast<std::size_t>(expected), Records(file.path).size());
  }
  EXPECT_TRUE(Exists(paths.reports_folder));
  // The template list is created even in a bare office, but the workstation link file CLCA.IDX is
  // not.
  EXPECT_TRUE(Exists(paths.case_manager_folder + "/MASTER.DSC"));
  EXPECT_FALSE(Exists(paths.case_manager_folder + "/CLCA.IDX"));
  EXPECT_EQ(options.root, paths.root);
}

TEST_F(SetupEnvironmentTest, TheProgramReadsItsSettingsWithoutAMessage) {
  InitOptions options = Options("office", true);
  options.workstation_id = "A2";
  const EnvironmentPaths paths = InitEnvironment(options).paths;

  // Stays in scope for all the reads below, which the test expects to show no message.
  cw::testing::ScriptedMessageBox no_box;
  Registry registry(Env::Default(), paths.registry_file);
  SettingsStore store(registry);
  EXPECT_EQ(paths.data_folder, store.ReadValue("PhysicalName", true));
  EXPECT_EQ("Casewright Demo Office", store.ReadValue("Description", true));
  EXPECT_EQ(paths.case_manager_folder, store.ReadValue("CMDATA", true));
  EXPECT_EQ(paths.data_folder, store.ReadValue("REMOTE", true));
  EXPECT_EQ("", store.ReadValue("APRINTER", false));
  EXPECT_EQ("Y", store.ReadValue("ClientAuditTrail", false));
  EXPECT_EQ("0", store.ReadValue("ClFormSize", false));
  EXPECT_EQ("5", store.ReadHostValue("StayAliveInterval"));
  EXPECT_EQ(paths.reports_folder, store.ReadHostValue("DefPrintToFilePath"));
  // The workstation id is read from the config folder with ReadWorkstationId, not from the
  // settings store.
  EXPECT_EQ(std::optional<std::string>("A2"),
            ReadWorkstationId(*Env::Default(), paths.config_folder));

  // Rights are loaded through a callback over host values, as the program loads them. With no
  // rights given, every file right and the sampled function and report rights must be allowed.
  UserRights rights;
  ASSERT_TRUE(
      LoadUserRights([&](const std::string& name) { return store.ReadHostValue(name); }, &rights));
  for (int right = 1; right <= UserRights::kFileRights; ++right)
    EXPECT_TRUE(rights.FileAllows(right)) << right;
  EXPECT_TRUE(rights.FunctionAllows(5));
  EXPECT_TRUE(rights.ReportAllows(10));

  // Loads the raw registry document to check two keys SettingsStore is not asked for: the http
  // open command and the host's data folder list.
  RegistryDocument document;
  ASSERT_TRUE(registry.Load(&document).ok());
  const RegistryKey* browser =
      document.FindKey(RegistryHive::kClassesRoot, "\\http\\shell\\open\\command");
  ASSERT_NE(nullptr, browser);
  EXPECT_EQ("xdg-open", BrowserProgram(browser->Find("")->text));
  const RegistryKey* data_folders = document.FindKey(
      RegistryHive::kLocalMachine, "\\Software\\Norvane\\Casewright\\Host\\H_Data");
  ASSERT_NE(nullptr, data_folders);
  // H_1, the first entry of the data folder list, must name the new data folder.
  EXPECT_EQ(paths.data_folder, data_folders->Find("H_1")->text);
}

TEST_F(SetupEnvironmentTest, SystemOptionsPrintDefaultsAndWorkstationNamesReadBack) {
  InitOptions options = Options("office", false);
  options.system_options = {{"CaseID", "N"}, {"ValCl2", "R"}};
  options.program_folder = folder_.File("bin");
  const EnvironmentPaths paths = InitEnvironment(options).paths;

  const std::vector<std::string> sysop = Records(paths.data_folder + "/Sysop.lc");
  ASSERT_EQ(1u, sysop.size());
  EXPECT_EQ("N", Field(sysop[0], 34, 1));  // CaseID
  EXPECT_EQ("R", Field(sysop[0], 60, 1));  // ValOff
  // ValCl1, ClSalesTax and ClFinChg are not named in the options, so these are the values setup
  // writes when no option is given.
  EXPECT_EQ("Y", Field(sysop[0], 57, 1));  // ValCl1
  EXPECT_EQ("R", Field(sysop[0], 69, 1));  // ValCl2
  EXPECT_EQ("0", Field(sysop[0], 44, 1));  // ClSalesTax
  EXPECT_EQ("Y", Field(sysop[0], 45, 1));  // ClFinChg

  // The workstation's own table and the program folder's template Print.clo must hold the same
  // defaults for reports 63 and 78.
  for (const std::string& table :
       {paths.data_folder + "/Print01.LC", options.program_folder + "/Print.clo"}) {
    SCOPED_TRACE(table);
    // Key 1 of a print defaults file is the two-character report number at position 5.
    const std::string report = FindRecord(binding_, table, 1, "63");
    ASSERT_FALSE(report.empty());
    EXPECT_EQ("N", Field(report, 35, 1));           // to the printer
    EXPECT_EQ("", Trimmed(Field(report, 36, 40)));  // no folder of its own
    const std::string printer = FindRecord(binding_, table, 1, "78");
    ASSERT_FALSE(printer.empty());
    EXPECT_EQ("Office Printer", Trimmed(Field(printer, 36, 40)));
  }

  // Covers the three outcomes: 01 is listed with a name, 05 is listed with a blank name, and 09 is
  // absent from the names file.
  RecordFileLayer layer(binding_);
  struct Case {
    const char* id;
    WorkstationNameLookup::Outcome outcome;
    const char* name;
  };
  const Case cases[] = {{"01", WorkstationNameLookup::Outcome::kFound, "Front Desk"},
                        {"05", WorkstationNameLookup::Outcome::kFound, ""},
                        {"09", WorkstationNameLookup::Outcome::kNotListed, ""}};
  for (const Case& c : cases) {
    const WorkstationNameLookup lookup = LookUpWorkstationName(layer, options.program_folder, c.id);
    EXPECT_EQ(c.outcome, lookup.outcome) << c.id;
    EXPECT_EQ(c.name, lookup.name) << c.id;
  }
  // The client template in the program folder is created with no records.
  EXPECT_TRUE(Records(options.program_folder + "/Yclient.clo").empty());
}

// Upper case of Windows-1252 letters, as a case-insensitive key orders them.
std::string Folded(std::string text) {
  // Subtracts 32 from a–z and from 0xE0–0xFE except 0xF7, the Windows-1252 division sign. For
  // example 'b' (0x62) becomes 'B' (0x42). Every other byte is left as it is.
  for (char& c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7))
      c = static_cast<char>(byte - 32);
  }
  return text;
}

// What key `key` of `definition` orders by, taken from a record.
std::string KeyOf(const RecordFileDefinition& definition, int key, const std::string& record) {
  // Concatenates every segment of key `key` in definition order, folding the case-insensitive
  // ones. For client key 3 this is the last name (48, 40) followed by the first name (18, 30).
  std::string value;
  for (const KeySegment& segment : definition.keys) {
    if (segment.key_number != key) continue;
    const std::string part = Field(record, segment.position, segment.length);
    value += segment.case_insensitive ? Folded(part) : part;
  }
  return value;
}

// Every key of every file in a demo office must return all records in ascending key order, and
// records with equal keys must come in insertion order.
TEST_F(SetupEnvironmentTest, EveryKeyOrdersItsFileAndDuplicatesKeepTheirInsertionOrder) {
  const EnvironmentPaths paths = InitEnvironment(Options("office", true)).paths;
  for (const RecordFileDefinition& definition : DataFolderFiles("01")) {
    // The template list lives in the case manager folder, and every other file lives in the data
    // folder.
    const std::string path =
        (definition.folder == FileFolder::kCaseManager ? paths.case_manager_folder
                                                       : paths.data_folder) +
        "/" + definition.name;
    // Keys run from 1 to the last segment's key number, which relies on segments being listed in
    // key order. A file with only the auto-increment key, such as the system options file, has
    // keys.back().key_number 0, so the loop is skipped.
    for (int key = 1; key <= definition.keys.back().key_number; ++key) {
      SCOPED_TRACE(definition.name + " key " + std::to_string(key));
      const std::vector<std::string> records = Records(path, key);
      // Each key must list every record, because a key that dropped records could still look
      // ordered.
      EXPECT_EQ(Records(path, 0).size(), records.size());
      for (std::size_t i = 1; i < records.size(); ++i) {
        const std::string before = KeyOf(definition, key, records[i - 1]);
        const std::string after = KeyOf(definition, key, records[i]);
        // Key order is checked as a plain byte comparison of the rebuilt strings, with
        // case-insensitive parts already folded.
        ASSERT_LE(before, after) << "record " << i;
        if (before == after) {
          // The first four bytes of each record hold the auto-increment value, so records with
          // equal keys must show strictly rising values there.
          ASSERT_LT(DecodeAutoIncrement(records[i - 1].substr(0, 4)),
                    DecodeAutoIncrement(records[i].substr(0, 4)))
              << "duplicates out of insertion order at record " << i;
        }
      }
    }
  }

  // The name order ignores case: "de la Cruz" stands among the D's, not after
  // every name that starts in upper case; "NW" and "nw" are neighbours.
  const std::vector<std::string> by_name = Records(paths.data_folder + "/yclient.lf", 3);
  // Key 3 folds case, so "de la Cruz" sorts among the D's and must have a record after it. It
  // would be last if lower case sorted after every capital.
  const auto cruz = std::find_if(by_name.begin(), by_name.end(), [](const std::string& client) {
    return Trimmed(Field(client, 48, 40)) == "de la Cruz";
  });
  ASSERT_NE(by_name.end(), cruz);
  EXPECT_NE(by_name.end(), cruz + 1);
  std::vector<std::string> offices;
  // Key 5 of the codes file is the four-character code alone, ignoring case. Only office codes,
  // those with type O at position 5, are collected.
  for (const std::string& code : Records(paths.data_folder + "/ytable.lf", 5)) {
    if (Field(code, 5, 1) == "O") offices.push_back(Trimmed(Field(code, 7, 4)));
  }
  const auto upper = std::find(offices.begin(), offices.end(), "NW");
  ASSERT_NE(offices.end(), upper);
  ASSERT_NE(offices.end(), upper + 1);
  // NW and nw fold to the same key, so they count as duplicates and must stay in insertion order
  // with NW first.
  EXPECT_EQ("nw", *(upper + 1));
}

TEST_F(SetupEnvironmentTest, TheDemoHoldsWhatTheScreensShow) {
  const InitResult result = InitEnvironment(Options("office", true));
  const std::string data = result.paths.data_folder + "/";
  // Expects exactly kClients clients, one to three matters per client, and at least five fee
  // entries per client across current and history fees.
  EXPECT_EQ(kClients, Count(result, "yclient.lf"));
  EXPECT_GE(Count(result, "ycase.lf"), kClients);
  EXPECT_LE(Count(result, "ycase.lf"), 3 * kClients);
  EXPECT_GE(Count(result, "Fee.lf") + Count(result, "HFee.lf"), 5 * kClients);
  // These counts are fixed and do not scale with kClients.
  EXPECT_EQ(5, Count(result, "clntsave.lf"));
  EXPECT_EQ(7, Count(result, "CaseSave.LF"));
  EXPECT_EQ(7, Count(result, "FSplit.lf"));
  EXPECT_EQ(2, Count(result, "MultCCA.LF"));

  // Deleted clients are gone from the client file, and both deleted files lie
  // in client code order from their first record on.
  for (const char* file : {"clntsave.lf", "CaseSave.LF"}) {
    std::vector<std::string> codes;
    for (const std::string& deleted : Records(data + file)) {
      // Takes the seven-character client code at position 5, and none of these codes may still be
      // found by key 1 of the client file.
      codes.push_back(Field(deleted, 5, 7));
      EXPECT_EQ("", FindRecord(binding_, data + "yclient.lf", 1, codes.back()));
    }
    // The read is in key 0 order, so sorted codes show that the deleted records were inserted in
    // code order.
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end())) << file;
  }

  // A dozen employees: two inactive, one without a first name.
  const std::vector<std::string> employees = Records(data + "yempl.lf");
  EXPECT_EQ(12u, employees.size());
  EXPECT_EQ(2, std::count_if(employees.begin(), employees.end(),
                             [](const std::string& e) { return Field(e, 69, 1) == "N"; }));
  EXPECT_EQ(1, std::count_if(employees.begin(), employees.end(), [](const std::string& e) {
              return Trimmed(Field(e, 12, 15)).empty();
            }));

  // Three billing formats with descriptions; only TEN bills in tenths.
  for (const char* format : {"STD", "DET", "TEN"}) {
    SCOPED_TRACE(format);
    // Codes key 1 is type, transaction type and a four-character code, so "C " + "STD" + " " means
    // type C, a blank transaction type and the code padded to four.
    EXPECT_NE("", FindRecord(binding_, data + "ytable.lf", 1, std::string("C ") + format + " "));
    // The billing formats key is the three-letter format followed by one character, and record 2
    // carries the tenths flag at position 92.
    const std::string second = FindRecord(binding_, data + "tsc.lc", 1, std::string(format) + "2");
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(std::string(format) == "TEN" ? "Y" : "N", Field(second, 92, 1));
  }

  // The dummy matter's splits, the receptors' shares of its work.
  const std::string dummy = FindRecord(binding_, data + "ycase.lf", 1, "DUMMY1     001");
  ASSERT_FALSE(dummy.empty());
  EXPECT_EQ("D", Field(dummy, 119, 1));
  EXPECT_NE("", FindRecord(binding_, data + "FSplit.lf", 1, "DUMMY1     001"));
  std::string handling;
  // Collects the handling character at position 37 of every fee of client DUMMY1, and at least one
  // must be D.
  for (const std::string& fee : Records(data + "Fee.lf", 1)) {
    if (Field(fee, 5, 7) == "DUMMY1 ") handling += Field(fee, 37, 1);
  }
  EXPECT_NE(std::string::npos, handling.find('D'));
  // Every transaction has a sequence of its own, shared only by a dummy and its receptors.
  std::map<std::string, std::string> handling_by_sequence;
  for (const char* file : {"Fee.lf", "HFee.lf"}) {
    for (const std::string& fee : Records(data + file)) {
      // The eight-character sequence at position 73 must never be all zeros. Grouping handling
      // characters by sequence shows which entries share one.
      const std::string sequence = Field(fee, 73, 8);
      EXPECT_NE("00000000", sequence);
      handling_by_sequence[sequence] += Field(fee, 37, 1);
    }
  }
  for (const auto& [sequence, kinds] : handling_by_sequence) {
    if (kinds.size() > 1) {
      // For example a group "DX" passes, while "XX" or "DD" fails.
      EXPECT_EQ(1, std::count(kinds.begin(), kinds.end(), 'D')) << sequence << " " << kinds;
    }
  }
  EXPECT_NE("",
            FindRecord(binding_, data + "HFee.lf", 5, Field(Records(data + "HFee.lf")[0], 73, 8)));

  // Templates in name order; the workstation is linked to the first one.
  std::vector<std::string> templates;
  // Key 1 of MASTER.DSC orders by the 30-character name, and the number at position 35 is paired
  // with each name.
  for (const std::string& entry : Records(result.paths.case_manager_folder + "/MASTER.DSC", 1))
    templates.push_back(Trimmed(Field(entry, 5, 30)) + "=" + Trimmed(Field(entry, 35, 3)));
  EXPECT_EQ((std::vector<std::string>{"Client Status Report=2", "Engagement Letter=1",
                                      "Matter Closing Letter=3"}),
            templates);
  std::string links;
  ASSERT_TRUE(
      Env::Default()->ReadFile(result.paths.case_manager_folder + "/CLCA.IDX", &links).ok());
  // CLCA.IDX is plain text, and this line links workstation 01 to template number 1, the
  // Engagement Letter.
  EXPECT_EQ("01  1\n", links);
}

// Two roots built with the default seed must match record for record, while seed 2 must at least
// change the clients.
TEST_F(SetupEnvironmentTest, TheSameSeedGivesTheSameRecords) {
  InitOptions first = Options("first", true);
  InitOptions second = Options("second", true);
  InitOptions other = Options("other", true);
  other.seed = 2;
  const std::string a = InitEnvironment(first).paths.data_folder;
  const std::string b = InitEnvironment(second).paths.data_folder;
  const std::string c = InitEnvironment(other).paths.data_folder;
  for (const char* file : {"yclient.lf", "ycase.lf", "Fee.lf", "HFee.lf"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(Records(a + "/" + file), Records(b + "/" + file));
  }
  EXPECT_NE(Records(a + "/yclient.lf"), Records(c + "/yclient.lf"));
}

TEST_F(SetupEnvironmentTest, AnExistingEnvironmentIsReplacedOnlyWhenForced) {
  InitOptions options = Options("office", true);
  InitEnvironment(options);
  options.demo = false;
  options.clients = 0;
  // Without force, setup refuses a root that already holds an office and leaves the demo clients
  // in place.
  EXPECT_THROW(InitEnvironment(options), UsageError);
  EXPECT_EQ(static_cast<std::size_t>(kClients),
            Records(EnvironmentPathsOf(options.root).data_folder + "/yclient.lf").size());

  // With force, the bare office replaces the demo entirely, clients and workstation link file
  // alone included.
  options.force = true;
  const InitResult replaced = InitEnvironment(options);
  EXPECT_EQ(0, Count(replaced, "yclient.lf"));
  EXPECT_TRUE(Records(replaced.paths.data_folder + "/yclient.lf").empty());
  EXPECT_FALSE(Exists(replaced.paths.case_manager_folder + "/CLCA.IDX"));
}

TEST_F(SetupEnvironmentTest, AFailedSetupLeavesNothingBehind) {
  // A library path that does not exist leaves the binding unable to create record files, so setup
  // fails partway.
  RecordManagerLoader missing(folder_.File("no-such-library.so"));
  LoadedRecordManager unusable(missing);
  InitOptions options = Options("office", true);
  options.binding = &unusable;
  EXPECT_THROW(InitEnvironment(options), SetupError);
  // A root that the failed run created itself is removed entirely.
  EXPECT_FALSE(Exists(options.root));

  // A root that existed before is kept, but not what the run put into it.
  std::filesystem::create_directories(options.root);
  EXPECT_THROW(InitEnvironment(options), SetupError);
  EXPECT_TRUE(std::filesystem::is_empty(options.root));

  struct Case {
    const char* what;
    void (*change)(InitOptions&);
  };
  // Each bad option must be refused with UsageError before anything is written, so the root is
  // never created. Refused options are a workstation id that is not two non-blank characters,
  // fewer than MinimumDemoClients clients, an unknown option name, and a value longer than one
  // character.
  const Case refused[] = {
      {"one-letter workstation", [](InitOptions& o) { o.workstation_id = "1"; }},
      {"workstation with a blank", [](InitOptions& o) { o.workstation_id = "1 "; }},
      {"too few clients", [](InitOptions& o) { o.clients = MinimumDemoClients() - 1; }},
      {"unknown system option",
       [](InitOptions& o) {
         o.system_options = {{"NoSuchOption", "Y"}};
       }},
      {"system option too long",
       [](InitOptions& o) {
         o.system_options = {{"CaseID", "CN"}};
       }},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    InitOptions bad = Options("refused", true);
    c.change(bad);
    EXPECT_THROW(InitEnvironment(bad), UsageError);
    EXPECT_FALSE(Exists(bad.root));
  }
}

TEST_F(SetupEnvironmentTest, RewritingRightsKeepsTheRightsNotNamed) {
  // An office set up for a user who may not delete clients.
  InitOptions options = Options("office", false);
  options.rights = RightsLetters::Full();
  // Sets file right 9 to N, and SetRight is expected to answer an empty string here.
  ASSERT_EQ("", SetRight(&*options.rights, RightsSet::kFile, 9, 'N'));
  const EnvironmentPaths paths = InitEnvironment(options).paths;
  Registry registry(Env::Default(), paths.registry_file);
  const auto load = [&] {
    cw::testing::ScriptedMessageBox no_box;
    SettingsStore store(registry);
    UserRights rights;
    EXPECT_TRUE(LoadUserRights([&](const std::string& name) { return store.ReadHostValue(name); },
                               &rights));
    return rights;
  };

  // Each rewrite changes only the rights it names, so file right 6 is still N after the second
  // rewrite.
  RewriteRights(paths.root, false, {{RightsSet::kFile, 6, 'N'}});
  RewriteRights(paths.root, false, {{RightsSet::kReport, 10, 'N'}, {RightsSet::kFile, 53, 'H'}});
  UserRights rights = load();
  // Rights are numbered from 1 but indexed from 0, so file right 6 is file[5] and right 53 is
  // file[52].
  EXPECT_EQ("N", rights.file[5]);
  EXPECT_EQ("H", rights.file[52]);
  EXPECT_EQ("N", rights.report[9]);
  // Rights that were not named keep their values: file right 7 stays Y, and right 9 keeps the N
  // set at setup.
  EXPECT_EQ("Y", rights.file[6]);
  EXPECT_EQ("N", rights.file[8]);

  // Damaged values are not built upon, unless asked to start again.
  EditSettings(registry, [](RegistryDocument& document) {
    document.FindKey(RegistryHive::kLocalMachine, "\\Software\\Norvane\\Casewright\\Host")
        ->SetString("ArgFileX", "1");
  });
  // Building on the damaged value throws SetupError. Starting again with function right 7 set to Y
  // is refused with UsageError, while function right 5 set to N succeeds.
  EXPECT_THROW(RewriteRights(paths.root, false, {}), SetupError);
  EXPECT_THROW(RewriteRights(paths.root, true, {{RightsSet::kFunction, 7, 'Y'}}), UsageError);
  RewriteRights(paths.root, true, {{RightsSet::kFunction, 5, 'N'}});
  rights = load();
  // Starting again discards the earlier changes, so file right 6 reads Y again.
  EXPECT_EQ("Y", rights.file[5]);
  EXPECT_EQ("N", rights.function[4]);

  // A root holding no office throws SetupError.
  EXPECT_THROW(RewriteRights(folder_.File("nowhere"), false, {}), SetupError);
}

// CWSETUP_PROGRAM_DIR comes from the build. The templates there must match what setup writes: an
// empty client template, reports 63 and 78, and five workstation names.
TEST(ProgramFolderFilesTest, TheBuildPutsThemBesideThePrograms) {
  LoadedRecordManager binding(cw::testing::TestLibrary());
  const std::string folder = CWSETUP_PROGRAM_DIR;
  EXPECT_TRUE(ReadRecords(binding, folder + "/Yclient.clo").empty());
  EXPECT_NE("", FindRecord(binding, folder + "/Print.clo", 1, "63"));
  EXPECT_NE("", FindRecord(binding, folder + "/Print.clo", 1, "78"));
  EXPECT_EQ(5u, ReadRecords(binding, folder + "/WSName.LC").size());
}

}  // namespace
}  // namespace cw::setup
