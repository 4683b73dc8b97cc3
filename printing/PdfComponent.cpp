/*
 * Registers the PDF component's class entries in the registry and checks them before PDF printing.
 * PdfComponentCheck reads the registered location through ReadRegisteredLocation. It accepts that
 * location when it lies under the program folder or when the component file is present there.
 * Otherwise it calls RegisterPdfComponent on a writable Registry over the same file. Registration
 * walks the fixed kRegistrationSteps table, committing each step as its own edit. The path step
 * fills component_path_, which later steps with a null text write. ComponentPath builds that path,
 * shortening each folder component with ShortComponent.
 */
#include "printing/PdfComponent.h"

#include <algorithm>
#include <cstdlib>

#include "platform/ContactTexts.h"
#include "platform/FileNames.h"
#include "platform/MessageBox.h"
#include "platform/TextUtil.h"
#include "records/FileDates.h"

namespace cw {
namespace {

constexpr char kTypeLibraryId[] = "{9F1A6C33-2B84-4D0E-B7C1-E5308A6D2F17}";
constexpr size_t kLocationLimit = 511;

// The result codes the diagnostic names, as the suite's other programs report them.
constexpr int kSucceeded = 0;
constexpr int kNotFound = 2;
constexpr int kNotAString = 13;

// The local machine keeps classes under Software\CLASSES, while the classes root holds CLSID
// directly; the component's class id follows either one.
std::string ClassKey(RegistryHive hive) {
  const char* above =
      hive == RegistryHive::kClassesRoot ? "\\CLSID\\" : "\\Software\\CLASSES\\CLSID\\";
  return above + std::string(kPdfComponentClassId);
}

// One registration step: a key below the class's key and what it gets.
struct RegistrationStep {
  RegistryHive hive;
  const char* subkey;    // nullptr: the step computes the component path instead
  const char* text;      // the default value; nullptr: the component path
  bool threading_model;  // also ThreadingModel = "Both"
};

constexpr RegistryHive kLocal = RegistryHive::kLocalMachine;
constexpr RegistryHive kRoot = RegistryHive::kClassesRoot;
// Order matters: the nullptr step follows the first two local-machine steps, so component_path_ is
// computed before the Win32 and InprocServer32 steps write it. The nine local-machine steps come
// before the five classes-root steps, which Run reaches only when every local step succeeded.
constexpr RegistrationStep kRegistrationSteps[] = {
    {kLocal, "", "PDFDocument Object", false},
    {kLocal, "\\TypeLib", kTypeLibraryId, false},
    {kLocal, nullptr, nullptr, false},
    {kLocal, "\\TypeLib\\1.0", "PDFWRITE library", false},
    {kLocal, "\\TypeLib\\1.0\\FLAGS", "0", false},
    {kLocal, "\\TypeLib\\1.0\\0\\Win32", nullptr, false},
    {kLocal, "\\InprocServer32", nullptr, true},
    {kLocal, "\\ProgID", "PDFWRITE.PDFDocument", false},
    {kLocal, "\\Version", "1.0", false},
    {kRoot, "", "PDFDocument Object", false},
    {kRoot, "\\TypeLib", kTypeLibraryId, false},
    {kRoot, "\\InprocServer32", nullptr, true},
    {kRoot, "\\ProgID", "PDFWRITE.PDFDocument", false},
    {kRoot, "\\Version", "1.0", false},
};

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

// Components of at most 8 characters with no blank or dot stay as they are. Otherwise blanks go
// and the first dot splits off the extension: "Program Files" gives "Progra~1", and "Long.Name.x"
// gives "Long~1.Name.x". With no dot, std::min against npos takes 6 characters. An empty component
// stays empty.
std::string ShortComponent(std::string_view component) {
  if (component.size() <= 8 && component.find_first_of(" .") == std::string_view::npos) {
    return std::string(component);
  }
  std::string squeezed;
  for (char c : component) {
    if (c != ' ') squeezed += c;
  }
  const size_t dot = squeezed.find('.');
  const std::string extension = dot == std::string::npos ? "" : squeezed.substr(dot);
  return squeezed.substr(0, std::min<size_t>(dot, 6)) + "~1" + extension;
}

std::string PlatformLine() {
  const char* wow64 = std::getenv("PROCESSOR_ARCHITEW6432");
  const bool is_64_bit = wow64 != nullptr && !TrimAscii(wow64).empty();
  return is_64_bit ? "64 bit Windows" : "32 bit Windows";
}

// kKeyRefused means the edit could not begin; kWriteFailed means the commit failed and the user
// has already been shown why.
enum class StepOutcome { kDone, kKeyRefused, kWriteFailed };

// Runs the steps in order, counting the completed ones for the report of a
// write error.
class Registration {
 public:
  Registration(Registry& registry, const std::string& program_folder)
      : registry_(registry), program_folder_(program_folder) {}

