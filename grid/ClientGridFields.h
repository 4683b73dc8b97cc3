#pragma once

#include <string>

#include "data/Table.h"

namespace cw {

// The grid view's client table: its fields, in the order whose numbers the
// global replace names fields by, and the two-line texts of its calculated
// cells ("\r" breaks a cell's two lines).
//
// Plain functions; thread safety: callable from any thread.

// Names the file, the fields in grid order and the calculated fields of a
// closed table, with key 1 (client code order) chosen.
// REQUIRES: `table` closed.
void SetUpGridClientTable(Table& table, const std::string& data_folder);

// Keys of the grid's two sort orders.
inline constexpr int kGridCodeKey = 1;
inline constexpr int kGridNameKey = 3;

// "SMITH  John\rAnd Jane"
std::string GridNameText(const std::string& last_name, const std::string& first_name,
                         const std::string& second_name_line);
// "1 Main St   Suite 4\rSpringfield, IL 62701"
std::string GridAddressText(const std::string& line_1, const std::string& line_2,
                            const std::string& city, const std::string& state_zip_country);
std::string GridPhonesText(const std::string& phone_1, const std::string& phone_2);
std::string GridClientTypesText(const std::string& type_1, const std::string& type_2);
// "No", "IC", "DC", "DC\rIC", "F", "F\rIC", "F\rDC", "All"; empty for any other
// sales tax digit.
std::string GridSalesTaxText(const std::string& sales_tax);
// "N" for a status digit above "7" in byte order, otherwise "Y" (an empty field too).
std::string GridActiveText(const std::string& unassigned);
// The letters T, A, E of the status digit's billing codes, separated by single
// blanks; empty for none, an empty field or a character that is no hexadecimal digit.
std::string BillingCodeLetters(const std::string& unassigned);
// The first six letters of the last name upper-cased, and the billing code
// letters on a second line when there are any.
std::string GridFirst6LastCodesText(const std::string& last_name, const std::string& unassigned);

}  // namespace cw
