/*
 * Checks the fixed-width texts of the deleted-clients screens: the list lines for undelete and for
 * permanent delete, and the client code read back from a list line. It also checks the undelete
 * question, the matters-left message and the audit lines appended for each move.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/DeletedClientTexts.h"

namespace cw {
namespace {

TEST(DeletedClientTextsTest, UndeleteLinesAreColumnsOfFixedWidth) {
  // Columns are code 8, last name 41, first name 32 and city 30, 111 in all, so the last name
  // starts at 8, the first name at 49 and the city at 81.
  const std::string line = UndeleteListLine("AB12", "Smith", "Ann", "Dover");
  EXPECT_EQ(111u, line.size());
  EXPECT_EQ("AB12    ", line.substr(0, 8));
  EXPECT_EQ("Smith", line.substr(8, 5));
  EXPECT_EQ("Ann", line.substr(49, 3));
  EXPECT_EQ("Dover", line.substr(81, 5));
  // A value longer than its column pushes the rest on rather than being cut.
  EXPECT_EQ("ABCDEFGHI ", UndeleteListLine("ABCDEFGHI", "", "", "").substr(0, 10));
}

TEST(DeletedClientTextsTest, PermanentDeleteLinesShowTheRawFields) {
  // A raw record: four leading bytes, code at 4-10, six blanks, first name at 17-46, last name at
  // 47-86, 180 blanks, city at 267-296, padded to 393 bytes.
  std::string record(4, '\0');
  record += "AB12   ";                             // code, 4-10
  record += std::string(6, ' ');                   // first six letters of the last name
  record += std::string("Ann").append(27, ' ');    // first name, 17-46
  record += std::string("Smith").append(35, ' ');  // last name, 47-86
  record += std::string(180, ' ');
  record += std::string("Dover").append(25, ' ');  // city, 267-296
  record.resize(393, ' ');
  // The fields appear in the order code 7, last name 40, first name 30, city 30, separated by
  // single blanks.
  EXPECT_EQ("AB12    Smith" + std::string(35, ' ') + " Ann" + std::string(27, ' ') + " Dover" +
                std::string(25, ' '),
            PermanentDeleteListLine(record));
  // A record of only its four leading bytes gives an all-blank line of 7 + 1 + 40 + 1 + 30 + 1 +
  // 30 = 110 characters.
  EXPECT_EQ(std::string(7 + 1 + 40 + 1 + 30 + 1 + 30, ' '),
            PermanentDeleteListLine(std::string(4, '\0')));
}

TEST(DeletedClientTextsTest, TheCodeIsTheFirstSevenCharactersPadded) {
  // The code is cut or blank-padded to exactly 7 characters.
  EXPECT_EQ("AB12   ", CodeOfListLine("AB12    Smith"));
  EXPECT_EQ("ABCDEFG", CodeOfListLine("ABCDEFGH"));
  EXPECT_EQ("AB     ", CodeOfListLine("AB"));
}

TEST(DeletedClientTextsTest, QuestionsAndMessagesNameTheirNumbers) {
  // The wording turns singular or plural with the count.
  EXPECT_EQ("1 client was selected.\r\rCasewright is about to undelete it.  Proceed?",
            UndeleteQuestion(1));
  EXPECT_EQ("3 clients were selected.\r\rCasewright is about to undelete them.  Proceed?",
            UndeleteQuestion(3));
  // With some matters deleted the message names both counts, and with none it uses its own
  // wording. The code is inserted as given, so its trailing blanks show.
  EXPECT_EQ(
      "Only 2 of 3 matters associated with client AB12    have been deleted.\r\rOperation "
      "failed. Client has not been permanently deleted.",
      MattersLeftMessage(2, 3, "AB12   "));
  EXPECT_EQ(
      "Unable to delete any matters associated with client AB12   .\r\rOperation failed. Client "
      "has not been permanently deleted.",
      MattersLeftMessage(0, 3, "AB12   "));
}

TEST(DeletedClientTextsTest, AuditLinesFollowTwoEmptyLines) {
  std::vector<std::string> list = {"before"};
  // Each move appends two empty lines and then one audit line. The code and names appear trimmed,
  // so an empty first name leaves a double blank before Jones.
  AppendClientMoveAudit(ClientMove::kDeleted, "AB12   ", " Ann ", "Smith  ", list);
  AppendClientMoveAudit(ClientMove::kUndeleted, "C1", "", "Jones", list);
  EXPECT_EQ((std::vector<std::string>{
                "before", "", "", "Client Code: AB12  Client Name: Ann Smith    has been deleted.",
                "", "", "Client Code: C1  Client Name:  Jones    has been undeleted."}),
            list);
}

}  // namespace
}  // namespace cw
