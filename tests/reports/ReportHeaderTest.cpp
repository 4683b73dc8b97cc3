/*
 * Checks the fixed columns of ReportHeaderLine: the date is padded to nine characters, the time to
 * 32, the title is followed by 32 spaces and the page field is padded to 15. A longer value is
 * kept whole and shifts what follows.
 */
#include <gtest/gtest.h>

#include <string>

#include "reports/ReportHeader.h"

namespace cw {
namespace {

std::string Spaces(size_t n) {
  return std::string(n, ' ');
}

TEST(ReportHeaderLineTest, ReallocationHeaderPadsEachArgument) {
  EXPECT_EQ("Printed on 3/15/2000 at 2:30:00 PM" + Spaces(22) + "DUMMY-RECEPTOR REALLOCATION" +
                Spaces(32) + "page 1" + Spaces(9),
            ReportHeaderLine(ReportKind::kReallocation, "3/15/2000", "2:30:00 PM", 1));
}

TEST(ReportHeaderLineTest, AuditTrailHeaderPadsShortDate) {
  EXPECT_EQ("Printed on 1/2/81   at 10:00" + Spaces(27) + "CASEWRIGHT CLIENT AUDIT TRAIL" +
                Spaces(32) + "page 12" + Spaces(8),
            ReportHeaderLine(ReportKind::kClientAuditTrail, "1/2/81", "10:00", 12));
}

TEST(ReportHeaderLineTest, LongArgumentsAreKeptWhole) {
  const std::string time(40, 't');
  const std::string line =
      ReportHeaderLine(ReportKind::kReallocation, "2000-03-15", time, 345678901);
  // The 40-character time outgrows its 32 columns, and "page 345678901" leaves one space of 15.
  EXPECT_EQ("Printed on 2000-03-15 at " + time + "DUMMY-RECEPTOR REALLOCATION" + Spaces(32) +
                "page 345678901" + Spaces(1),
            line);
}

}  // namespace
}  // namespace cw