  bool Run() {
    bool every_key_opened = true;
    for (const RegistrationStep& step : kRegistrationSteps) {
      // The path step writes nothing but still counts as completed, so the error code shown later
      // includes it.
      if (step.subkey == nullptr) {
        component_path_ = ComponentPath(program_folder_);
        ++completed_;
        continue;
      }
      switch (RunStep(step)) {
        case StepOutcome::kDone:
          ++completed_;
          break;
        case StepOutcome::kWriteFailed:
          return false;
        case StepOutcome::kKeyRefused:
          // The classes root is written only over a complete local-machine block.
          if (step.hive == RegistryHive::kLocalMachine) return false;
          // A refused classes-root step is skipped and the remaining steps still run, but Run
          // returns false at the end.
          every_key_opened = false;
          break;
      }
    }
    return every_key_opened;
  }

 private:
  StepOutcome RunStep(const RegistrationStep& step) {
    std::unique_ptr<Registry::Edit> edit;
    // A refused BeginEdit is treated as a key that cannot be opened or created.
    if (!registry_.BeginEdit(&edit).ok()) return StepOutcome::kKeyRefused;
    RegistryKey& key =
        edit->document().FindOrCreateKey(step.hive, ClassKey(step.hive) + step.subkey);
    key.SetString("", step.text != nullptr ? step.text : component_path_);
    if (step.threading_model) key.SetString("ThreadingModel", "Both");
    const Status written = edit->Commit();
    if (written.ok()) return StepOutcome::kDone;
    // completed_ counts the steps finished before this one, path step included: a failure at the
    // Win32 step, the sixth, shows 5.
    ShowInformation("Unable to set the PDF Creation Values at this time.\r\r(Error code = " +
                    std::to_string(completed_) + ")" + "\r\r" + "Program path is " +
                    program_folder_ + "/" + "." + "\r\r" + "Dos path value is " + component_path_ +
                    "\r\r" + written.message() + kContactTrailer);
    return StepOutcome::kWriteFailed;
  }

