/*
 * Test helpers that open the print defaults table at a given path, find the record of one report
 * by its report number, and either change some of its fields or delete it. `ChangeReportRecord`
 * does the open, find and close; the other two pass it the edit to make on the found record.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/Table.h"

namespace cw::testing {

// The values a print defaults record is given; null leaves a field as it is.
struct ReportValues {
  // Each field names the table column it is written to in `SetReportRecord`.
  const char* print_size = nullptr;
  const char* output = nullptr;
  const char* folder = nullptr;
  const char* file_name = nullptr;
};

// Runs `change` on the record of `report` of the print defaults table `path`.
inline void ChangeReportRecord(RecordManagerBinding& manager, const std::string& path,
                               const std::string& report,
                               const std::function<void(Table&)>& change) {
  Table table(manager);
  // The table is named by its path followed by a fixed suffix.
  table.SetTableName(path + ";RES:Print");
  table.Open();
  // Searching on the key that starts with `ReportNum` makes `FindKey` look the record up by report
  // number.
  table.SetKeyNumber(table.KeyLeadBy("ReportNum"));
  // When no record has this number, the test fails and the helper returns before `change` runs.
  ASSERT_TRUE(table.FindKey({report})) << report;
  change(table);
  table.Close();
}

inline void SetReportRecord(RecordManagerBinding& manager, const std::string& path,
                            const std::string& report, const ReportValues& values) {
  ChangeReportRecord(manager, path, report, [&](Table& table) {
    // The fields are set between `Edit` and `Post`; a field whose value is null is left as it is
    // in the record.
    table.Edit();
    if (values.print_size) table.FieldByName("PrintSize").SetAsString(values.print_size);
    if (values.output) table.FieldByName("PrntToFile").SetAsString(values.output);
    if (values.folder) table.FieldByName("DirPath").SetAsString(values.folder);
    if (values.file_name) table.FieldByName("FileName").SetAsString(values.file_name);
    table.Post();
  });
}

inline void DeleteReportRecord(RecordManagerBinding& manager, const std::string& path,
                               const std::string& report) {
  // Used to make a table that lacks a report record, so the store must fall back to its defaults.
  ChangeReportRecord(manager, path, report, [](Table& table) { table.Delete(); });
}

}  // namespace cw::testing
