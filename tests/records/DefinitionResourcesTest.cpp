/*
 * Checks the table definitions built into the program and the decoder that reads them. Each
 * resource must match the encoding of its table layout byte for byte and decode back to that
 * layout. Lookup by name ignores case and an optional "RES:" prefix. The decoder must refuse every
 * malformed input with a corruption status and leave its output untouched, and must never read
 * past a definition that is cut short.
 */
#include <gtest/gtest.h>

#include <memory>

#include "records/DefinitionResources.h"
#include "records/TableDefinitionFormat.h"
#include "records/TableLayouts.h"
#include "tests/records/ByteText.h"

namespace cw {
namespace {

// The client definition written out entry by entry from the client record's
// field table: number, name length, name, logical type, subtype, logical size,
// decimals, offset, length, record manager type, record manager length.
constexpr char kClientDefinition[] =
    "\x07"
    "YCLIENT"
    "0002\0"
    // 1 AutoIncrement: offset 0, length 4, auto-increment
    "\x01\x00"
    "\x0D"
    "AutoIncrement"
    "\x06\x00"
    "\x1D\x00"
    "\x04\x00"
    "\x00\x00"
    "\x00\x00"
    "\x04\x00"
    "\x0F\x00"
    "\x04\x00"
    // 2 Client Code: offset 4, length 7, text
    "\x02\x00"
    "\x0B"
    "Client Code"
    "\x01\x00"
    "\x00\x00"
    "\x07\x00"
    "\x00\x00"
    "\x04\x00"
    "\x07\x00"
    "\x00\x00"
    "\x07\x00"
    // 3 First 6 Last Name: offset 11, length 6, text
    "\x03\x00"
    "\x11"
    "First 6 Last Name"
    "\x01\x00"
    "\x00\x00"
    "\x06\x00"
    "\x00\x00"
    "\x0B\x00"
    "\x06\x00"
    "\x00\x00"
    "\x06\x00"
    // 4 Client First Name: offset 17, length 30, text
    "\x04\x00"
    "\x11"
    "Client First Name"
    "\x01\x00"
    "\x00\x00"
    "\x1E\x00"
    "\x00\x00"
    "\x11\x00"
    "\x1E\x00"
    "\x00\x00"
    "\x1E\x00"
    // 5 Client Last Name: offset 47, length 40, text
    "\x05\x00"
    "\x10"
    "Client Last Name"
    "\x01\x00"
    "\x00\x00"
    "\x28\x00"
    "\x00\x00"
    "\x2F\x00"
    "\x28\x00"
    "\x00\x00"
    "\x28\x00"
    // 6 Second Name Line: offset 87, length 60, text
    "\x06\x00"
    "\x10"
    "Second Name Line"
    "\x01\x00"
    "\x00\x00"
    "\x3C\x00"
    "\x00\x00"
    "\x57\x00"
    "\x3C\x00"
    "\x00\x00"
    "\x3C\x00"
    // 7 Address Line 1: offset 147, length 60, text
    "\x07\x00"
    "\x0E"
    "Address Line 1"
    "\x01\x00"
    "\x00\x00"
    "\x3C\x00"
    "\x00\x00"
    "\x93\x00"
    "\x3C\x00"
    "\x00\x00"
    "\x3C\x00"
    // 8 Address Line 2: offset 207, length 60, text
    "\x08\x00"
    "\x0E"
    "Address Line 2"
    "\x01\x00"
    "\x00\x00"
    "\x3C\x00"
    "\x00\x00"
    "\xCF\x00"
    "\x3C\x00"
    "\x00\x00"
    "\x3C\x00"
    // 9 City: offset 267, length 30, text
    "\x09\x00"
    "\x04"
    "City"
    "\x01\x00"
    "\x00\x00"
    "\x1E\x00"
    "\x00\x00"
    "\x0B\x01"
    "\x1E\x00"
    "\x00\x00"
    "\x1E\x00"
    // 10 State Zip Country: offset 297, length 30, text
    "\x0A\x00"
    "\x11"
    "State Zip Country"
    "\x01\x00"
    "\x00\x00"
    "\x1E\x00"
    "\x00\x00"
    "\x29\x01"
    "\x1E\x00"
    "\x00\x00"
    "\x1E\x00"
    // 11 Phone 1: offset 327, length 20, text
    "\x0B\x00"
    "\x07"
    "Phone 1"
    "\x01\x00"
    "\x00\x00"
    "\x14\x00"
    "\x00\x00"
    "\x47\x01"
    "\x14\x00"
    "\x00\x00"
    "\x14\x00"
    // 12 Phone 2: offset 347, length 20, text
    "\x0C\x00"
    "\x07"
    "Phone 2"
    "\x01\x00"
    "\x00\x00"
    "\x14\x00"
    "\x00\x00"
    "\x5B\x01"
    "\x14\x00"
    "\x00\x00"
    "\x14\x00"
    // 13 Office Code: offset 367, length 2, text
    "\x0D\x00"
    "\x0B"
    "Office Code"
    "\x01\x00"
    "\x00\x00"
    "\x02\x00"
    "\x00\x00"
    "\x6F\x01"
    "\x02\x00"
    "\x00\x00"
    "\x02\x00"
    // 14 CCA: offset 369, length 4, text
    "\x0E\x00"
    "\x03"
    "CCA"
    "\x01\x00"
    "\x00\x00"
    "\x04\x00"
    "\x00\x00"
    "\x71\x01"
    "\x04\x00"
    "\x00\x00"
    "\x04\x00"
    // 15 Client Type 1: offset 373, length 2, text
    "\x0F\x00"
    "\x0D"
    "Client Type 1"
    "\x01\x00"
    "\x00\x00"
    "\x02\x00"
    "\x00\x00"
    "\x75\x01"
    "\x02\x00"
    "\x00\x00"
    "\x02\x00"
    // 16 Client Type 2: offset 375, length 2, text
    "\x10\x00"
    "\x0D"
    "Client Type 2"
    "\x01\x00"
    "\x00\x00"
    "\x02\x00"
    "\x00\x00"
    "\x77\x01"
    "\x02\x00"
    "\x00\x00"
    "\x02\x00"
    // 17 Billing Rate Code: offset 377, length 2, text
    "\x11\x00"
    "\x11"
    "Billing Rate Code"
    "\x01\x00"
    "\x00\x00"
    "\x02\x00"
    "\x00\x00"
    "\x79\x01"
    "\x02\x00"
    "\x00\x00"
    "\x02\x00"
    // 18 Sales Tax: offset 379, length 1, text
    "\x12\x00"
    "\x09"
    "Sales Tax"
    "\x01\x00"
    "\x00\x00"
    "\x01\x00"
    "\x00\x00"
    "\x7B\x01"
    "\x01\x00"
    "\x00\x00"
    "\x01\x00"
    // 19 Finance Charge: offset 380, length 1, text
    "\x13\x00"
    "\x0E"
    "Finance Charge"
    "\x01\x00"
    "\x00\x00"
    "\x01\x00"
    "\x00\x00"
    "\x7C\x01"
    "\x01\x00"
    "\x00\x00"
    "\x01\x00"
    // 20 Alt Billing Format: offset 381, length 3, text
    "\x14\x00"
    "\x12"
    "Alt Billing Format"
    "\x01\x00"
    "\x00\x00"
    "\x03\x00"
    "\x00\x00"
    "\x7D\x01"
    "\x03\x00"
    "\x00\x00"
    "\x03\x00"
    // 21 Unassigned: offset 384, length 6, text
    "\x15\x00"
    "\x0A"
    "Unassigned"
    "\x01\x00"
    "\x00\x00"
    "\x06\x00"
    "\x00\x00"
    "\x80\x01"
    "\x06\x00"
    "\x00\x00"
    "\x06\x00"
    // 22 Threshhold: offset 390, length 3, packed decimal
    "\x16\x00"
    "\x0A"
    "Threshhold"
    "\x07\x00"
    "\x00\x00"
    "\x03\x00"
    "\x00\x00"
    "\x86\x01"
    "\x03\x00"
    "\x05\x00"
    "\x03\x00"
    "ABCD\0";

TEST(DefinitionResourcesTest, ClientDefinitionMatchesItsFieldTable) {
  // sizeof counts the literal's own closing NUL, which is dropped here, while the NULs written
  // inside it stay. Each hex escape stands in its own literal because a following hex letter, such
  // as the C of "Client Code", would otherwise join the escape.
  const std::string expected(kClientDefinition, sizeof kClientDefinition - 1);
  ASSERT_EQ(707u, expected.size());
  const std::optional<std::string_view> resource = FindDefinitionResource("YCLIENT");
  ASSERT_TRUE(resource.has_value());
  // Compared as hex text so that a mismatch prints readable bytes.
  EXPECT_EQ(testing::ToHex(expected), testing::ToHex(*resource));
}

struct ResourceCase {
  const char* name;
  std::size_t bytes;
  std::size_t fields;
  int record_length;
};

TEST(DefinitionResourcesTest, EveryResourceReadsBackAsItsLayout) {
  const ResourceCase cases[] = {
      {"YCLIENT", 707, 22, 393}, {"YCASE", 2465, 73, 439}, {"EMP", 408, 12, 74},
      {"SIMPLECD", 225, 7, 144}, {"PRINT", 387, 13, 97},   {"STCHAR1", 3723, 116, 2404},
      {"SYSOP1", 1890, 70, 504},
  };
  // Parallel to `cases`, and both must follow the order of DefinitionResourceNames.
  const TableLayout* layouts[] = {&kYClientLayout, &kYCaseLayout,   &kEmpLayout,   &kSimpleCdLayout,
                                  &kPrintLayout,   &kStChar1Layout, &kSysop1Layout};
  ASSERT_EQ(std::size(cases), DefinitionResourceNames().size());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const ResourceCase& c = cases[i];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.name, DefinitionResourceNames()[i]);
    const std::optional<std::string_view> bytes = FindDefinitionResource(c.name);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(c.bytes, bytes->size());
    // The stored bytes must be exactly what encoding the layout produces, so resource and layout
    // cannot drift apart.
    EXPECT_EQ(EncodeTableDefinition(*layouts[i]), *bytes);

