/*
 * Starts the delinquent account tracking program for one client, but only after a series of
 * checks. The user must hold report right 10, the program file must exist, and the notes file must
 * exist, being cloned from NOTE.CLO when missing. The notes file is then opened as file 99 on the
 * shared record-file layer. Every note is scanned, empty ones are deleted, and the client's first
 * entry is looked up. For a matter's note, the matter's description is read from file 98. Every
 * exit after the scan begins closes the notes file.
 */
#include "client/DelinquentTracking.h"

#include <algorithm>
#include <set>

#include "app/SecurityRights.h"
#include "app/StartupValues.h"
#include "app/qt/CommandFileLauncher.h"
#include "platform/ContactTexts.h"
#include "platform/FileNames.h"
#include "platform/MessageBox.h"
#include "platform/TextUtil.h"
#include "records/FieldCodecs.h"
#include "records/RecordFileLayer.h"
#include "records/SilentAbort.h"

namespace cw {
namespace {

// These numbers name the notes file and the matters file in every call to the layer.
constexpr int kNotesFile = 99;
constexpr int kMattersFile = 98;
constexpr size_t kKindAt = 18;  // character 19
constexpr size_t kTextAt = 19;  // characters 20 to 96
constexpr size_t kTextLength = 77;
constexpr size_t kEntryAt = 4;  // characters 5 to 18: client code and matter code
constexpr size_t kEntryLength = 14;

bool IsBlank(std::string_view text) {
  return TrimAscii(text).empty();
}

// The client and matter codes of every note with a text, in order; notes without
// a kind or without a text are deleted as they are met.
std::vector<std::string> NoteEntries(RecordFileLayer& layer) {
  // A set both removes duplicates and sorts. Several notes on the same client and matter therefore
  // give one entry, in code and matter order.
  std::set<std::string> entries;
  std::string record(layer.RecordLength(kNotesFile), ' ');
  bool end = false;
  layer.ReadFirst(kNotesFile, record, &end);
  while (!end) {
    // The record is sized by RecordLength, and the fixed offsets up to character 96 assume records
    // at least that long.
    const char kind = record[kKindAt];
    const bool blank_text = IsBlank(std::string_view(record).substr(kTextAt, kTextLength));
    if (kind == '0' && !blank_text) {
      entries.insert(record.substr(kEntryAt, kEntryLength));
    } else if (kind == ' ' || (kind == '0' && blank_text)) {
      layer.DeleteRecord(kNotesFile);
    }
    layer.ReadNext(kNotesFile, record, &end);
  }
  return {entries.begin(), entries.end()};
}

// Characters 19 to 38 of the matter, trimmed; empty when it cannot be read.
std::string MatterDescription(RecordFileLayer& layer, const StartupValues& values,
                              const std::string& code, const std::string& matter) {
  std::string key = PadText(code, 7);
  // The key is the code padded to 7, then the matter right-aligned in 7 and cut to 7. Example:
  // code "AB" and matter "12" give "AB", 10 blanks, then "12", 14 characters in all.
  key += std::string(7 - std::min<size_t>(7, matter.size()), ' ') + matter.substr(0, 7);
  std::string description;
  try {
    layer.OpenRecordFile(kMattersFile, JoinPath(values.data_folder, "ycase.lf"));
    if (!layer.IsFileOpen(kMattersFile)) return "";
    layer.SetIndex(kMattersFile, 1);
    std::string record(layer.RecordLength(kMattersFile), ' ');
    if (layer.ReadEqual(kMattersFile, key, record)) {
      // substr(18, 20) takes characters 19 to 38.
      description = std::string(TrimAscii(std::string_view(record).substr(18, 20)));
    }
  } catch (const SilentAbort&) {
    // A SilentAbort from opening, setting the index or reading leaves the description empty, so no
    // description argument is passed.
    description.clear();
  }
  try {
    // The close is tried even after a failed read, so file 98 is not left open.
    layer.CloseRecordFile(kMattersFile);
  } catch (const SilentAbort&) {
    // The description is read; a failed close leaves nothing to tell.
  }
  return description;
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

}  // namespace

void OpenDelinquentTracking(RecordFileLayer& layer, Env& env, RecordFileService& record_files,
                            const StartupValues& values, const std::string& code,
                            const std::string& name, const ProgramStarter& start) {
  // The rights check comes first, so a user without report right 10 gets no other message.
  if (!values.rights.ReportAllows(10)) {
    ShowInformation(kNoAccessMessage);
    return;
  }
  const std::string program = ResolveFileName(env, values.program_folder, "overdue.Exe");
  const std::string bare_program = ResolveFileName(env, values.program_folder, "overdue");
  // The name "overdue.Exe" is preferred. When it is missing, the bare name is checked, and if that
  // is missing too the next check refuses.
  const std::string tracking = env.FileExists(program) ? program : bare_program;
  if (!env.FileExists(tracking)) {
    ShowError(
        "The program 'overdue.Exe' is missing from your Casewright program folder. This file is "
        "necessary to access Delinquent Account Tracking.\r\rPlease download this program from "
        "the Casewright website and try this operation again.");
    return;
  }
  const std::string notes = JoinPath(values.data_folder, "NOTE.LF");
  // Any status other than ok counts as a missing file.
  if (!record_files.Exists(notes).ok()) {
    const std::string clone = JoinPath(values.data_folder, "NOTE.CLO");
    if (!record_files.Exists(clone).ok()) {
      ShowError(std::string("The file NOTE.CLO is missing from your Casewright data folder.") +
                kContactSentence);
      return;
    }
    if (!CloneInPlace(record_files.CopyEmptyClone(clone, notes))) {
      ShowError(std::string("Unable to create NOTE.LF.") + kContactSentence);
      return;
    }
  }
  std::vector<std::string> entries;
  try {
    if (!layer.IsFileOpen(kNotesFile)) {
      layer.OpenRecordFile(kNotesFile, notes);
      // Opening can return without throwing and still leave the file unloaded. Throwing here sends
      // that case to the same message.
      if (!layer.IsFileOpen(kNotesFile)) throw SilentAbort("not loaded");
      layer.SetIndex(kNotesFile, 1);
    }
  } catch (const SilentAbort&) {
    ShowError(std::string("Unable to open or access NOTES.LF.") + kContactSentence);
    return;
  }
  auto close_notes = [&] {
    try {
      layer.CloseRecordFile(kNotesFile);
    } catch (const SilentAbort&) {
      // Nothing more is read from it.
    }
  };
  try {
    entries = NoteEntries(layer);
  } catch (const SilentAbort& error) {
    close_notes();
    ShowError(error.text());
    return;
  }
  if (entries.empty()) {
    close_notes();
    ShowError("Casewright cannot find any deliquent notes for this client.");
    return;
  }
  // The code is trimmed and padded to 7 so it matches the first 7 characters of each entry.
  const std::string client = PadText(std::string(TrimAscii(code)), 7);
  // Entries are sorted, so among the client's entries, one whose matter part is all blanks sorts
  // before any matter containing printable characters, and is the one picked when present.
  auto entry = std::find_if(entries.begin(), entries.end(),
                            [&](const std::string& e) { return e.compare(0, 7, client) == 0; });
  if (entry == entries.end()) {
    close_notes();
    ShowInformation(
        "Casewright was unable to locate a delinquent note for this client or one of its "
        "matters.");
    return;
  }
  std::vector<std::string> arguments = {"x", std::string(TrimAscii(code)),
                                        std::string(TrimAscii(name))};
  // Characters 8 to 14 of the entry hold the matter. When they are blank, the note is the client's
  // own.
  const std::string matter(TrimAscii(std::string_view(*entry).substr(7, 7)));
  if (!matter.empty()) {
    arguments.push_back(matter);
    const std::string description =
        MatterDescription(layer, values, std::string(TrimAscii(code)), matter);
    if (!description.empty()) arguments.push_back(description);
  }
  if (!start(tracking, arguments)) {
    std::string command_line = tracking;
    for (size_t i = 0; i < arguments.size(); ++i) {
      // The first two arguments go unquoted; the name, matter and description are quoted. Example:
      // tracking, then x ABC "Ann Lee" "12".
      command_line += " " + (i >= 2 ? Quoted(arguments[i]) : arguments[i]);
    }
    LaunchThroughCommandFile(env, values.data_folder, values.workstation_id, command_line,
                             "You may not access the delinquent account tracking program at this "
                             "time.");
  }
  // The notes file is closed after either way of launching.
  close_notes();
}

}  // namespace cw
