#pragma once

#include <set>
#include <string>

#include "platform/Registry.h"

namespace cw {

// The suite's per-machine settings as this program reads and writes them: the
// Host options, the Remote printer choices and the data aliases, all string
// values of keys under HKEY_LOCAL_MACHINE. No routine here ever creates a key: a
// missing key is a failure, reported to the user in an information box, and the
// caller gets an empty text or false.
//
// A settings file that cannot be read or is damaged is reported once, naming
// the file and the line, followed by each routine's own message once; until the
// file is read again without fault, further failures for the same fault are
// silent. A program reads dozens of values while it starts and would otherwise
// show a box for each.
//
// Thread safety: user-interface thread only (failures show message boxes).
class SettingsStore {
 public:
  // REQUIRES: `registry` outlives the store.
  explicit SettingsStore(Registry& registry) : registry_(registry) {}

  // The store over the machine's settings file.
  static SettingsStore& Machine();

  // The mapping reader. With `alias` set, names beginning "REMOTE" read the
  // remote master alias's PhysicalName, names beginning "CMDATA" the case-manager
  // alias's PhysicalName, and others the value of that name of the main data
  // alias CWWIN. With `alias` clear, names beginning "REMOTE", "BPRINTER",
  // "APRINTER" and "PRINTEROPTS" read the Remote printer values and others the
  // Host value of that name. Prefixes compare exactly, case included. A missing
  // value reads as empty without a message.
  std::string ReadValue(const std::string& logical_name, bool alias) const;

  // The Host-only reader: the Host value `name`, no mapping.
  std::string ReadHostValue(const std::string& name) const;

  // The writer. "REMOTEPhysicalName" writes the main alias's PhysicalName (and
  // marks the alias "REMOTE Mode"); a name with "PRINTER" from its second
  // character writes a Remote printer value chosen by its first letter; any other
  // name writes the Host value of that name. True when the value was written.
  bool WriteValue(const std::string& logical_name, const std::string& text);

  // WriteValue of a Host value, adding the caller's own message when it fails:
  // "Unable to store <name> value at this time." and the contact trailer.
  bool StoreHostValue(const std::string& name, const std::string& text);

  // The settings file the values live in, for the keys outside the suite's own.
  Registry& registry() const { return registry_; }

 private:
  // Shows the fault of an unavailable settings file and then `message`, each
  // only when not yet shown for this fault.
  void ReportUnavailable(const Status& fault, const std::string& message) const;
  // The file was read: a later fault is news again.
  void ForgetFault() const;

  Registry& registry_;
  mutable std::string reported_fault_;  // empty: none reported
  mutable std::set<std::string> reported_messages_;
};

}  // namespace cw
