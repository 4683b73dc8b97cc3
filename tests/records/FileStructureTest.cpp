/*
 * Checks the record structures built from their codes: which fields each one defines and at what
 * position, size and type. PackFields writes the field values into the record buffer in slot
 * order, and UnpackFields reads them back by each field's position. Field positions are 1-based,
 * so a field at position p starts at buffer offset p - 1. Further cases cover which codes
 * MakeStructure answers, and how a structure attached to an open file reads records through
 * RecordFileLayer from a scripted record manager.
 */
#include <gtest/gtest.h>

#include "records/DateFieldInfo.h"
#include "records/FileStructure.h"
#include "records/RecordFileLayer.h"
#include "records/SilentAbort.h"
#include "records/StructureCodes.h"
#include "records/StructureDefinitions.h"
#include "records/TableLayouts.h"
#include "tests/records/ByteText.h"
#include "tests/records/ScriptedRecordManager.h"

namespace cw {
namespace {

// Adds the sizes of the filled slots only; Field returns null for an empty slot, so a gap between
// slots adds nothing to the sum.
int SumOfSizes(const TCWFileStructure& structure) {
  int sum = 0;
  for (int slot = 0; slot < structure.field_count(); ++slot) {
    if (const TFieldInfo* field = structure.Field(slot)) sum += field->size();
  }
  return sum;
}

// FE and HF build the same 18-field layout whose sizes add up to the 80-byte record length;
// current_index is the slot last filled, 17 for the eighteenth field.
TEST(StructureDefinitionTest, FeesAndFeeHistoryShareEightyBytes) {
  for (const char* code : {"FE", "HF"}) {
    SCOPED_TRACE(code);
    std::unique_ptr<TCWFileStructure> fees = BuildDefinedStructure(code);
    ASSERT_NE(nullptr, fees);
    EXPECT_EQ(18, fees->field_count());
    EXPECT_EQ(80, SumOfSizes(*fees));
    EXPECT_EQ(80, fees->record_length());
    EXPECT_EQ(80u, fees->buffer().size());
    EXPECT_EQ(17, fees->current_index());
    const TFieldInfo& amount = fees->FieldByName("BilAmt");
    EXPECT_EQ(59, amount.position());
    // BilAmt must be a packed decimal with two decimals, so the cast to TPacDecFieldInfo& would
    // throw std::bad_cast for any other type.
    EXPECT_EQ(2, dynamic_cast<const TPacDecFieldInfo&>(amount).decimals());
    EXPECT_NE(nullptr, dynamic_cast<const TDateFieldInfo*>(&fees->FieldByName("EntryDate")));
    EXPECT_EQ(DescriptorKind::kOther, fees->FieldByName("Auto").kind());
  }
}

// The matter structure has 73 slots over 439 bytes; slots 53, 65 and 70 are checked by index
// because names alone do not single them out.
TEST(StructureDefinitionTest, MattersHaveSeventyThreeSlots) {
  std::unique_ptr<TCWFileStructure> matters = BuildDefinedStructure("CA");
  ASSERT_NE(nullptr, matters);
  EXPECT_EQ(73, matters->field_count());
  EXPECT_EQ(439, matters->record_length());
  const TFieldInfo* retainer_payments = matters->Field(53);
  EXPECT_EQ("CTDRetPmts", retainer_payments->name());
  EXPECT_EQ(307, retainer_payments->position());
  const TFieldInfo* fee_hours = matters->Field(70);
  EXPECT_EQ("CTD", fee_hours->name());
  EXPECT_EQ(407, fee_hours->position());
  EXPECT_EQ(5, fee_hours->size());
  EXPECT_EQ("CTDRetTrans", matters->Field(65)->name());
  // Several totals share the name CTD: by name the first one answers.
  EXPECT_EQ(matters->Field(33), &matters->FieldByName("CTD"));
  for (int slot = 29; slot <= 32; ++slot) {
    EXPECT_NE(nullptr, dynamic_cast<const TDateFieldInfo*>(matters->Field(slot))) << slot;
    EXPECT_EQ(DescriptorKind::kDate, matters->Field(slot)->kind()) << slot;
  }
  // An unknown name throws std::out_of_range instead of answering a blank field, so callers cannot
  // silently read the wrong data.
  EXPECT_THROW(matters->FieldByName("NoSuchField"), std::out_of_range);
}

// Client and matter structures follow their table layouts field for field; the
// client structure splits "Unassigned" into Active and Unassigned.
TEST(StructureDefinitionTest, ClientAndMatterFollowTheirLayouts) {
  struct Case {
    const char* code;
    const TableLayout* layout;
  };
  for (const Case& c : {Case{"CL", &kYClientLayout}, Case{"CA", &kYCaseLayout}}) {
    SCOPED_TRACE(c.code);
    std::unique_ptr<TCWFileStructure> structure = BuildDefinedStructure(c.code);
    // The structure's record length must match the layout's, so a field added to one and not the
    // other shows up here first.
    EXPECT_EQ(c.layout->RecordLength(), structure->record_length());
    int slot = 0;
    for (const LayoutField& expected : c.layout->fields) {
      SCOPED_TRACE(expected.name);
      // The slot counter walks the structure in step with the layout; at Unassigned it advances
      // twice because that layout field becomes two slots.
      const TFieldInfo* field = structure->Field(slot++);
      ASSERT_NE(nullptr, field);
      // Layout offsets are 0-based while field positions are 1-based, hence the + 1: offset 4 is
      // position 5.
      EXPECT_EQ(expected.offset + 1, field->position());
      // Unassigned is split as a 1-byte Active at the layout offset followed by the rest, one byte
      // shorter, starting one byte later.
      if (expected.name == "Unassigned") {
        EXPECT_EQ("Active", field->name());
        EXPECT_EQ(1, field->size());
        const TFieldInfo* rest = structure->Field(slot++);
        EXPECT_EQ(expected.offset + 2, rest->position());
        EXPECT_EQ(expected.length - 1, rest->size());
        continue;
      }
      EXPECT_EQ(expected.length, field->size());
      const auto* packed = dynamic_cast<const TPacDecFieldInfo*>(field);
      // A field is a TPacDecFieldInfo exactly when the layout marks it packed decimal; every other
      // kind must not cast.
      EXPECT_EQ(expected.kind == FieldKind::kPackedDecimal, packed != nullptr);
      if (packed != nullptr) {
        EXPECT_EQ(expected.decimals, packed->decimals());
      }
    }
    // After the walk the counter equals the slots used, so the structure holds no slot beyond what
    // the layout accounts for.
    EXPECT_EQ(structure->field_count(), slot);
  }
}

// Writes straight into the raw buffer at 0-based offsets, so offset 4 is the Code field at
// position 5 and offset 384 is the first byte of the layout's Unassigned area.
TEST(StructureDefinitionTest, ClientActiveIsTheFirstCharacterOfUnassigned) {
  std::unique_ptr<TCWFileStructure> client = BuildDefinedStructure("CL");
  std::string& record = client->buffer();
  record.replace(4, 7, "SMITH01");
  // N lands in the 1-byte Active field and the following 12345 in the shortened Unassigned field.
  record.replace(384, 6, "N12345");
  client->UnpackFields();
  EXPECT_EQ("SMITH01", client->FieldByName("Code").GetAsString());
  EXPECT_EQ("N", client->FieldByName("Active").GetAsString());
  EXPECT_EQ("12345", client->FieldByName("Unassigned").GetAsString());
}

// Text fields are padded with spaces to their size, so ClientCode ACME becomes 7 bytes; ActAmt
// goes to offset 44 and Sequence to offset 72.
TEST(FileStructureTest, PacksInSlotOrderAndUnpacksByPosition) {
  std::unique_ptr<TCWFileStructure> fees = BuildDefinedStructure("FE");
  fees->FieldByName("ClientCode").SetAsString("ACME");
  fees->FieldByName("ActAmt").SetAsFloat(1234.56);
  fees->FieldByName("Sequence").SetAsString("00000042");
  fees->PackFields();
  const std::string record = fees->CopyBuffer();
  ASSERT_EQ(80u, record.size());
  EXPECT_EQ("ACME   ", record.substr(4, 7));
  // 1234.56 with two decimals is the scaled value 123456, written right-aligned in six bytes with
  // the positive sign nibble last.
  EXPECT_EQ("00 00 01 23 45 6F", testing::ToHex(record.substr(44, 6)));
  EXPECT_EQ("00000042", record.substr(72, 8));

  // A second structure unpacks the same bytes, showing that packing and unpacking agree on every
  // position used.
  std::unique_ptr<TCWFileStructure> copy = BuildDefinedStructure("FE");
  copy->buffer() = record;
  copy->UnpackFields();
  EXPECT_EQ(1234.56, copy->FieldByName("ActAmt").GetAsFloat());
  EXPECT_EQ("ACME   ", copy->FieldByName("ClientCode").GetAsString());
}

// AddTextField takes the name, slot, kind, position and size; B goes to slot 2 at position 10 with
// size 3, leaving slot 1 empty.
TEST(FileStructureTest, PackingSkipsEmptySlotsAndIgnoresPositions) {
  TCWFileStructure structure;
  AddTextField(structure, "A", 0, DescriptorKind::kText, 1, 2);
  AddTextField(structure, "B", 2, DescriptorKind::kText, 10, 3);
  // field_count counts slots up to the highest one filled, so slots 0 and 2 make three, including
  // the empty slot 1.
  EXPECT_EQ(3, structure.field_count());
  EXPECT_EQ(2, structure.current_index());
  // record_length is 2 + 3, the sum of the sizes; B's position 10 plays no part in it.
  EXPECT_EQ(5, structure.record_length());
  EXPECT_EQ(nullptr, structure.Field(1));
  structure.Field(0)->SetAsString("ab");
  structure.Field(2)->SetAsString("cde");
  structure.PackFields();  // grows the empty buffer
  // Packing concatenates the filled slots in slot order, A then B, and skips slot 1.
  EXPECT_EQ("abcde", structure.buffer());

  // Replacing a slot keeps the record length honest.
  AddTextField(structure, "B", 2, DescriptorKind::kText, 3, 1);
  // With B replaced by a field of size 1, the length becomes 2 + 1.
  EXPECT_EQ(3, structure.record_length());

  // Field B now lies at position 3, inside the 5-byte buffer; a field past the
  // end of the buffer is refused.
  structure.UnpackFields();
  EXPECT_EQ("c", structure.Field(2)->GetAsString());
  // C at position 5 with size 4 would need bytes 5 to 8 of a 5-byte buffer, so the next unpack
  // throws.
  AddTextField(structure, "C", 3, DescriptorKind::kText, 5, 4);
  EXPECT_THROW(structure.UnpackFields(), std::out_of_range);
  // Slot 256 is refused with std::invalid_argument before the field is stored.
  EXPECT_THROW(
      structure.AddField(256, std::make_unique<TStringFieldInfo>("D", DescriptorKind::kText, 1, 1)),
      std::invalid_argument);
}

struct CodeCase {
  const char* code;
  bool define_fields;
  int buffer_length;  // -1: no structure
  int field_count;
};

TEST(StructureCodeTest, EachCodeGetsItsStructure) {
  EXPECT_EQ(29u, StructureCodes().size());
  // Codes must match exactly: lowercase fe, the empty code and a resource name get nothing. HF
  // without field definitions and EM with them get none either, while MO gets a structure with an
  // empty buffer.
  const CodeCase cases[] = {
      {"CL", true, 393, 23},  {"CL", false, 393, 0},         {"CA", true, 439, 73},
      {"FE", true, 80, 18},   {"FE", false, 80, 0},          {"HF", true, 80, 18},
      {"HF", false, -1, 0},   {"EM", false, 74, 0},          {"EM", true, -1, 0},
      {"SC", false, 2404, 0}, {"MO", false, 0, 0},           {"YE", false, 24, 0},
      {"CF", false, 178, 0},  {"AD", false, -1, 0},          {"fe", true, -1, 0},
      {"", false, -1, 0},     {"RES:YCLIENT", false, -1, 0},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.code << (c.define_fields ? " defined" : " bare"));
    std::unique_ptr<TCWFileStructure> structure = MakeStructure(c.code, c.define_fields);
    if (c.buffer_length < 0) {
      EXPECT_EQ(nullptr, structure);
      continue;
    }
    ASSERT_NE(nullptr, structure);
    EXPECT_EQ(c.buffer_length, static_cast<int>(structure->buffer().size()));
    EXPECT_EQ(c.field_count, structure->field_count());
  }
}

// Reading through the layer, with records served by the test.
class StructureReadingTest : public ::testing::Test {
 protected:
  // The scripted manager answers the read operations 5, 6 and 8 with the next record from
  // records_. Once those run out, operation 5 gets status 4 and the others get 9, which the layer
  // treats as not found and end of file. Every other operation gets -1, the default answer.
  StructureReadingTest() : layer_(manager_) {
    manager_.answer = [this](const testing::ManagerCall& call, char* data, std::uint16_t*) {
      const bool read = call.operation == 5 || call.operation == 6 || call.operation == 8;
      if (!read) return -1;
      if (next_record_ == records_.size()) return call.operation == 5 ? 4 : 9;
      std::copy(records_[next_record_].begin(), records_[next_record_].end(), data);
      ++next_record_;
      return 0;
    };
    // DefineFields must be on before the open so the FE structure comes with its 18 fields; the
    // ;FE suffix picks the code.
    layer_.SetDefineFields(true);
    layer_.OpenRecordFile(10, "/data/Fee.lf;FE");
    fees_ = layer_.Structure("FE");
  }

