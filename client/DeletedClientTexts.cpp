/*
 * Builds the fixed-column texts used around deleted clients: the lines of both deleted-client
 * lists, the undelete question, the message shown when matters are left behind, and the audit
 * lines. Undelete lines pad values the caller passes in. Permanent-delete lines cut raw record
 * bytes at fixed offsets. CodeOfListLine reads the code back from either list, because both lists
 * start with the 7-character code.
 */
#include "client/DeletedClientTexts.h"

#include "platform/TextUtil.h"
#include "records/FieldCodecs.h"

namespace cw {
namespace {

// Where the list fields lie in a record read through the record-file layer.
struct RawField {
  std::size_t offset;
  std::size_t length;
};
// These are offsets into a raw deleted-clients record, which starts with the auto-increment field.
// The code occupies bytes 4 to 10.
constexpr RawField kCode{4, 7};
constexpr RawField kFirstName{17, 30};
constexpr RawField kLastName{47, 40};
constexpr RawField kCity{267, 30};
constexpr std::size_t kCodeLength = 7;

// `text` followed by blanks up to `width`; never cut.
std::string LeftAligned(std::string_view text, std::size_t width) {
  std::string line(text);
  if (line.size() < width) line.append(width - line.size(), ' ');
  return line;
}

std::string RawText(std::string_view record, RawField field) {
  // A record ending at or before a field's start gives all blanks. A record ending inside the
  // field gives its remaining bytes padded to the field's length.
  if (record.size() <= field.offset) return std::string(field.length, ' ');
  return PadText(record.substr(field.offset, field.length), field.length);
}

}  // namespace

std::string UndeleteListLine(std::string_view code, std::string_view last_name,
                             std::string_view first_name, std::string_view city) {
  // Example: code "ABC" becomes "ABC" and 5 blanks. A longer value pushes every later column
  // right.
  return LeftAligned(code, 8) + LeftAligned(last_name, 41) + LeftAligned(first_name, 32) +
         LeftAligned(city, 30);
}

std::string PermanentDeleteListLine(std::string_view record) {
  // When all fields are present the line is 7+1+40+1+30+1+30 = 110 characters, and the code fills
  // the first 7.
  return RawText(record, kCode) + " " + RawText(record, kLastName) + " " +
         RawText(record, kFirstName) + " " + RawText(record, kCity);
}

std::string CodeOfListLine(std::string_view line) {
  // A line shorter than 7 characters is padded, and substr from position 0 never throws.
  return PadText(line.substr(0, kCodeLength), kCodeLength);
}

std::string UndeleteQuestion(int count) {
  // Example: count 3 gives "3 clients were selected." followed by "Casewright is about to undelete
  // them.  Proceed?".
  const bool one = count == 1;
  return std::to_string(count) + (one ? " client was selected." : " clients were selected.") +
         "\r\rCasewright is about to undelete " + (one ? "it" : "them") + ".  Proceed?";
}

std::string MattersLeftMessage(int deleted, int count, std::string_view code) {
  const std::string head =
      deleted == 0
          ? "Unable to delete any matters associated with client " + std::string(code) + "."
          : "Only " + std::to_string(deleted) + " of " + std::to_string(count) +
                " matters associated with client " + std::string(code) + " have been deleted.";
  return head + "\r\rOperation failed. Client has not been permanently deleted.";
}

std::string ClientMoveAuditText(ClientMove move, std::string_view code, std::string_view first_name,
                                std::string_view last_name) {
  return "Client Code: " + std::string(TrimAscii(code)) +
         "  Client Name: " + std::string(TrimAscii(first_name)) + " " +
         std::string(TrimAscii(last_name)) +
         (move == ClientMove::kDeleted ? "    has been deleted." : "    has been undeleted.");
}

void AppendClientMoveAudit(ClientMove move, std::string_view code, std::string_view first_name,
                           std::string_view last_name, std::vector<std::string>& list) {
  // Two empty lines go before each audit text, to set it apart in the list.
  list.emplace_back();
  list.emplace_back();
  list.push_back(ClientMoveAuditText(move, code, first_name, last_name));
}

}  // namespace cw