  Registry& registry_;
  // Holds a reference to the caller's string, so a Registration must not outlive program_folder.
  const std::string& program_folder_;
  int completed_ = 0;
  // This placeholder appears in the error message if a write fails before the path step has run.
  std::string component_path_ = "pending";
};

}  // namespace

std::string ComponentPath(const std::string& program_folder) {
  // A folder with no separator is joined with "/" and is not shortened.
  const size_t last_separator = program_folder.find_last_of("/\\");
  if (last_separator == std::string::npos) {
    return program_folder + "/" + kPdfComponentFileName;
  }
  std::string path;
  size_t start = 0;
  // at runs one past the end so that the last component is shortened too; each separator is copied
  // as found.
  for (size_t at = 0; at <= program_folder.size(); ++at) {
    if (at < program_folder.size() && !IsSeparator(program_folder[at])) continue;
    path += ShortComponent(std::string_view(program_folder).substr(start, at - start));
    if (at < program_folder.size()) path += program_folder[at];
    start = at + 1;
  }
  // A folder ending in a separator has already copied it; otherwise the last separator is
  // repeated: "C:\Program Files\CW" gives "C:\Progra~1\CW\PDFWRITE.DLL".
  if (last_separator + 1 < program_folder.size()) path += program_folder[last_separator];
  return path + kPdfComponentFileName;
}

RegisteredLocation ReadRegisteredLocation(const Registry& registry) {
  RegisteredLocation result;
  RegistryDocument document;
  // An unreadable settings file leaves registry_usable false and every other field empty.
  if (!registry.Load(&document).ok()) return result;
  result.registry_usable = true;

  std::string& diagnostic = result.diagnostic;
  diagnostic = PlatformLine();
  const RegistryKey* key = document.FindKey(
      RegistryHive::kLocalMachine, ClassKey(RegistryHive::kLocalMachine) + "\\InprocServer32");
  // The codes imitate the system's results: 0 when the key exists, 2 when it does not.
  const int opened = key != nullptr ? kSucceeded : kNotFound;
  diagnostic += "\rOpenKey returned " + std::to_string(opened);
  if (key == nullptr) {
    diagnostic += "\rUnsuccessful OpenKey:  LastError is " + std::to_string(opened);
    // Only an absent key sets never_registered; a key without a usable default value leaves it
    // false, so PdfComponentCheck shows the diagnostic.
    result.never_registered = true;
    return result;
  }
  const RegistryValue* value = key->Find("");
  // A missing default value gives 2, and a non-string value gives 13.
  const int queried = value == nullptr ? kNotFound : !value->is_string ? kNotAString : kSucceeded;
  diagnostic += "\rQuery Key returned " + std::to_string(queried);
  if (queried != kSucceeded) {
    diagnostic += "\rUnsuccessful query:  LastError is " + std::to_string(queried);
    return result;
  }
  result.found = true;
  // The value is cut to 511 characters before blanks are trimmed.
  result.location = std::string(TrimAscii(std::string_view(value->text).substr(0, kLocationLimit)));
  diagnostic += "\rSuccessful Query\rDll location is " + result.location;
  return result;
}

bool RegisterPdfComponent(Registry& registry, const std::string& program_folder) {
  return Registration(registry, program_folder).Run();
}

bool PdfComponentCheck(const Registry& registry, Env& env, const std::string& program_folder) {
  const RegisteredLocation registered = ReadRegisteredLocation(registry);
  if (!registered.registry_usable) {
    ShowInformation(std::string("Unable to open the registry at this time.") + kContactTrailer);
    return false;
  }
  if (registered.found && !registered.location.empty()) {
    // The stored location is compared with the folder in upper case, so a location in other letter
    // case fails here but may pass the file check below.
    if (registered.location.starts_with(ToUpperAscii(program_folder))) return true;
    if (env.FileExists(ResolveFileName(env, program_folder, kPdfComponentFileName))) return true;
    ShowError("It appears that the file PDFWRITE.DLL is not in the Casewright program folder (" +
              program_folder + ").  You will need to copy this file to the " +
              "correct location before you can print a report in PDF format.");
    return false;
  }
  // A machine that never registered the component registers it quietly on its
  // first PDF: only a damaged entry is an error worth telling.
  if (!registered.found && !registered.never_registered) {
    ShowError("An error was encountered: \r\r" + registered.diagnostic);
  }

  // The check reads through a const Registry; a writable Registry over the same path, working
  // through env, does the registration.
  Registry writable(&env, registry.path());
  if (RegisterPdfComponent(writable, program_folder)) return true;
  ShowInformation(
      std::string("Casewright is unable to gain access to a portion of the Windows Registry that "
                  "appears to require permissions or user rights that are currently not in place.  "
                  "\r\rTo resolve this problem, find the program 'CWREGFIX' in your Casewright "
                  "program folder, RIGHT-CLICK on it and select 'RUN AS ADMINISTRATOR'.  Select "
                  "'Yes' on the next window that appears and then click on 'Write PDFWRITE values "
                  "to registry'.\r\rYou will not be able to use Casewright's PDF creation feature "
                  "until this is accomplished.") +
      AssistanceTrailer);
  return false;
}

}  // namespace cw