  // Builds an 80-byte fee record in which only ClientCode is set, for the scripted reads to serve.
  static std::string FeeRecord(const std::string& client) {
    std::unique_ptr<TCWFileStructure> fee = BuildDefinedStructure("FE");
    fee->FieldByName("ClientCode").SetAsString(client);
    fee->PackFields();
    return fee->CopyBuffer();
  }

  testing::ScriptedRecordManager manager_;
  RecordFileLayer layer_;
  // Although declared after layer_, this is filled before the constructor body runs, so the open
  // in the body already finds the records.
  std::vector<std::string> records_ = {FeeRecord("FIRST"), FeeRecord("SECOND")};
  std::size_t next_record_ = 0;
  std::shared_ptr<TCWFileStructure> fees_;
};

// FindRecord fills the buffer but leaves the fields as they were until SetUnpackOnRead(true);
// after that, NextRecord unpacks each record it reads.
TEST_F(StructureReadingTest, UnpacksOnReadOnlyWhenAsked) {
  ASSERT_NE(nullptr, fees_);
  EXPECT_EQ(fees_, layer_.StructureOf(10));
  EXPECT_EQ(10, fees_->file_number());
  EXPECT_TRUE(fees_->FindRecord("FIRST", 1));
  EXPECT_EQ("FIRST  ", fees_->buffer().substr(4, 7));
  // The field still holds its blank value because unpacking was off when FIRST was read.
  EXPECT_EQ("       ", fees_->FieldByName("ClientCode").GetAsString());

  fees_->SetUnpackOnRead(true);
  fees_->NextRecord();
  EXPECT_FALSE(fees_->EndOfFile());
  EXPECT_EQ("SECOND ", fees_->FieldByName("ClientCode").GetAsString());
  EXPECT_EQ(6, manager_.calls.back().operation);  // Get Next without lock
}

// Three reads against two records: the third reaches end of file, yet the buffer and fields keep
// SECOND, and a FindRecord that fails leaves them too.
TEST_F(StructureReadingTest, PastTheEndTheLastRecordStays) {
  fees_->SetUnpackOnRead(true);
  fees_->NextRecord();
  fees_->NextRecord();
  fees_->NextRecord();
  EXPECT_TRUE(fees_->EndOfFile());
  EXPECT_EQ("SECOND ", fees_->FieldByName("ClientCode").GetAsString());
  EXPECT_FALSE(fees_->FindRecord("THIRD", 0));
  EXPECT_EQ("SECOND ", fees_->FieldByName("ClientCode").GetAsString());
}

// A structure never attached to a file has no valid file number, so reading raises SilentAbort
// with kInvalidFileNumberMessage.
TEST_F(StructureReadingTest, AStructureWithoutFileCannotRead) {
  TCWFileStructure loose;
  loose.SetBufferLength(10);
  try {
    loose.NextRecord();
    FAIL() << "read without a file";
  } catch (const SilentAbort& abort) {
    EXPECT_EQ(kInvalidFileNumberMessage, abort.text());
  }
}

}  // namespace
}  // namespace cw
