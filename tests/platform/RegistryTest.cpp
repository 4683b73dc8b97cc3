/*
 * Tests the registry stored as a REGEDIT4 text file. RegistryDocument parses, serializes and
 * indexes keys and values by name ignoring case. Registry loads the file, or an empty document
 * when the file is missing. It hands out a cached parsed snapshot until the file changes. Writes
 * go through an Edit from BeginEdit, whose Commit writes the file under a lock. A damaged or
 * unreadable file, disk full, torn writes, a held lock and invalid values all leave the file
 * unchanged. The last test forks two writer processes and checks that neither loses values.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Registry.h"
#include "tests/support/FaultInjectingEnv.h"
#include "tests/support/InMemoryEnv.h"
#include "tests/support/TempFolder.h"

namespace cw {
namespace {

// Key path under the local machine hive, written with a leading backslash. Lookups below also
// accept it without the backslash, with a trailing one, and in any case.
constexpr const char* kHost = "\\Software\\Norvane\\Casewright\\Host";

// Covers each value form: a plain string; a string with escaped backslashes and quotes; a dword; a
// hex value continued onto the next line by a trailing backslash; and the default value written as
// @. It also has a comment line, a blank line and a key with no values.
const char* kSample =
    "REGEDIT4\r\n"
    "\r\n"
    "; written by hand\r\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Norvane\\Casewright\\Host]\r\n"
    "\"ClientAuditTrail\"=\"Y\"\r\n"
    "\"Path\"=\"C:\\\\data \\\"main\\\"\"\r\n"
    "\"Count\"=dword:00000001\r\n"
    "\"Blob\"=hex:01,02,\\\r\n"
    "  03\r\n"
    "@=\"default\"\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Norvane\\Casewright\\Remote]\r\n";

TEST(RegistryDocumentTest, ParsesValuesOfEveryKind) {
  RegistryDocument document;
  ASSERT_TRUE(RegistryDocument::Parse(kSample, &document).ok());
  const RegistryKey* host = document.FindKey(RegistryHive::kLocalMachine, kHost);
  ASSERT_NE(nullptr, host);
  // Value names match ignoring case. Escapes in a quoted string are undone, so a doubled backslash
  // reads as one and a backslash-quote reads as a quote.
  EXPECT_EQ("Y", host->Find("clientaudittrail")->text);
  EXPECT_EQ("C:\\data \"main\"", host->Find("Path")->text);
  // A dword is stored as a non-string value. The default value written as @ is found under the
  // empty name.
  EXPECT_FALSE(host->Find("Count")->is_string);
  EXPECT_EQ("default", host->Find("")->text);
  EXPECT_EQ(nullptr, host->Find("Missing"));
  // A section without values is a key; a parent of a key is not.
  EXPECT_NE(nullptr, document.FindKey(RegistryHive::kLocalMachine,
                                      "Software\\Norvane\\Casewright\\Remote\\"));
  // A path that is only a prefix of section names is not a key, and the same path under another
  // hive is not found.
  EXPECT_EQ(nullptr, document.FindKey(RegistryHive::kLocalMachine, "\\Software\\Norvane"));
  EXPECT_EQ(nullptr, document.FindKey(RegistryHive::kClassesRoot, kHost));
}

TEST(RegistryDocumentTest, RewritingKeepsEveryValue) {
  RegistryDocument first, second;
  ASSERT_TRUE(RegistryDocument::Parse(kSample, &first).ok());
  // Parsing the serialized text and serializing again must give identical text, so one round trip
  // is stable.
  ASSERT_TRUE(RegistryDocument::Parse(first.Serialize(), &second).ok());
  EXPECT_EQ(first.Serialize(), second.Serialize());
  const RegistryKey* host = second.FindKey(RegistryHive::kLocalMachine, kHost);
  EXPECT_EQ("C:\\data \"main\"", host->Find("Path")->text);
  // Non-string values keep their raw text. The continuation line loses its leading spaces, and the
  // break is kept as a bare newline even though the source used CRLF.
  EXPECT_EQ("hex:01,02,\\\n03", host->Find("Blob")->text);
}

// Names of keys and values are found through an index; it must follow every
// way a document is filled and survive a copy.
TEST(RegistryDocumentTest, FindsEveryKeyAndValueOfALargeDocument) {
  // 2000 keys named K0 to K1999, each with values V0 to V4 whose text is k*10+v, so key K7 value
  // V4 holds "74".
  std::string text = "REGEDIT4\n";
  constexpr int kKeys = 2000;
  for (int k = 0; k < kKeys; ++k) {
    text += "[HKEY_LOCAL_MACHINE\\Software\\K" + std::to_string(k) + "]\n";
    for (int v = 0; v < 5; ++v)
      text += "\"V" + std::to_string(v) + "\"=\"" + std::to_string(k * 10 + v) + "\"\n";
  }
  // A key named twice continues; a value named twice, in any case, is replaced.
  text += "[hkey_local_machine\\software\\k7]\n\"v1\"=\"again\"\n\"Extra\"=\"new\"\n";
  // The extra section spelled in lower case continues K7 rather than adding a key. Its "v1"
  // replaces V1, and "Extra" becomes a sixth value, so the key count stays 2000.
  RegistryDocument parsed;
  ASSERT_TRUE(RegistryDocument::Parse(text, &parsed).ok());
  const RegistryDocument document = parsed;  // a copy must find as the original does
  ASSERT_EQ(static_cast<size_t>(kKeys), document.keys().size());
  // Samples keys 0, 199, 398 up to 1990, looked up with different case. Key 199, for example, must
  // give V4 = "1994".
  for (int k = 0; k < kKeys; k += 199) {
    const RegistryKey* key =
        document.FindKey(RegistryHive::kLocalMachine, "\\SOFTWARE\\k" + std::to_string(k));
    ASSERT_NE(nullptr, key) << k;
    EXPECT_EQ(std::to_string(k * 10 + 4), key->Find("v4")->text);
  }
  const RegistryKey* seventh = document.FindKey(RegistryHive::kLocalMachine, "Software\\K7");
  ASSERT_EQ(6u, seventh->values().size());
  EXPECT_EQ("again", seventh->Find("V1")->text);
  EXPECT_EQ("new", seventh->Find("EXTRA")->text);

  // Edits go to a copy, and the final check shows that the original copy never sees the new key.
  RegistryDocument edited = document;
  RegistryKey& created = edited.FindOrCreateKey(RegistryHive::kLocalMachine, "Software\\New");
  created.SetString("Name", "1");
  // The second name matches the first ignoring case, so the text is replaced and the first
  // spelling, "Name", is kept.
  created.SetString("NAME", "2");
  ASSERT_EQ(1u, created.values().size());
  EXPECT_EQ("Name", created.values()[0].name);
  EXPECT_EQ("2", edited.FindKey(RegistryHive::kLocalMachine, "software\\new")->Find("name")->text);
  EXPECT_EQ(nullptr, document.FindKey(RegistryHive::kLocalMachine, "Software\\New"));
}

TEST(RegistryDocumentTest, RefusesMalformedFiles) {
  // Each text must be refused as corruption. They are: an empty file; no REGEDIT4 header; a value
  // before any key; an unclosed bracket; a deletion section; broken quoting; text after a value;
  // an unquoted value; an unknown line; and a hex continuation that ends the file.
  const char* cases[] = {
      "",
      "[HKEY_LOCAL_MACHINE\\X]\n",
      "REGEDIT4\n\"A\"=\"1\"\n",
      "REGEDIT4\n[HKEY_LOCAL_MACHINE\\X\n",
      "REGEDIT4\n[-HKEY_LOCAL_MACHINE\\X]\n",
      "REGEDIT4\n[HKEY_LOCAL_MACHINE\\X]\n\"A=\"1\"\n",
      "REGEDIT4\n[HKEY_LOCAL_MACHINE\\X]\n\"A\"=\"1\n",
      "REGEDIT4\n[HKEY_LOCAL_MACHINE\\X]\n\"A\"=\"1\" trailing\n",
      "REGEDIT4\n[HKEY_LOCAL_MACHINE\\X]\n\"A\"=1\n",
      "REGEDIT4\n[HKEY_LOCAL_MACHINE\\X]\ngarbage\n",
      "REGEDIT4\n[HKEY_LOCAL_MACHINE\\X]\n\"A\"=hex:01,\\\n",
  };
  for (const char* text : cases) {
    RegistryDocument document;
    EXPECT_TRUE(RegistryDocument::Parse(text, &document).IsCorruption()) << text;
  }
}

// Registry goes through the fault-injecting env, while WriteRaw and ReadRaw use the in-memory env
// directly. Raw writes therefore act like another program changing the file, untouched by faults
// and not counted by FileReads.
class RegistryFileTest : public ::testing::Test {
 protected:
  void WriteRaw(const std::string& text) { ASSERT_TRUE(memory_.WriteFile(kPath, text).ok()); }
  std::string ReadRaw() {
    std::string text;
    memory_.ReadFile(kPath, &text);
    return text;
  }
  // Returns the first failing status: BeginEdit fails, for example, on a damaged file or a held
  // lock. Otherwise it creates the host key if absent, sets the value and returns Commit's status.
  Status SetHostValue(Registry& registry, const std::string& name, const std::string& text) {
    std::unique_ptr<Registry::Edit> edit;
    Status status = registry.BeginEdit(&edit);
    if (!status.ok()) return status;
    edit->document().FindOrCreateKey(RegistryHive::kLocalMachine, kHost).SetString(name, text);
    return edit->Commit();
  }

  static constexpr const char* kPath = "/etc/cw/registry.reg";
  testing::InMemoryEnv memory_;
  testing::FaultInjectingEnv faulty_{&memory_};
  Registry registry_{&faulty_, kPath};
};

TEST_F(RegistryFileTest, MissingFileIsAnEmptyRegistryAndFirstWriteCreatesIt) {
  RegistryDocument document;
  // A missing file loads as an empty document with an ok status, not NotFound.
  ASSERT_TRUE(registry_.Load(&document).ok());
  EXPECT_EQ(nullptr, document.FindKey(RegistryHive::kLocalMachine, kHost));
  ASSERT_TRUE(SetHostValue(registry_, "ClFormSize", "0").ok());
  ASSERT_TRUE(registry_.Load(&document).ok());
  EXPECT_EQ("0", document.FindKey(RegistryHive::kLocalMachine, kHost)->Find("ClFormSize")->text);
}

TEST_F(RegistryFileTest, DamageIsReportedWithTheFileAndTheLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\X]\nnot a value\n",
       "The settings file /etc/cw/registry.reg is damaged at line 3: unknown line"},
      {"\n\nREGEDIT5\n",
       "The settings file /etc/cw/registry.reg is damaged at line 3: the file "
       "does not start with REGEDIT4"},
      {"",
       "The settings file /etc/cw/registry.reg is damaged at line 1: the file does not start "
       "with REGEDIT4"},
      {"REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\X]\r\n\"A\"=\"1\r\n",
       "The settings file /etc/cw/registry.reg is damaged at line 3: unclosed string"},
  };
  for (const Case& c : cases) {
    WriteRaw(c.text);
    RegistryDocument document;
    EXPECT_EQ(c.message, registry_.Load(&document).message()) << c.text;
  }
}

TEST_F(RegistryFileTest, DamagedFileIsUnavailableAndNeverOverwritten) {
  WriteRaw("REGEDIT4\n[HKEY_LOCAL_MACHINE\\X]\nnot a value\n");
  RegistryDocument document;
  // The same corruption also refuses an edit, so the damaged text stays on disk byte for byte.
  EXPECT_TRUE(registry_.Load(&document).IsCorruption());
  EXPECT_TRUE(SetHostValue(registry_, "A", "1").IsCorruption());
  EXPECT_EQ("REGEDIT4\n[HKEY_LOCAL_MACHINE\\X]\nnot a value\n", ReadRaw());
}

TEST_F(RegistryFileTest, FailedWritesKeepTheOldFile) {
  ASSERT_TRUE(SetHostValue(registry_, "A", "old").ok());
  const std::string before = ReadRaw();

  // Disk full and a torn write fail, a held lock gives Busy, and a value with a carriage return
  // gives kInvalidArgument. After all four, the file must match the earlier copy and be the only
  // file present.
  faulty_.SetDiskFull(true);
  EXPECT_FALSE(SetHostValue(registry_, "A", "new").ok());
  faulty_.SetDiskFull(false);
  faulty_.TearNextWrite(10);
  EXPECT_FALSE(SetHostValue(registry_, "A", "new").ok());
  faulty_.SetLockHeld(true);
  EXPECT_TRUE(SetHostValue(registry_, "A", "new").IsBusy());
  faulty_.SetLockHeld(false);
  EXPECT_EQ(Status::Code::kInvalidArgument, SetHostValue(registry_, "A", "two\rlines").code());

  EXPECT_EQ(before, ReadRaw());
  EXPECT_EQ((std::set<std::string>{kPath}), memory_.FilePaths());
}

TEST_F(RegistryFileTest, UnreadableFileIsUnavailable) {
  ASSERT_TRUE(SetHostValue(registry_, "A", "1").ok());
  // Once reads fail, Load must return kIOError rather than fall back to an empty registry.
  faulty_.SetReadsFail(true);
  RegistryDocument document;
  EXPECT_EQ(Status::Code::kIOError, registry_.Load(&document).code());
}

// A program reads dozens of values while it starts; each must not read and parse
// the whole file again, yet every change by any writer must be seen.
TEST_F(RegistryFileTest, FileIsParsedOncePerChange) {
  // FileReads counts only reads through the fault wrapper. Twenty-five snapshots and one Load
  // share the first read. A same-size replacement still causes exactly one more read, 2. The
  // edit's read under the lock and the next snapshot make 4. Ten snapshots of a damaged file add
  // only one read, 5, and return no document.
  WriteRaw("REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\Norvane\\Casewright\\Host]\n\"A\"=\"1\"\n");
  auto host_value = [&]() -> std::string {
    std::shared_ptr<const RegistryDocument> document;
    Status status = registry_.Snapshot(&document);
    if (!status.ok()) return status.ToString();
    const RegistryKey* key = document->FindKey(RegistryHive::kLocalMachine, kHost);
    const RegistryValue* value = key ? key->Find("A") : nullptr;
    return value ? value->text : "<missing>";
  };
  for (int i = 0; i < 25; ++i)
    ASSERT_EQ("1", host_value());
  RegistryDocument copy;
  ASSERT_TRUE(registry_.Load(&copy).ok());
  EXPECT_EQ(1, faulty_.FileReads());

  // Another program replaces the file with one of the same size.
  WriteRaw("REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\Norvane\\Casewright\\Host]\n\"A\"=\"2\"\n");
  EXPECT_EQ("2", host_value());
  EXPECT_EQ("2", host_value());
  EXPECT_EQ(2, faulty_.FileReads());

  // A writer of this process reads the file itself and its value is seen next.
  ASSERT_TRUE(SetHostValue(registry_, "A", "3").ok());
  EXPECT_EQ("3", host_value());
  EXPECT_EQ("3", host_value());
  EXPECT_EQ(4, faulty_.FileReads());

  // A damaged file is not parsed again for each value either.
  WriteRaw("REGEDIT4\n[HKEY_LOCAL_MACHINE\\X]\nnot a value\n");
  std::shared_ptr<const RegistryDocument> damaged;
  for (int i = 0; i < 10; ++i)
    EXPECT_TRUE(registry_.Snapshot(&damaged).IsCorruption());
  EXPECT_EQ(nullptr, damaged);
  EXPECT_EQ(5, faulty_.FileReads());
}

// Two programs that write different values at the same moment must both keep
// them: each writer re-reads the file under the lock before replacing it.
TEST(RegistryConcurrencyTest, TwoProcessesWritingAtOnceLoseNothing) {
  // Each forked child opens its own Registry on the real file and commits 60 separate edits with
  // names unique to it. It exits with code 1 or 2 on failure. _exit ends the child without running
  // the test framework's exit handlers or static destructors.
  testing::TempFolder folder;
  const std::string path = folder.File("registry.reg");
  constexpr int kWriters = 2;
  constexpr int kValuesEach = 60;
  pid_t children[kWriters];
  for (int writer = 0; writer < kWriters; ++writer) {
    children[writer] = ::fork();
    ASSERT_GE(children[writer], 0);
    if (children[writer] == 0) {
      Registry registry(Env::Default(), path);
      for (int i = 0; i < kValuesEach; ++i) {
        std::unique_ptr<Registry::Edit> edit;
        if (!registry.BeginEdit(&edit).ok()) ::_exit(1);
        edit->document()
            .FindOrCreateKey(RegistryHive::kLocalMachine, kHost)
            .SetString("W" + std::to_string(writer) + "_" + std::to_string(i), std::to_string(i));
        if (!edit->Commit().ok()) ::_exit(2);
      }
      ::_exit(0);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    // The parent waits for each child in turn and requires a normal exit with status 0.
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  Registry registry(Env::Default(), path);
  RegistryDocument document;
  ASSERT_TRUE(registry.Load(&document).ok());
  const RegistryKey* host = document.FindKey(RegistryHive::kLocalMachine, kHost);
  ASSERT_NE(nullptr, host);
  // Both writers' values must all be present, 2 * 60 = 120. A commit built from a copy read before
  // the other writer's commit would drop that writer's values.
  EXPECT_EQ(static_cast<size_t>(kWriters * kValuesEach), host->values().size());
}

}  // namespace
}  // namespace cw
