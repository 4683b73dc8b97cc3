#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "tests/reports/FeeRecordBuilder.h"

namespace cw::testing {

// Dummy transaction number `i` of the demo office's DUMMY1, dated `date` with
// sequence number `sequence`, followed by its receptors before a reallocation:
// the work of both dummy cases (001 shared half and half, 002 in thirds and
// billed in tenths of an hour), fees with and without rate groups and costs,
// each with stale receptors on two or three cases that a run must replace.
inline std::vector<Fee> DummyWithStaleReceptors(int i, const std::string& sequence,
                                                const std::string& date) {
  struct Work {
    const char* case_suffix;
    char type;
    const char* employee;
    const char* group;
    std::int64_t hours, amount;
  };
  static const Work kWork[] = {
      {"    001", 'F', "AKB", "01", 200, 70000}, {"    001", 'F', "DMW", "02", 150, 0},
      {"    001", 'C', "JRC", "", 0, 12000},     {"    002", 'F', "DMW", "", 375, 131250},
      {"    002", 'C', "JRC", "", 0, 9000},
  };
  const Work& work = kWork[static_cast<std::size_t>(i) % std::size(kWork)];
  Fee dummy;
  dummy.client = "DUMMY1";
  dummy.case_suffix = work.case_suffix;
  dummy.type = work.type;
  dummy.date = date;
  dummy.employee = work.employee;
  dummy.group = work.group;
  dummy.actual_hours = dummy.billable_hours = work.hours + (work.hours > 0 ? 5 * (i % 7) : 0);
  dummy.actual_amount = work.amount + 100 * i;
  dummy.sequence = sequence;
  std::vector<Fee> fees = {dummy};
  static const char* const kStale[][2] = {
      {"CHE0001", "    001"}, {"OBR0001", "    002"}, {"ACM0001", "    002"}};
  for (int r = 0; r < (i % 2 == 0 ? 2 : 3); ++r) {
    Fee receptor = dummy;
    receptor.client = kStale[r][0];
    receptor.case_suffix = kStale[r][1];
    receptor.handling = 'R';
    receptor.billable_hours = 1;
    receptor.billable_amount = 1 + r;
    fees.push_back(receptor);
  }
  return fees;
}

}  // namespace cw::testing
