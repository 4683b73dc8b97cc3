/*
 * Sets up the grid's client table and builds the text of its calculated cells.
 * SetUpGridClientTable names the file and registers calculated fields, then fixes the field order
 * and the key. Each calculated field's lambda reads the current record's stored fields and passes
 * them to one of the Grid*Text functions. Those functions join a cell's two lines with "\r",
 * trimming some parts and keeping others as stored.
 */
#include "grid/ClientGridFields.h"

#include <vector>

#include "lookups/ClientStatusCodes.h"
#include "platform/TextUtil.h"

namespace cw {
namespace {

std::string Trimmed(const std::string& text) {
  return std::string(TrimAscii(text));
}

std::string Text(const Table& table, const char* field) {
  return table.FieldByName(field).AsString();
}

}  // namespace

void SetUpGridClientTable(Table& table, const std::string& data_folder) {
  table.SetTableName(data_folder + "/yclient.lf;RES:YCLIENT");
  // Each lambda reads the record the table is on at the moment the cell is computed. It holds no
  // state of its own.
  table.AddCalculatedField("LastCommaFirst", 73, [](const Table& t) {
    return GridNameText(Text(t, "Client Last Name"), Text(t, "Client First Name"),
                        Text(t, "Second Name Line"));
  });
  table.AddCalculatedField("Address", 72, [](const Table& t) {
    return GridAddressText(Text(t, "Address Line 1"), Text(t, "Address Line 2"), Text(t, "City"),
                           Text(t, "State Zip Country"));
  });
  table.AddCalculatedField("Phones", 41, [](const Table& t) {
    return GridPhonesText(Text(t, "Phone 1"), Text(t, "Phone 2"));
  });
  table.AddCalculatedField("ClientTypes", 5, [](const Table& t) {
    return GridClientTypesText(Text(t, "Client Type 1"), Text(t, "Client Type 2"));
  });
  table.AddCalculatedField("SalesTaxText", 5,
                           [](const Table& t) { return GridSalesTaxText(Text(t, "Sales Tax")); });
  // These two fields read "Unassigned" through StoredText rather than FieldByName.
  table.AddCalculatedField(
      "Active", 6, [](const Table& t) { return GridActiveText(t.StoredText("Unassigned")); });
  table.AddCalculatedField("First6Last_EBC", 13, [](const Table& t) {
    return GridFirst6LastCodesText(Text(t, "Client Last Name"), t.StoredText("Unassigned"));
  });
  // Global replace names fields by their number in this list, so adding, removing or reordering a
  // name shifts those numbers.
  table.SetFieldNames({"Client Code",
                       "LastCommaFirst",
                       "Address",
                       "Phones",
                       "Office Code",
                       "CCA",
                       "ClientTypes",
                       "Billing Rate Code",
                       "SalesTaxText",
                       "Finance Charge",
                       "Alt Billing Format",
                       "Threshhold",
                       "First 6 Last Name",
                       "Phone 1",
                       "Phone 2",
                       "Sales Tax",
                       "Client Type 1",
                       "Client Type 2",
                       "Client First Name",
                       "Client Last Name",
                       "Second Name Line",
                       "Address Line 1",
                       "Address Line 2",
                       "City",
                       "State Zip Country",
                       "Unassigned",
                       "Active",
                       "First6Last_EBC"});
  // Starts in client code order, the same order as the grid's "Code" radio button.
  table.SetKeyNumber(kGridCodeKey);
}

std::string GridNameText(const std::string& last_name, const std::string& first_name,
                         const std::string& second_name_line) {
  // Only the last name is trimmed. For example, "SMITH   ", "John" and "And Jane" give "SMITH
  // John\rAnd Jane".
  return Trimmed(last_name) + "  " + first_name + "\r" + second_name_line;
}

std::string GridAddressText(const std::string& line_1, const std::string& line_2,
                            const std::string& city, const std::string& state_zip_country) {
  // Three blanks separate the two address lines. An empty second line still leaves those blanks
  // before the break.
  std::string text = Trimmed(line_1) + "   " + Trimmed(line_2) + "\r" + Trimmed(city);
  const std::string rest = Trimmed(state_zip_country);
  // The comma appears only when there is more text after the city, so an empty rest gives
  // "...\rSpringfield".
  if (!rest.empty()) text += ", " + rest;
  return text;
}

std::string GridPhonesText(const std::string& phone_1, const std::string& phone_2) {
  // The second phone is kept untrimmed.
  return Trimmed(phone_1) + "\r" + phone_2;
}

std::string GridClientTypesText(const std::string& type_1, const std::string& type_2) {
  return Trimmed(type_1) + "\r" + Trimmed(type_2);
}

std::string GridSalesTaxText(const std::string& sales_tax) {
  static const char* const kTexts[] = {"No", "IC", "DC", "DC\rIC", "F", "F\rIC", "F\rDC", "All"};
  // Only a single character from '0' to '7' picks a text: "3" gives "DC\rIC", while "", "8" and
  // "03" give "".
  if (sales_tax.size() != 1 || sales_tax[0] < '0' || sales_tax[0] > '7') return "";
  return kTexts[sales_tax[0] - '0'];
}

std::string GridActiveText(const std::string& unassigned) {
  // An empty field gives "Y".
  return !unassigned.empty() && IsInactiveDigit(unassigned[0]) ? "N" : "Y";
}

std::string BillingCodeLetters(const std::string& unassigned) {
  // An empty field is read as the digit '0'.
  const char digit = unassigned.empty() ? '0' : unassigned[0];
  const StatusBoxes boxes = UnpackStatusDigit(digit);
  std::vector<const char*> letters;
  if (boxes.task) letters.push_back("T");
  if (boxes.activity) letters.push_back("A");
  if (boxes.expense) letters.push_back("E");
  std::string text;
  for (const char* letter : letters) {
    // Letters are joined with single blanks, so task and expense give "T E".
    if (!text.empty()) text += ' ';
    text += letter;
  }
  return text;
}

std::string GridFirst6LastCodesText(const std::string& last_name, const std::string& unassigned) {
  // substr takes the whole name when it is shorter than six, so "Lee" gives "LEE" and "Johnson"
  // gives "JOHNSO".
  std::string text = ToUpperAscii(std::string_view(last_name).substr(0, 6));
  const std::string codes = BillingCodeLetters(unassigned);
  if (!codes.empty()) text += "\r" + codes;
  return text;
}

}  // namespace cw
