/*
 * Tests the PDF component check against a registry kept as a REGEDIT4 text file in an in-memory
 * file system. ComponentPath builds the component's short path from the program folder, and
 * ReadRegisteredLocation reads the registered InprocServer32 location along with a diagnostic.
 * PdfComponentCheck accepts a location inside the program folder and otherwise looks for the file.
 * When nothing usable is registered, it writes the class entries under the local-machine and
 * classes-root hives. WatchedEnv is the file system handed to the check: it counts calls and can
 * refuse one key lock or one value write, so the tests can see how far registration got and which
 * boxes ScriptedMessageBox must expect.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "printing/PdfComponent.h"
#include "tests/support/InMemoryEnv.h"
#include "tests/support/ScriptedMessageBox.h"

namespace cw {
namespace {

using testing::InMemoryEnv;
using testing::ScriptedMessageBox;

// The registry file that the Registry object in the fixture loads and saves.
constexpr char kRegistryPath[] = "/machine/registry.reg";
constexpr char kProgramFolder[] = "/opt/Program Files/cw";
// What ComponentPath makes of kProgramFolder, as its own test case shows.
constexpr char kComponentPath[] = "/opt/Progra~1/cw/PDFWRITE.DLL";
constexpr char kLocalClassKey[] =
    "Software\\CLASSES\\CLSID\\{4B7E2A10-9D3C-4F61-A2E8-71C05D9B3E42}";
constexpr char kRootClassKey[] = "CLSID\\{4B7E2A10-9D3C-4F61-A2E8-71C05D9B3E42}";
constexpr char kTypeLibraryId[] = "{9F1A6C33-2B84-4D0E-B7C1-E5308A6D2F17}";

constexpr char kRegistryRepair[] =
    "Casewright is unable to gain access to a portion of the Windows Registry that appears to "
    "require permissions or user rights that are currently not in place.  \r\rTo resolve this "
    "problem, find the program 'CWREGFIX' in your Casewright program folder, RIGHT-CLICK on it "
    "and select 'RUN AS ADMINISTRATOR'.  Select 'Yes' on the next window that appears and then "
    "click on 'Write PDFWRITE values to registry'.\r\rYou will not be able to use Casewright's "
    "PDF creation feature until this is accomplished.\r\rPlease call Norvane, Inc. for "
    "assistance.";
constexpr char kMissingFile[] =
    "It appears that the file PDFWRITE.DLL is not in the Casewright program folder (/opt/Program "
    "Files/cw).  You will need to copy this file to the correct location before you can print a "
    "report in PDF format.";

// The box text after a failed value write; the cases below show 0 with "pending" when the first
// write fails and 3 with the short path when the third fails.
std::string WriteError(int completed_steps, const std::string& dos_path) {
  return "Unable to set the PDF Creation Values at this time.\r\r(Error code = " +
         std::to_string(completed_steps) + ")\r\rProgram path is /opt/Program Files/cw/.\r\r" +
         "Dos path value is " + dos_path + "\r\rInjected: no room left\r\r" +
         "Please contact Norvane, Inc. for assistance.";
}

// Another file system seen through a window: every call is counted, and a
// chosen lock attempt (the opening of a registry key) or write (the storing of
// its values) fails, both counted from 1.
class WatchedEnv final : public Env {
 public:
  explicit WatchedEnv(Env* target) : target_(target) {}

  int calls = 0;
  int lock_attempts = 0;
  int refused_lock = 0;
  int writes = 0;
  int failing_write = 0;

  Status ReadFile(const std::string& path, std::string* contents) override {
    ++calls;
    return target_->ReadFile(path, contents);
  }
  Status WriteFile(const std::string& path, std::string_view data) override {
    ++calls;
    // Counters start at 0 and are raised before comparing, so the first write is number 1 and a
    // failing_write of 0 never fails anything.
    if (++writes == failing_write) return Status::IOError("Injected: no room left");
    return target_->WriteFile(path, data);
  }
  Status RenameFile(const std::string& from, const std::string& to) override {
    ++calls;
    return target_->RenameFile(from, to);
  }
  Status RemoveFile(const std::string& path) override {
    ++calls;
    return target_->RemoveFile(path);
  }
  Status CopyFileNoOverwrite(const std::string& from, const std::string& to) override {
    ++calls;
    return target_->CopyFileNoOverwrite(from, to);
  }
  bool FileExists(const std::string& path) override {
    ++calls;
    return target_->FileExists(path);
  }
  bool DirectoryExists(const std::string& path) override {
    ++calls;
    return target_->DirectoryExists(path);
  }
  Status ListDirectory(const std::string& dir, std::vector<std::string>* names) override {
    ++calls;
    return target_->ListDirectory(dir, names);
  }
  Status CreateDirectories(const std::string& path) override {
    ++calls;
    return target_->CreateDirectories(path);
  }
  Status ModificationTime(const std::string& path,
                          std::chrono::system_clock::time_point* time) override {
    ++calls;
    return target_->ModificationTime(path, time);
  }
  Status Version(const std::string& path, FileVersion* version) override {
    ++calls;
    return target_->Version(path, version);
  }
  Status LockFile(const std::string& path, std::chrono::milliseconds timeout,
                  std::unique_ptr<FileLock>* lock) override {
    ++calls;
    // Counted the same way: the first lock attempt is number 1, and a refused_lock of 0 refuses
    // none.
    if (++lock_attempts == refused_lock) return Status::IOError("Injected: permission denied");
    return target_->LockFile(path, timeout, lock);
  }

 private:
  Env* target_;
};

// The variable the platform line is read from, set for one test and restored.
class Wow64Variable {
 public:
  explicit Wow64Variable(const char* value) {
    // The previous value is kept so the destructor can restore it, or unset the variable if there
    // was none.
    if (const char* old = std::getenv(kName)) saved_ = old;
    if (value == nullptr) {
      unsetenv(kName);
    } else {
      setenv(kName, value, 1);
    }
  }
  ~Wow64Variable() {
    if (saved_) {
      setenv(kName, saved_->c_str(), 1);
    } else {
      unsetenv(kName);
    }
  }

 private:
  static constexpr char kName[] = "PROCESSOR_ARCHITEW6432";
  std::optional<std::string> saved_;
};

struct PathCase {
  const char* folder;
  const char* path;
};

TEST(ComponentPathTest, LongOrDottedOrBlankComponentsAreShortened) {
  // A component with blanks, or with a name longer than eight characters, is cut to its first six
  // characters plus "~1" with blanks dropped ("Program Files" to "Progra~1"). A short one that had
  // blanks just gains "~1" ("My Apps" to "MyApps~1"), and one with several dots keeps all but its
  // first part as extension ("v1.2.3" to "v1~1.2.3"). Both slash styles keep their separators, a
  // trailing separator is not doubled, and a relative folder is left as given.
  const PathCase cases[] = {
      {"C:\\Program Files\\CW", "C:\\Progra~1\\CW\\PDFWRITE.DLL"},
      {"C:\\CW\\BIN", "C:\\CW\\BIN\\PDFWRITE.DLL"},
      {"/opt/Program Files/cw", "/opt/Progra~1/cw/PDFWRITE.DLL"},
      {"/opt/casewright.app/bin", "/opt/casewr~1.app/bin/PDFWRITE.DLL"},
      {"/srv/My Apps/cw", "/srv/MyApps~1/cw/PDFWRITE.DLL"},
      {"/srv/a b.c d/cw", "/srv/ab~1.cd/cw/PDFWRITE.DLL"},
      {"/srv/v1.2.3/cw", "/srv/v1~1.2.3/cw/PDFWRITE.DLL"},
      {"/usr/local/casewright", "/usr/local/casewr~1/PDFWRITE.DLL"},
      {"/opt/cw/", "/opt/cw/PDFWRITE.DLL"},
      {"/", "/PDFWRITE.DLL"},
      {"Program Files", "Program Files/PDFWRITE.DLL"},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(ComponentPath(c.folder), c.path);
  }
}

class PdfComponentCheckTest : public ::testing::Test {
 protected:
  // Starts a fresh registry file with the REGEDIT4 header, followed by the given sections.
  void WriteRegistry(const std::string& sections) {
    ASSERT_TRUE(files_.WriteFile(kRegistryPath, "REGEDIT4\n\n" + sections).ok());
  }
  // Registers only the local-machine InprocServer32 default value, naming the given location.
  void RegisterAt(const std::string& location) {
    WriteRegistry("[HKEY_LOCAL_MACHINE\\" + std::string(kLocalClassKey) +
                  "\\InprocServer32]\n@=\"" + location + "\"\n");
  }
  std::string RegistryText() {
    std::string text;
    files_.ReadFile(kRegistryPath, &text);
    return text;
  }
  RegistryDocument Stored() {
    RegistryDocument document;
    EXPECT_TRUE(registry_.Load(&document).ok());
    return document;
  }
  // Counts the stored keys whose path begins with the hive's name.
  int KeysUnder(RegistryHive hive) {
    int count = 0;
    const RegistryDocument stored = Stored();
    for (const RegistryKey& key : stored.keys()) {
      if (key.path().starts_with(HiveName(hive))) ++count;
    }
    return count;
  }

  // Unset by default, which gives the "32 bit Windows" line in the diagnostics.
  Wow64Variable wow64_{nullptr};
  InMemoryEnv files_;
  // The registry reads and writes files_ itself, while env_ is what the check is given, so only
  // the check's own calls are counted.
  WatchedEnv env_{&files_};
  Registry registry_{&files_, kRegistryPath};
  ScriptedMessageBox boxes_;
};

struct LocationCase {
  const char* name;
  const char* location;
  const char* file_in_program_folder;  // nullptr: none
  bool passes;
  bool looks_at_files;
};

TEST_F(PdfComponentCheckTest, RegisteredLocationIsTrustedOrTheFileLookedFor) {
  // A location inside the program folder passes after trimming and ignoring case, with no file
  // call. Any other location, even the short path of the same folder, makes the check look for
  // PDFWRITE.DLL in the program folder, whose name may match in any case.
  const LocationCase cases[] = {
      {"in the upper-cased program folder", "/OPT/PROGRAM FILES/CW/PDFWRITE.DLL", nullptr, true,
       false},
      {"trimmed", "  /OPT/PROGRAM FILES/CW/PDFWRITE.DLL ", nullptr, true, false},
      {"elsewhere, file present", "/opt/Progra~1/cw/PDFWRITE.DLL", "PDFWRITE.DLL", true, true},
      {"elsewhere, file in other case", "/elsewhere/PDFWRITE.DLL", "pdfwrite.dll", true, true},
      {"elsewhere, file missing", "/opt/Progra~1/cw/PDFWRITE.DLL", nullptr, false, true},
      {"elsewhere, another file", "/elsewhere/PDFWRITE.DLL", "PDFWRITE.OLD", false, true},
  };
  for (const LocationCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh file system per case, so files.calls counts only this check.
    InMemoryEnv program_files;
    WatchedEnv files{&program_files};
    if (c.file_in_program_folder != nullptr) {
      program_files.WriteFile(std::string(kProgramFolder) + "/" + c.file_in_program_folder, "ELF");
    }
    RegisterAt(c.location);
    const std::string before = RegistryText();
    if (!c.passes) boxes_.Expect(MessageKind::kError, kMissingFile);

    EXPECT_EQ(PdfComponentCheck(registry_, files, kProgramFolder), c.passes);
    EXPECT_EQ(files.calls > 0, c.looks_at_files);
    // A registration that is already present is never rewritten.
    EXPECT_EQ(RegistryText(), before);
  }
}

struct UnregisteredCase {
  const char* name;
  const char* wow64;
  const char* sections;
  const char* diagnostic;  // nullptr: nothing failed, no box
};

TEST_F(PdfComponentCheckTest, MissingRegistrationIsReportedAndMade) {
  // Every case ends registered at the short path. An error box appears only when the key exists
  // without a usable string default; its platform line says 64 bit for "AMD64" and 32 bit for a
  // blank or missing variable. A location of blanks only is replaced silently.
  const UnregisteredCase cases[] = {
      // Never registered: registered without a word.
      {"no settings file", nullptr, "", nullptr},
      {"no default value", "AMD64",
       "[HKEY_LOCAL_MACHINE\\Software\\CLASSES\\CLSID\\{4B7E2A10-9D3C-4F61-A2E8-71C05D9B3E42}"
       "\\InprocServer32]\n\"ThreadingModel\"=\"Both\"\n",
       "64 bit Windows\rOpenKey returned 0\rQuery Key returned 2\r"
       "Unsuccessful query:  LastError is 2"},
      {"default value not a string", " ",
       "[HKEY_LOCAL_MACHINE\\Software\\CLASSES\\CLSID\\{4B7E2A10-9D3C-4F61-A2E8-71C05D9B3E42}"
       "\\InprocServer32]\n@=dword:00000001\n",
       "32 bit Windows\rOpenKey returned 0\rQuery Key returned 13\r"
       "Unsuccessful query:  LastError is 13"},
      {"empty location", nullptr,
       "[HKEY_LOCAL_MACHINE\\Software\\CLASSES\\CLSID\\{4B7E2A10-9D3C-4F61-A2E8-71C05D9B3E42}"
       "\\InprocServer32]\n@=\"   \"\n",
       nullptr},
  };
  for (const UnregisteredCase& c : cases) {
    SCOPED_TRACE(c.name);
    Wow64Variable wow64(c.wow64);
    // Each case starts without a settings file; an empty sections string leaves it that way.
    files_.RemoveFile(kRegistryPath);
    if (*c.sections != '\0') WriteRegistry(c.sections);
    if (c.diagnostic != nullptr) {
      boxes_.Expect(MessageKind::kError,
                    std::string("An error was encountered: \r\r") + c.diagnostic);
    }

    EXPECT_TRUE(PdfComponentCheck(registry_, env_, kProgramFolder));
    const RegisteredLocation now = ReadRegisteredLocation(registry_);
    EXPECT_TRUE(now.found);
    EXPECT_EQ(now.location, kComponentPath);
  }
}

struct EntryCase {
  RegistryHive hive;
  std::string key;
  const char* value_name;
  const char* text;
};

TEST_F(PdfComponentCheckTest, RegistrationWritesTheClassEntriesUnderBothRoots) {
  // With no settings file, the check registers the component and passes.
  ASSERT_TRUE(PdfComponentCheck(registry_, env_, kProgramFolder));

  const std::string local = kLocalClassKey;
  const std::string root = kRootClassKey;
  const RegistryHive kLocal = RegistryHive::kLocalMachine;
  const RegistryHive kRoot = RegistryHive::kClassesRoot;
  // Eight keys with nine values under the local machine and five keys with six values under the
  // classes root; the type library keys exist only under the local machine.
  const EntryCase entries[] = {
      {kLocal, local, "", "PDFDocument Object"},
      {kLocal, local + "\\TypeLib", "", kTypeLibraryId},
      {kLocal, local + "\\TypeLib\\1.0", "", "PDFWRITE library"},
      {kLocal, local + "\\TypeLib\\1.0\\FLAGS", "", "0"},
      {kLocal, local + "\\TypeLib\\1.0\\0\\Win32", "", kComponentPath},
      {kLocal, local + "\\InprocServer32", "", kComponentPath},
      {kLocal, local + "\\InprocServer32", "ThreadingModel", "Both"},
      {kLocal, local + "\\ProgID", "", "PDFWRITE.PDFDocument"},
      {kLocal, local + "\\Version", "", "1.0"},
      {kRoot, root, "", "PDFDocument Object"},
      {kRoot, root + "\\TypeLib", "", kTypeLibraryId},
      {kRoot, root + "\\InprocServer32", "", kComponentPath},
      {kRoot, root + "\\InprocServer32", "ThreadingModel", "Both"},
      {kRoot, root + "\\ProgID", "", "PDFWRITE.PDFDocument"},
      {kRoot, root + "\\Version", "", "1.0"},
  };
  const RegistryDocument stored = Stored();
  for (const EntryCase& entry : entries) {
    SCOPED_TRACE(entry.key + " " + entry.value_name);
    // FindKey takes the hive and the key path without the hive's name.
    const RegistryKey* key = stored.FindKey(entry.hive, entry.key);
    ASSERT_NE(key, nullptr);
    const RegistryValue* value = key->Find(entry.value_name);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->text, entry.text);
  }

  // Registered under its short path, the component is then looked for as a file.
  boxes_.Expect(MessageKind::kError, kMissingFile);
  EXPECT_FALSE(PdfComponentCheck(registry_, env_, kProgramFolder));
}

struct FailureCase {
  const char* name;
  int refused_lock;
  int failing_write;
  const char* write_error;  // nullptr: no write error box
  int lock_attempts;
  int local_keys;
  int root_keys;
};

TEST_F(PdfComponentCheckTest, RegistrationStopsWhereItsKeysOrValuesAreRefused) {
  const std::string pending_error = WriteError(0, "pending");
  const std::string path_error = WriteError(3, kComponentPath);
  // The local machine has eight keys, so refusing lock 5 stops registration with four keys stored.
  // Lock 9 is the first classes-root key; it is skipped, all 13 locks are still tried, and four of
  // the five root keys are stored. A failed value write stops at once: write 1 leaves nothing
  // after one lock, and write 3 leaves two keys after three locks.
  const FailureCase cases[] = {
      {"first local-machine key refused", 1, 0, nullptr, 1, 0, 0},
      {"a later local-machine key refused", 5, 0, nullptr, 5, 4, 0},
      {"a classes-root key refused", 9, 0, nullptr, 13, 8, 4},
      {"first values not written", 0, 1, pending_error.c_str(), 1, 0, 0},
      {"values after the path not written", 0, 3, path_error.c_str(), 3, 2, 0},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    files_.RemoveFile(kRegistryPath);
    // A fresh WatchedEnv per case, so the counters and the chosen failure start over.
    WatchedEnv env{&files_};
    env.refused_lock = c.refused_lock;
    env.failing_write = c.failing_write;
    if (c.write_error != nullptr) boxes_.Expect(MessageKind::kInformation, c.write_error);
    // Every failure ends with the repair instructions box.
    boxes_.Expect(MessageKind::kInformation, kRegistryRepair);

    EXPECT_FALSE(PdfComponentCheck(registry_, env, kProgramFolder));
    EXPECT_EQ(env.lock_attempts, c.lock_attempts);
    EXPECT_EQ(KeysUnder(RegistryHive::kLocalMachine), c.local_keys);
    EXPECT_EQ(KeysUnder(RegistryHive::kClassesRoot), c.root_keys);
  }
}

TEST_F(PdfComponentCheckTest, UnreadableSettingsFileFailsWithoutWritingIt) {
  ASSERT_TRUE(files_.WriteFile(kRegistryPath, "not a settings file").ok());
  boxes_.Expect(MessageKind::kInformation,
                "Unable to open the registry at this time.\r\rPlease contact Norvane, Inc. for "
                "assistance.");

  EXPECT_FALSE(PdfComponentCheck(registry_, env_, kProgramFolder));
  // An unparseable file stops the check before any key is locked, and the file is left as it was.
  EXPECT_EQ(env_.lock_attempts, 0);
  EXPECT_EQ(RegistryText(), "not a settings file");
}

TEST_F(PdfComponentCheckTest, LocationIsReadUpTo511CharactersAndTrimmed) {
  // Two blanks plus 600 characters: only the first 511 are read, which are the two blanks and 509
  // x, and trimming leaves the 509.
  RegisterAt("  " + std::string(600, 'x'));
  const RegisteredLocation read = ReadRegisteredLocation(registry_);
  EXPECT_TRUE(read.found);
  EXPECT_EQ(read.location, std::string(509, 'x'));
  // A successful read still yields a diagnostic, ending with the location found.
  EXPECT_EQ(read.diagnostic,
            "32 bit Windows\rOpenKey returned 0\rQuery Key returned 0\r"
            "Successful Query\rDll location is " +
                std::string(509, 'x'));
}

}  // namespace
}  // namespace cw