    TableDefinition definition;
    ASSERT_TRUE(DecodeTableDefinition(*bytes, &definition).ok());
    EXPECT_EQ(c.name, definition.name);
    ASSERT_EQ(c.fields, definition.fields.size());
    EXPECT_EQ(c.record_length, definition.RecordLength());
    for (std::size_t f = 0; f < definition.fields.size(); ++f) {
      const LayoutField& expected = layouts[i]->fields[f];
      const TableField& field = definition.fields[f];
      SCOPED_TRACE(field.name);
      // Field numbers are 1-based and follow the fields' order.
      EXPECT_EQ(static_cast<int>(f) + 1, field.number);
      EXPECT_EQ(expected.name, field.name);
      EXPECT_EQ(expected.kind, field.kind);
      EXPECT_EQ(expected.offset, field.offset);
      EXPECT_EQ(expected.length, field.length);
      EXPECT_EQ(expected.decimals, field.decimals);
    }
  }
}

TEST(DefinitionResourcesTest, FoundByNameWithoutRegardToCase) {
  // A "RES:" prefix in any case is ignored, and the rest matches without regard to case.
  EXPECT_EQ(FindDefinitionResource("PRINT"), FindDefinitionResource("RES:Print"));
  EXPECT_EQ(FindDefinitionResource("SYSOP1"), FindDefinitionResource("res:sysop1"));
  EXPECT_TRUE(FindDefinitionResource("yclient").has_value());
  // A bare prefix, a partial name such as "CL", and a longer name such as "PRINT2" all find
  // nothing.
  EXPECT_FALSE(FindDefinitionResource("RES:").has_value());
  EXPECT_FALSE(FindDefinitionResource("CL").has_value());
  EXPECT_FALSE(FindDefinitionResource("RES:PRINT2").has_value());

  // The resource name is taken from after the ';', keeping its case. A part after ';' without the
  // "RES:" prefix, or a path with no ';', gives no name.
  EXPECT_EQ("YCLIENT", DefinitionNameOfTable("/data/yclient.lf;RES:YCLIENT"));
  EXPECT_EQ("Print", DefinitionNameOfTable("/data/PrintAB.lc;res:Print"));
  EXPECT_EQ(std::nullopt, DefinitionNameOfTable("/data/Yemrt.lf;YE"));
  EXPECT_EQ(std::nullopt, DefinitionNameOfTable("/data/Timer1.btr"));

  TableDefinition definition;
  ASSERT_TRUE(LoadTableDefinition("RES:Print", &definition).ok());
  // The loaded definition carries the name stored in the resource, not the case used to ask for
  // it.
  EXPECT_EQ("PRINT", definition.name);
  // Field lookup ignores case but does not match a shorter part of a name.
  ASSERT_NE(nullptr, definition.FindField("displaynum"));
  EXPECT_EQ(FieldKind::kInteger, definition.FindField("displaynum")->kind);
  EXPECT_EQ(nullptr, definition.FindField("Display"));
  EXPECT_TRUE(LoadTableDefinition("RES:CLIENT", &definition).IsNotFound());
}

