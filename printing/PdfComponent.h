#pragma once

#include <memory>
#include <string>

#include "platform/Env.h"
#include "platform/Registry.h"
#include "reports/PrintDevice.h"

namespace cw {

// PDF output comes from a component of ours, the shared library "PDFWRITE.DLL"
// in the program folder, which writes a printed report into a PDF file. Before a
// report may go to PDF the component must be registered in the machine settings
// (its class entries under the local machine's classes and the classes root) and
// its file must be in the program folder; the program registers it itself on
// first use.
//
// Paths in this program are joined with "/" (platform/Env.h); the registered
// component path keeps the separators of the program folder.
//
// Thread safety: user-interface thread only (failures show message boxes).

// The component's file name as it ships.
inline constexpr char kPdfComponentFileName[] = "PDFWRITE.DLL";
// The component's class identifier, under which its registration is kept.
inline constexpr char kPdfComponentClassId[] = "{4B7E2A10-9D3C-4F61-A2E8-71C05D9B3E42}";

// The component path registered for the program folder `program_folder`: the
// folder in short form, its separator, and "PDFWRITE.DLL". The short form is made
// component by component (components are the texts between separators, "/" or
// "\", each separator kept as it was): a component longer than 8 characters or
// holding a blank or a dot loses its blanks, is split at its first dot into name
// and extension (the extension keeps its dot), and becomes the first 6
// characters of the name + "~1" + the extension; other components stay. A
// folder without any separator is taken whole. The file name follows a "\" when
// the folder's last separator is one ("C:\Program Files\CW" gives
// "C:\Progra~1\CW\PDFWRITE.DLL"), a "/" otherwise ("/opt/Program Files/cw"
// gives "/opt/Progra~1/cw/PDFWRITE.DLL").
std::string ComponentPath(const std::string& program_folder);

// What reading the registered location found.
struct RegisteredLocation {
  bool registry_usable = false;  // false: the settings file cannot be read at all
  bool found = false;            // the key and its default value were read
  // No key at all: the component was never registered on this machine.
  bool never_registered = false;
  std::string location;  // the default value, at most 511 characters, trimmed
  // How the reading went, for the error box: the platform line, then the result
  // codes of opening the key and of reading its default value (0 success, 2 not
  // found, 13 not a string), as "OpenKey returned 2" and so on.
  std::string diagnostic;
};

// Reads the default value of the key
// "Software\CLASSES\CLSID\{class identifier}\InprocServer32" of the local
// machine. The platform line says "64 bit Windows" when the environment variable
// PROCESSOR_ARCHITEW6432 holds a non-blank value, else "32 bit Windows", as the
// suite's other programs read it.
RegisteredLocation ReadRegisteredLocation(const Registry& registry);

// Registers the component for `program_folder`: nine steps under the local
// machine (a step only when every earlier one succeeded), then, when those all
// succeeded, five under the classes root (each tried even when an earlier one of
// them failed). A step that cannot open or create its key fails the
// registration; a step whose values cannot be written is reported in an
// information box naming the number of completed steps, stops the steps and
// fails the registration too, so that a half-written registration is never taken
// for a working one.
//
// Each step is its own edit of the settings file, as each key is opened and
// written on its own: the steps done before a failure stay written.
bool RegisterPdfComponent(Registry& registry, const std::string& program_folder);

// The check made before a report is printed to PDF; true when it passes.
//  - A registered location that begins with the program folder in upper case
//    passes at once.
//  - A registered location elsewhere passes when the component file is in the
//    program folder (found in any letter case; the process's current folder is
//    left as it is), and is reported as missing otherwise.
//  - When no location is registered (reading it failed, shown in an error box
//    with its diagnostic, or it is empty) the component is registered, and the
//    check passes when that succeeds; a failed registration is reported with the
//    way to repair the registry's permissions.
//  - A settings file that cannot be read at all is reported and fails the check.
// The registration writes the settings file `registry` reads, through `env`.
bool PdfComponentCheck(const Registry& registry, Env& env, const std::string& program_folder);

// A print device that writes every job into the PDF file `pdf_file`, made by the
// component in `program_folder` (its file found there in any letter case). The
// component stays loaded while the device lives.
// Null, with a readable reason in `error`, when the component cannot be loaded or
// is not ours.
// REQUIRES: a QGuiApplication exists.
std::unique_ptr<PrintDevice> LoadPdfDevice(const std::string& program_folder,
                                           const std::string& pdf_file, std::string* error);

}  // namespace cw
