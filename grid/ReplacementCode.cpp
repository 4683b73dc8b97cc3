/*
 * Decides whether a replacement code may go into a field that is checked against a code list. The
 * field's code list mode picks one validation option. That option's value decides whether any
 * lookup happens at all. Only then is the code looked up in the data folder's code table, by key
 * 1.
 */
#include "grid/ReplacementCode.h"

#include "data/Table.h"
#include "platform/ContactTexts.h"
#include "platform/MessageBox.h"
#include "platform/TextUtil.h"

namespace cw {
namespace {

// Maps the field's mode to its validation option. kNone, or any mode not listed, yields a static
// string equal to neither "R" nor "Y", so no check is made.
const std::string& ModeOf(const SystemOptions& options, CodeListMode mode) {
  static const std::string kNotChecked;
  switch (mode) {
    case CodeListMode::kOffice:
      return options.ValOff;
    case CodeListMode::kClientType1:
      return options.ValCl1;
    case CodeListMode::kClientType2:
      return options.ValCl2;
    case CodeListMode::kNone:
      break;
  }
  // Returned by reference, so it must be static to outlive the call.
  return kNotChecked;
}

// True when found; absent when the code list cannot be read.
std::optional<bool> CodeIsListed(RecordManagerBinding& manager, const std::string& data_folder,
                                 char kind, const std::string& code) {
  try {
    Table codes(manager);
    codes.SetTableName(data_folder + "/ytable.lf;RES:SIMPLECD");
    codes.SetKeyNumber(1);
    codes.Open();
    // The key is the field's kind letter, a blank and the code exactly as given, untrimmed: kind
    // 'L' with code "AB" looks up {"L", " ", "AB"}.
    const bool found = codes.FindKey({std::string(1, kind), " ", code});
    codes.Close();
    return found;
  } catch (const DataError&) {
    return std::nullopt;
  }
}

}  // namespace

bool ReplacementCodeIsValid(RecordManagerBinding& manager, const std::string& data_folder,
                            const SystemOptions& options, const ReplaceField& field,
                            const std::string& replace) {
  if (field.code_kind == 0) return true;
  const std::string& mode = ModeOf(options, field.code_list_mode);
  // "R" checks every replacement, a blank one included. "Y" lets a blank replacement through: with
  // mode "Y", a replacement of "  " returns true without any lookup.
  const bool checked = mode == "R" || (mode == "Y" && !TrimAscii(replace).empty());
  if (!checked) return true;
  const std::string name = ReplaceFieldName(field);
  std::optional<bool> listed = CodeIsListed(manager, data_folder, field.code_kind, replace);
  if (!listed) {
    ShowError(
        "Casewright was unable to determine whether the replacement text you\rhave "
        "specified meets the requirements for " +
        name + "." + kContactTrailer);
  }
  // When the list could not be read, `listed` is empty and value_or(false) gives false. The user
  // then sees the not-valid message as well as the first one.
  if (listed.value_or(false)) return true;
  ShowError("The replacement text you have specified is not valid for\rthe field " + name + ".");
  return false;
}

}  // namespace cw
