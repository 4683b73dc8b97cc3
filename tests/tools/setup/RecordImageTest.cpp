/*
 * Checks the byte images that RecordImage, LayoutRecord and StructureRecord build: the blank value
 * of each field kind, where named fields land, which writes are refused, and the fee structure's
 * layout. Expectations are compared as space-separated hex from ToHex. RecordImage takes 1-based
 * positions, while the slices taken in these tests are 0-based string indexes.
 */
#include <gtest/gtest.h>

#include "records/PackedDecimal.h"
#include "tests/records/ByteText.h"
#include "tools/setup/RecordImage.h"

namespace cw::setup {
namespace {

using testing::ToHex;

// offset is a 0-based index into the string, unlike the 1-based positions RecordImage takes.
std::string Bytes(const std::string& record, int offset, int length) {
  return ToHex(std::string_view(record).substr(static_cast<std::size_t>(offset),
                                               static_cast<std::size_t>(length)));
}

TEST(RecordImageTest, ALayoutRecordStartsBlankInEveryFieldKind) {
  const TableLayout* layouts[] = {&kYClientLayout, &kYCaseLayout,   &kEmpLayout,   &kSimpleCdLayout,
                                  &kPrintLayout,   &kStChar1Layout, &kSysop1Layout};
  for (const TableLayout* layout : layouts) {
    SCOPED_TRACE(layout->name);
    const std::string record = LayoutRecord(*layout).bytes();
    ASSERT_EQ(static_cast<std::size_t>(layout->RecordLength()), record.size());
    for (const LayoutField& field : layout->fields) {
      SCOPED_TRACE(field.name);
      const std::string bytes = record.substr(static_cast<std::size_t>(field.offset),
                                              static_cast<std::size_t>(field.length));
      switch (field.kind) {
        case FieldKind::kText:
          EXPECT_EQ(std::string(bytes.size(), ' '), bytes);
          break;
        case FieldKind::kPackedDecimal:
          // Zero with the positive sign: read back as 0, never as a damaged field.
          EXPECT_EQ(0, UnpackScaled(bytes));
          EXPECT_EQ(0x0F, static_cast<unsigned char>(bytes.back()) & 0x0F);
          break;
        default:
          EXPECT_EQ(std::string(bytes.size(), '\0'), bytes);
      }
    }
  }
}

TEST(RecordImageTest, LayoutFieldsLandAtTheirOffsets) {
  LayoutRecord client(kYClientLayout);
  client.Text("Client Code", "ABC").Packed("Threshhold", 250);
  // ABC is padded with spaces to the 7-byte Client Code at index 4. 250 packs into three bytes as
  // the digits 0,0,2,5,0 followed by the positive sign nibble F.
  EXPECT_EQ("41 42 43 20 20 20 20", Bytes(client.bytes(), 4, 7));
  EXPECT_EQ("00 25 0F", Bytes(client.bytes(), 390, 3));

  LayoutRecord print(kPrintLayout);
  print.Integer("DisplayNum", 63);
  // Integers are stored low byte first, so 63 becomes 3F 00.
  EXPECT_EQ("3F 00", Bytes(print.bytes(), 6, 2));

  LayoutRecord employee(kEmpLayout);
  employee.EngineDate("Btrieve Hire Date", std::chrono::year{2005} / 6 / 1);
  // The date is stored as day 01, then month 06, then the year 2005 (0x07D5) low byte first.
  EXPECT_EQ("01 06 D5 07", Bytes(employee.bytes(), 64, 4));
}

TEST(RecordImageTest, RefusesWhatItsFieldsCannotHold) {
  LayoutRecord client(kYClientLayout);
  EXPECT_THROW(client.Text("No Such Field", "x"), std::invalid_argument);
  EXPECT_THROW(client.Text("Threshhold", "1"), std::invalid_argument);
  EXPECT_THROW(client.Packed("City", 1), std::invalid_argument);
  EXPECT_THROW(client.Text("Client Code", "ABCDEFGH"), std::out_of_range);
  EXPECT_THROW(client.Packed("Threshhold", 100000), std::out_of_range);
  // None of the refused calls wrote anything, so the record still matches a fresh one.
  EXPECT_EQ(LayoutRecord(kYClientLayout).bytes(), client.bytes());

  RecordImage image(10);
  // Position 8 with length 4 runs past a 10-byte image, and position 0 is refused because
  // positions start at 1. Right-aligning three characters into a two-byte field also fails.
  EXPECT_THROW(image.PutText(8, 4, "x"), std::out_of_range);
  EXPECT_THROW(image.PutBytes(0, "x"), std::out_of_range);
  EXPECT_THROW(image.PutRightAligned(5, 2, "abc"), std::out_of_range);
  EXPECT_THROW(RecordImage(3), std::invalid_argument);
}

TEST(RecordImageTest, RawImagesKeepTheAutoIncrementZeroAndAlignText) {
  RecordImage image(12);
  image.PutRightAligned(5, 7, "12");
  image.PutPacked(12, 1, 7);
  // Bytes 1-4 stay zero for the auto-increment key. The text 12 is right-aligned in positions 5-11
  // behind five spaces, and the one-byte packed 7 at position 12 is 7F.
  EXPECT_EQ("00 00 00 00 20 20 20 20 20 31 32 7F", ToHex(image.bytes()));
}

TEST(RecordImageTest, StructureFieldsFollowTheFeeFieldList) {
  StructureRecord fee("FE");
  ASSERT_EQ(80u, fee.bytes().size());
  const std::string blank = fee.bytes();
  EXPECT_EQ("00 00 00 0F", Bytes(blank, 40, 4));  // ActHrs zero
  // Sequence sits at index 72. CaseSuffix is padded on the left to 7 bytes at index 11, and ActAmt
  // 12345 fills six packed bytes.
  fee.Text("Sequence", "00000042").RightAligned("CaseSuffix", "1").Packed("ActAmt", 12345);
  EXPECT_EQ("00000042", fee.bytes().substr(72, 8));
  EXPECT_EQ("      1", fee.bytes().substr(11, 7));
  EXPECT_EQ("00 00 00 12 34 5F", Bytes(fee.bytes(), 44, 6));  // 123.45
  EXPECT_THROW(fee.Packed("ClientCode", 1), std::invalid_argument);
  EXPECT_THROW(fee.Text("Nothing", "1"), std::invalid_argument);
  // Clear returns every field to the blank image taken before the writes.
  fee.Clear();
  EXPECT_EQ(blank, fee.bytes());
  // Only known structure names are accepted, so YE is refused.
  EXPECT_THROW(StructureRecord("YE"), std::invalid_argument);
}

}  // namespace
}  // namespace cw::setup
