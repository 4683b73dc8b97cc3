#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cw {

// The texts of deleting, undeleting and permanently deleting clients: the lines
// of the two lists of deleted clients, the undelete question and the audit lines.

// A line of the undelete list: the code in 8 characters, the last name in 41,
// the first name in 32 and the city in 30 (values as read, without trailing
// blanks; longer ones are not cut).
std::string UndeleteListLine(std::string_view code, std::string_view last_name,
                             std::string_view first_name, std::string_view city);

// A line of the permanent-delete list from a deleted-clients record as the
// record-file layer reads it (the auto-increment field first): the raw code,
// last name, first name and city, one space between them. A record too short
// for a field gives that field blank.
std::string PermanentDeleteListLine(std::string_view record);

// The client code a line of either list starts with: its first 7 characters,
// padded to 7.
std::string CodeOfListLine(std::string_view line);

// The question before undeleting `count` (at least 1) clients.
std::string UndeleteQuestion(int count);

// Why a client was not permanently deleted when only `deleted` of its `count`
// deleted matters could be removed (0 <= deleted < count).
std::string MattersLeftMessage(int deleted, int count, std::string_view code);

// "Client Code: ... has been deleted." (or "undeleted."), the values trimmed.
enum class ClientMove { kDeleted, kUndeleted };
std::string ClientMoveAuditText(ClientMove move, std::string_view code, std::string_view first_name,
                                std::string_view last_name);
// Appends two empty lines and the audit text to the client audit list.
void AppendClientMoveAudit(ClientMove move, std::string_view code, std::string_view first_name,
                           std::string_view last_name, std::vector<std::string>& list);

}  // namespace cw