// A definition assembled piece by piece, to spoil one piece at a time.
std::string Word(int value) {
  // Low byte first: Word(390) gives 0x86 then 0x01, as in the Threshhold offset of
  // kClientDefinition.
  return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

// Members are in the order Entry writes them, each after the name written as a two-byte word.
struct EntryWords {
  int number;
  std::string name;
  int type, subtype, size, decimals, offset, length, manager_type, manager_length;
};

std::string Entry(const EntryWords& e) {
  // The name's length is written as a single byte, before the name's characters.
  return Word(e.number) + static_cast<char>(e.name.size()) + e.name + Word(e.type) +
         Word(e.subtype) + Word(e.size) + Word(e.decimals) + Word(e.offset) + Word(e.length) +
         Word(e.manager_type) + Word(e.manager_length);
}

// The explicit length of 5 keeps the trailing NUL, which the constructor from a plain char pointer
// would stop before.
const std::string kVersion("0002\0", 5);
const std::string kEnd("ABCD\0", 5);
const std::string kHead = "\x04TEST" + kVersion;
// kAuto covers bytes 0 to 3 and kAmount bytes 4 to 9, so together they tile a record of 10 bytes.
const std::string kAuto = Entry({1, "Auto", 6, 29, 4, 0, 0, 4, 15, 4});
const std::string kAmount = Entry({2, "Amount", 7, 0, 6, 2, 4, 6, 5, 6});

TEST(TableDefinitionReaderTest, ReadsAWellFormedDefinition) {
  TableDefinition definition;
  const Status status = DecodeTableDefinition(kHead + kAuto + kAmount + kEnd, &definition);
  ASSERT_TRUE(status.ok()) << status.ToString();
  EXPECT_EQ("TEST", definition.name);
  ASSERT_EQ(2u, definition.fields.size());
  // Fields of TableField in order: number, name, kind, offset, length, decimals.
  EXPECT_EQ((TableField{2, "Amount", FieldKind::kPackedDecimal, 4, 6, 2}), definition.fields[1]);
  EXPECT_EQ(10, definition.RecordLength());

  // Only the first 31 characters of a name count.
  const std::string long_name(40, 'N');
  // A 40-character name decodes as its first 31 characters; the rest is dropped.
  ASSERT_TRUE(DecodeTableDefinition(kHead + Entry({1, long_name, 1, 0, 3, 0, 0, 3, 0, 3}) + kEnd,
                                    &definition)
                  .ok());
  EXPECT_EQ(std::string(31, 'N'), definition.fields[0].name);
}

TEST(TableDefinitionReaderTest, RefusesMalformedDefinitions) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"version 3", "\x04TEST" + std::string("0003\0", 5) + kAuto + kEnd},
      {"version with a letter", "\x04TEST" + std::string("00x2\0", 5) + kAuto + kEnd},
      {"version without terminator", "\x04TEST" + std::string("00002", 5) + kAuto + kEnd},
      {"empty version", "\x04TEST" +
                            std::string("\0"
                                        "002\0",
                                        5) +
                            kAuto + kEnd},
      {"empty table name", std::string(1, '\0') + kVersion + kAuto + kEnd},
      {"no fields", kHead + kEnd},
      {"no end mark", kHead + kAuto},
      {"spoilt end mark", kHead + kAuto + std::string("ABCE\0", 5)},
      {"bytes after the end mark", kHead + kAuto + kEnd + "x"},
      {"field numbers skip", kHead + kAuto + Entry({3, "Amount", 7, 0, 6, 2, 4, 6, 5, 6}) + kEnd},
      {"field without name", kHead + Entry({1, "", 6, 29, 4, 0, 0, 4, 15, 4}) + kEnd},
      {"unknown kind", kHead + Entry({1, "Auto", 6, 0, 4, 0, 0, 4, 15, 4}) + kEnd},
      {"sizes disagree", kHead + Entry({1, "Auto", 6, 29, 4, 0, 0, 4, 15, 5}) + kEnd},
      {"auto-increment of 2 bytes", kHead + Entry({1, "Auto", 6, 29, 2, 0, 0, 2, 15, 2}) + kEnd},
      {"integer of 4 bytes", kHead + Entry({1, "N", 5, 0, 4, 0, 0, 4, 1, 4}) + kEnd},
      {"engine date of 2 bytes", kHead + Entry({1, "D", 2, 0, 2, 0, 0, 2, 3, 2}) + kEnd},
      {"decimals on text", kHead + Entry({1, "T", 1, 0, 4, 2, 0, 4, 0, 4}) + kEnd},
      {"packed decimal of 7 bytes", kHead + Entry({1, "P", 7, 0, 7, 0, 0, 7, 5, 7}) + kEnd},
      {"too many decimals", kHead + Entry({1, "P", 7, 0, 2, 4, 0, 2, 5, 2}) + kEnd},
      {"empty text field", kHead + Entry({1, "T", 1, 0, 0, 0, 0, 0, 0, 0}) + kEnd},
      {"gap between fields", kHead + kAuto + Entry({2, "Amount", 7, 0, 6, 2, 5, 6, 5, 6}) + kEnd},
      {"overlapping fields", kHead + kAuto + Entry({2, "Amount", 7, 0, 6, 2, 3, 6, 5, 6}) + kEnd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TableDefinition definition;
    definition.name = "untouched";
    const Status status = DecodeTableDefinition(c.bytes, &definition);
    // A failed decode must not write to `definition`, so the name set beforehand must survive.
    EXPECT_TRUE(status.IsCorruption()) << status.ToString();
    EXPECT_EQ("untouched", definition.name);
  }
}

TEST(TableDefinitionReaderTest, NeverReadsPastACutShortDefinition) {
  const std::string_view whole = *FindDefinitionResource("EMP");
  // Every strict prefix of a valid resource, from empty up to one byte short, must be refused as
  // corrupt.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    SCOPED_TRACE(length);
    // An allocation of exactly `length` bytes, so that a read beyond it is caught.
    std::unique_ptr<char[]> cut(new char[length == 0 ? 1 : length]);
    std::copy_n(whole.data(), length, cut.get());
    TableDefinition definition;
    EXPECT_TRUE(
        DecodeTableDefinition(std::string_view(cut.get(), length), &definition).IsCorruption());
  }
}

}  // namespace
}  // namespace cw
