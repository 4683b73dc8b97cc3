/*
 * Holds the fixed record layouts as constexpr tables, which EncodeTableDefinitionInto in
 * records/TableDefinitionFormat.h turns into binary table definitions. Each TableLayout pairs an
 * upper-case definition name with a span over one of the layouts:: arrays. The spans point at
 * arrays of static storage, so no field list is copied. IsContiguous and RecordLength are
 * constexpr, so the static_asserts at the end prove during the build that every layout is gap-free
 * and of its expected length. A shifted offset or changed length therefore stops compilation. The
 * using enum lets the rows write kText rather than FieldKind::kText.
 */
#pragma once

#include <span>
#include <string_view>

#include "records/FieldKind.h"

namespace cw {

// The record layouts of the seven files the program opens through a table
// definition (records/DefinitionResources.h). Each table reads field by field:
// name, offset from 0, length in bytes, kind, and the decimals of a packed
// decimal. Other programs of the suite read and write the same files, so these
// layouts are fixed byte for byte.
//
// Thread safety: constant data.

struct LayoutField {
  // Written into the binary form after a one-byte length. DecodeTableDefinition keeps only the
  // first 31 characters, and every name in these tables is shorter than that, so names come back
  // whole. FindField compares them without regard to case.
  std::string_view name;
  // Counted from 0, so a 1-based record position is offset + 1. Each offset must equal the end of
  // the field before it: in the client record, "Client Code" covers 4 + 7 = 11, which is where
  // "First 6 Last Name" starts.
  int offset = 0;
  // Bytes in the record, written three times in an entry: as logical size, length and record
  // manager length. IsContiguous rejects zero or negative values. The decoder also ties the length
  // to the kind, for example 4 for an auto-increment field and 2 for an integer.
  int length = 0;
  // Selects the three words WordsOf writes for the field. Every layout begins with a 4-byte
  // kAutoIncrement field at offset 0.
  FieldKind kind = FieldKind::kText;
  // Only packed decimal rows list it. The other rows leave it out and get 0, which
  // DecodeTableDefinition requires for every kind but packed decimal. For example, "Fee Budget $"
  // is 6 bytes with 2 decimals.
  int decimals = 0;
};

// A non-owning view. The span outlives nothing it points at only because the arrays it is built
// from are inline constexpr with static storage, and being constexpr lets EncodedSize and
// EncodeTableDefinitionInto run at compile time.
struct TableLayout {
  // Its length is written as one byte, so it must stay under 256 characters or encoding throws.
  std::string_view name;  // the definition name, upper case
  // Span order is field-number order, because the encoder numbers entries from 1 as it walks the
  // span.
  std::span<const LayoutField> fields;

  // Takes the end of the last field, which is the record length only when the fields are
  // contiguous. That is why each static_assert below checks both. For example, in SIMPLECD
  // "unassigned" gives 131 + 13 = 144. An empty layout gives 0.
  constexpr int RecordLength() const {
    return fields.empty() ? 0 : fields.back().offset + fields.back().length;
  }
};

// Fields follow one another from offset 0 with no gap and no overlap.
constexpr bool IsContiguous(const TableLayout& layout) {
  // next is the running end of the fields seen so far. After a 4-byte first field it is 4, so the
  // second field must start at 4.
  int next = 0;
  for (const LayoutField& field : layout.fields) {
    // A zero-length field is refused even when offsets line up, because it would add nothing to
    // next and hide a misplaced row. An empty layout passes with no fields checked.
    if (field.offset != next || field.length <= 0) return false;
    next += field.length;
  }
  return true;
}

namespace layouts {
using enum FieldKind;

// Client record: yclient.lf (clients) and clntsave.lf (deleted clients).
inline constexpr LayoutField kYClientFields[] = {
    // name, offset, length, kind, decimals
    {"AutoIncrement", 0, 4, kAutoIncrement},
    {"Client Code", 4, 7, kText},
    {"First 6 Last Name", 11, 6, kText},
    {"Client First Name", 17, 30, kText},
    {"Client Last Name", 47, 40, kText},
    {"Second Name Line", 87, 60, kText},
    {"Address Line 1", 147, 60, kText},
    {"Address Line 2", 207, 60, kText},
    {"City", 267, 30, kText},
    {"State Zip Country", 297, 30, kText},
    {"Phone 1", 327, 20, kText},
    {"Phone 2", 347, 20, kText},
    {"Office Code", 367, 2, kText},
    {"CCA", 369, 4, kText},
    {"Client Type 1", 373, 2, kText},
    {"Client Type 2", 375, 2, kText},
    {"Billing Rate Code", 377, 2, kText},
    {"Sales Tax", 379, 1, kText},
    {"Finance Charge", 380, 1, kText},
    {"Alt Billing Format", 381, 3, kText},
    {"Unassigned", 384, 6, kText},
    {"Threshhold", 390, 3, kPackedDecimal, 0},
};

// Matter (case) record: ycase.lf. The CTD fields are case-to-date totals.
inline constexpr LayoutField kYCaseFields[] = {
    // name, offset, length, kind, decimals
    {"AutoIncrement", 0, 4, kAutoIncrement},
    {"Client Code", 4, 7, kText},
    {"Case Suffix", 11, 7, kText},
    {"Alternate ID", 18, 20, kText},
    {"Alt Billing Format", 38, 3, kText},
    {"Description Line 1", 41, 50, kText},
    {"Resp Atty 1", 91, 4, kText},
    {"Resp Atty 2", 95, 4, kText},
    {"Resp Atty 3", 99, 4, kText},
    {"Department Code", 103, 2, kText},
    {"Case Type 1", 105, 2, kText},
    {"Case Type 2", 107, 2, kText},
    {"Case Type 3", 109, 2, kText},
    {"Sales Tax", 111, 1, kText},
    {"Finance Charge", 112, 1, kText},
    {"Statement Msg Code", 113, 2, kText},
    {"Fee BCC", 115, 1, kText},
    {"Cost BCC", 116, 1, kText},
    {"Case Status 1", 117, 1, kText},
    {"Case Status 2", 118, 1, kText},
    {"Billing Rate Code", 119, 2, kText},
    {"Ret Transfer Code", 121, 1, kText},
    {"LeftJustCaseSuffix", 122, 7, kText},
    {"First 10 Client Last", 129, 10, kText},
    {"Client Coord Atty", 139, 4, kText},
    {"Threshhold", 143, 3, kPackedDecimal, 0},
    {"Fee Budget $", 146, 6, kPackedDecimal, 2},
    {"Cost Budget $", 152, 6, kPackedDecimal, 2},
    {"Retainer Min $", 158, 4, kPackedDecimal, 0},
    {"Date Opened", 162, 6, kText},
    {"Date Last Update", 168, 6, kText},
    {"Date Last Payment", 174, 6, kText},
    {"Date Closed", 180, 6, kText},
    {"CTD act fees", 186, 6, kPackedDecimal, 2},
    {"CTD fee wd", 192, 6, kPackedDecimal, 2},
    {"CTD fee wu", 198, 6, kPackedDecimal, 2},
    {"CTD dir cost", 204, 6, kPackedDecimal, 2},
    {"CTD dir cost wd", 210, 6, kPackedDecimal, 2},
    {"CTD dir cost wu", 216, 6, kPackedDecimal, 2},
    {"CTD indirect cost", 222, 6, kPackedDecimal, 2},
    {"CTD indirect cost wd", 228, 6, kPackedDecimal, 2},
    {"CTD Indirect cost wu", 234, 6, kPackedDecimal, 2},
    {"CTD fee billings", 240, 6, kPackedDecimal, 2},
    {"CTD DC Billings", 246, 6, kPackedDecimal, 2},
    {"CTD IC Billings", 252, 6, kPackedDecimal, 2},
    {"CTD fc billings", 258, 6, kPackedDecimal, 2},
    {"CTD st billings", 264, 6, kPackedDecimal, 2},
    {"CTD ret billings", 270, 6, kPackedDecimal, 2},
    {"CTD fee payments", 276, 6, kPackedDecimal, 2},
    {"CTD DC Payments", 282, 6, kPackedDecimal, 2},
    {"CTD IC Payments", 288, 6, kPackedDecimal, 2},
    {"CTD FC Payments", 294, 6, kPackedDecimal, 2},
    {"CTD ST Payments", 300, 6, kPackedDecimal, 2},
    {"CTD Ret Payments", 306, 6, kPackedDecimal, 2},
    {"CTD fee adjustments", 312, 6, kPackedDecimal, 2},
    {"CTD DC Adjustments", 318, 6, kPackedDecimal, 2},
    {"CTD IC Adjustments", 324, 6, kPackedDecimal, 2},
    {"CTD FC Adjustments", 330, 6, kPackedDecimal, 2},
    {"CTD ST Adjustments", 336, 6, kPackedDecimal, 2},
    {"CTD Ret Adjustments", 342, 6, kPackedDecimal, 2},
    {"CTD fee Transfers", 348, 6, kPackedDecimal, 2},
    {"CTD DC Transfers", 354, 6, kPackedDecimal, 2},
    {"CTD IC Transfers", 360, 6, kPackedDecimal, 2},
    {"CTD FC Transfers", 366, 6, kPackedDecimal, 2},
    {"CTD ST Transfers", 372, 6, kPackedDecimal, 2},
    {"CTD Ret Transfers", 378, 6, kPackedDecimal, 2},
    {"CTD Trust Debits", 384, 6, kPackedDecimal, 2},
    {"CTD Trust Credits", 390, 6, kPackedDecimal, 2},
    {"CTD fee hours", 396, 5, kPackedDecimal, 2},
    {"CTD fee wd hours", 401, 5, kPackedDecimal, 2},
    {"CTD fee wu hours", 406, 5, kPackedDecimal, 2},
    {"CaseClient", 411, 14, kText},
    {"RJCaseClient", 425, 14, kText},
};

// Employee record: yempl.lf.
inline constexpr LayoutField kEmpFields[] = {
    // name, offset, length, kind, decimals
    {"AutoIncrement", 0, 4, kAutoIncrement},
    {"Employee Code", 4, 4, kText},
    {"CAP Last Name", 8, 3, kText},
    {"Employee First Name", 11, 15, kText},
    {"Employee Last Name", 26, 20, kText},
    {"Employee Dept", 46, 2, kText},
    {"Employee Class", 48, 2, kText},
    {"String Hire Date", 50, 6, kText},
    {"Budget $", 56, 5, kPackedDecimal, 0},
    {"Budget Hours", 61, 3, kPackedDecimal, 0},
    {"Btrieve Hire Date", 64, 4, kEngineDate},
    {"Unassigned", 68, 6, kText},
};

// Code table record: ytable.lf; "type code" says which code list a record belongs to.
inline constexpr LayoutField kSimpleCdFields[] = {
    // name, offset, length, kind, decimals
    {"auto", 0, 4, kAutoIncrement},        {"type code", 4, 1, kText},
    {"transaction type", 5, 1, kText},     {"code", 6, 4, kText},
    {"stmt group function", 10, 1, kText}, {"Description", 11, 120, kText},
    {"unassigned", 131, 13, kText},
};

// Print default record: the print defaults file of one workstation.
inline constexpr LayoutField kPrintFields[] = {
    // name, offset, length, kind, decimals
    {"BtrIndex", 0, 4, kAutoIncrement},
    {"ReportNum", 4, 2, kText},
    {"DisplayNum", 6, 2, kInteger},
    {"RptName", 8, 20, kText},
    {"PrintSize", 28, 1, kText},
    {"DefPrntNum", 29, 2, kText},
    {"PageLen", 31, 3, kText},
    {"PrntToFile", 34, 1, kText},
    {"DirPath", 35, 40, kText},
    {"FileName", 75, 12, kText},
    {"PaperBinFirstPage", 87, 1, kText},
    {"PaperBinOtherPages", 88, 1, kText},
    {"Free", 89, 8, kText},
};

// Statement characteristics record: tsc.lc.
inline constexpr LayoutField kStChar1Fields[] = {
    // name, offset, length, kind, decimals
    {"Auto", 0, 4, kAutoIncrement},
    {"TableName", 4, 3, kText},
    {"TableNameSuffix", 7, 1, kText},
    {"LetterHead1", 8, 50, kText},
    {"LetterHead2", 58, 50, kText},
    {"LetterHead3", 108, 50, kText},
    {"LetterHead4", 158, 50, kText},
    {"Letterhead5", 208, 50, kText},
    {"TopToLetterHead", 258, 2, kPackedDecimal, 0},
    {"TopToCltName1", 260, 2, kPackedDecimal, 0},
    {"TopToCltName2", 262, 2, kPackedDecimal, 0},
    {"TopToPageNum", 264, 2, kPackedDecimal, 0},
    {"TopToReLine1", 266, 2, kPackedDecimal, 0},
    {"TopToReLine2", 268, 2, kPackedDecimal, 0},
    {"TopToDetail1", 270, 2, kPackedDecimal, 0},
    {"TopToDetail2", 272, 2, kPackedDecimal, 0},
    {"BottomMargin", 274, 2, kPackedDecimal, 0},
    {"PageLength", 276, 2, kPackedDecimal, 0},
    {"LeftMargin", 278, 2, kPackedDecimal, 0},
    {"RightMargin", 280, 2, kPackedDecimal, 0},
    {"BlankSpaceBtwnACol", 282, 2, kPackedDecimal, 0},
    {"NotUsed1", 284, 4, kText},
    {"HeaderDateFmt", 288, 1, kText},
    {"ReverseNameLine", 289, 1, kText},
    {"IncludeClient", 290, 1, kText},
    {"IncludeRA", 291, 1, kText},
    {"IncludeCCA", 292, 1, kText},
    {"IncludeInvNum", 293, 1, kText},
    {"OverStrikeLH", 294, 1, kText},
    {"DetailLHLines", 295, 1, kText},
    {"HeadComment1", 296, 60, kText},
    {"HeadComment2", 356, 60, kText},
    {"HeadComment3", 416, 60, kText},
    {"HeadComment4", 476, 60, kText},
    {"HeadComment5", 536, 60, kText},
    {"HeadComment6", 596, 60, kText},
    {"Headcomment7", 656, 60, kText},
    {"HeadComment8", 716, 60, kText},
    {"HeadComment9", 776, 60, kText},
    {"HeadComment10", 836, 60, kText},
    {"HeadComment11", 896, 60, kText},
    {"HeadComment12", 956, 60, kText},
    {"TailComment1", 1016, 60, kText},
    {"TailComment2", 1076, 60, kText},
    {"TailComment3", 1136, 60, kText},
    {"TailComment4", 1196, 60, kText},
    {"TailComment5", 1256, 60, kText},
    {"TailComment6", 1316, 60, kText},
    {"TailComment7", 1376, 60, kText},
    {"TailComment8", 1436, 60, kText},
    {"TailComment9", 1496, 60, kText},
    {"TailComment10", 1556, 60, kText},
    {"TailComment11", 1616, 60, kText},
    {"TailComment12", 1676, 60, kText},
    {"DateFmt", 1736, 1, kText},
    {"LanguageForMonth", 1737, 1, kText},
    {"SymbolForMoney", 1738, 3, kText},
    {"NotUsed2", 1741, 12, kText},
    {"CaseSeparatePage", 1753, 1, kText},
    {"ClientSumPrint", 1754, 1, kText},
    {"CltSumSeparatePage", 1755, 1, kText},
    {"ClientSOML", 1756, 1, kText},
    {"IncNonPrintData", 1757, 1, kText},
    {"PrintAR", 1758, 1, kText},
    {"MergeDetBalFwd", 1759, 1, kText},
    {"MergeDetFee", 1760, 1, kText},
    {"MergeDetCost", 1761, 1, kText},
    {"MergeDetPayAdj", 1762, 1, kText},
    {"MergeDetRet", 1763, 1, kText},
    {"MergeDetTr", 1764, 1, kText},
    {"ShowYtdCtd", 1765, 1, kText},
    {"NotUsed3", 1766, 37, kText},
    {"SepCaseCoverPage", 1803, 1, kText},
    {"TotCPChargeLine", 1804, 1, kText},
    {"PrintZeroBalStmt", 1805, 1, kText},
    {"AgingInterval", 1806, 2, kText},
    {"AgingIntervalNum", 1808, 1, kText},
    {"AgingCaption", 1809, 20, kText},
    {"OverstrikeTotals", 1829, 1, kText},
    {"CaseDescLines1", 1830, 2, kText},
    {"CaseDescLines2", 1832, 2, kText},
    {"ShowYTDBillings", 1834, 1, kText},
    {"ShowYTDPayments", 1835, 1, kText},
    {"ShowCTDBillings", 1836, 1, kText},
    {"ShowCTDPayments", 1837, 1, kText},
    {"NotUsed4", 1838, 15, kText},
    {"CaseDescCaption1", 1853, 25, kText},
    {"CaseDescCaption2", 1878, 25, kText},
    {"CaseDescCaption3", 1903, 25, kText},
    {"CaseDescCaption4", 1928, 25, kText},
    {"CaseDescCaption5", 1953, 25, kText},
    {"CaseDescCaption6", 1978, 25, kText},
    {"CaseDescCaption7", 2003, 25, kText},
    {"CaseDescCaption8", 2028, 25, kText},
    {"CaseDescCaption9", 2053, 25, kText},
    {"CaseDescCaption10", 2078, 25, kText},
    {"CaseDescCaption11", 2103, 25, kText},
    {"CaseDescCaption12", 2128, 25, kText},
    {"CaseDescCaption13", 2153, 25, kText},
    {"CaseDescCaption14", 2178, 25, kText},
    {"CaseDescCaption15", 2203, 25, kText},
    {"CaseDescCaption16", 2228, 25, kText},
    {"CaseDescCaption17", 2253, 25, kText},
    {"CaseDescCaption18", 2278, 25, kText},
    {"CaseDescCaption19", 2303, 25, kText},
    {"CaseDescCaption20", 2328, 25, kText},
    {"Letterhead1Tab", 2353, 2, kPackedDecimal, 0},
    {"Letterhead2Tab", 2355, 2, kPackedDecimal, 0},
    {"Letterhead3Tab", 2357, 2, kPackedDecimal, 0},
    {"Letterhead4Tab", 2359, 2, kPackedDecimal, 0},
    {"Letterhead5Tab", 2361, 2, kPackedDecimal, 0},
    {"NotUsed5", 2363, 20, kText},
    {"NotUsed6", 2383, 10, kText},
    {"NotUsed7", 2393, 5, kText},
    {"NotUsed8", 2398, 3, kText},
    {"NotUsed9", 2401, 3, kText},
};

// System options record: Sysop.lc, which holds one record.
inline constexpr LayoutField kSysop1Fields[] = {
    // name, offset, length, kind, decimals
    {"Btrindex", 0, 4, kAutoIncrement},
    {"Payordfee", 4, 1, kText},
    {"PayordDC", 5, 1, kText},
    {"PayordIC", 6, 1, kText},
    {"PayordFC", 7, 1, kText},
    {"PayordST", 8, 1, kText},
    {"PayordRET", 9, 1, kText},
    {"PayOld", 10, 1, kText},
    {"MatchAmt", 11, 1, kText},
    {"CatXInv", 12, 1, kText},
    {"DispOpen", 13, 1, kText},
    {"Free8", 14, 8, kText},
    {"DateFmt", 22, 1, kText},
    {"FlagFut", 23, 3, kText},
    {"FlagPast", 26, 3, kText},
    {"WarnDaysMSS", 29, 3, kText},
    {"ClCaAdd", 32, 1, kText},
    {"CaseID", 33, 1, kText},
    {"HrsRnd", 34, 1, kText},
    {"BlankToLeft", 35, 1, kText},
    {"BlankToRight", 36, 1, kText},
    {"WarnDaysTWTF", 37, 4, kText},
    {"Free2", 41, 2, kText},
    {"ClSalesTax", 43, 1, kText},
    {"ClFinChg", 44, 1, kText},
    {"UniqueCaseSuffix", 45, 1, kText},
    {"Free2a", 46, 2, kText},
    {"AltIDCap", 48, 1, kText},
    {"Free4", 49, 4, kText},
    {"ValStmt", 53, 1, kText},
    {"ValEcls", 54, 1, kText},
    {"ValEdpt", 55, 1, kText},
    {"ValCl1", 56, 1, kText},
    {"ValCa1", 57, 1, kText},
    {"ValCaDpt", 58, 1, kText},
    {"ValOff", 59, 1, kText},
    {"ValFGrp", 60, 1, kText},
    {"ValCGrp", 61, 1, kText},
    {"ValTrGrp", 62, 1, kText},
    {"ValPGrp", 63, 1, kText},
    {"ValAGrp", 64, 1, kText},
    {"ValRtGrp", 65, 1, kText},
    {"ValCal1", 66, 1, kText},
    {"ValCalp", 67, 1, kText},
    {"ValCl2", 68, 1, kText},
    {"ValCa2", 69, 1, kText},
    {"ValCa3", 70, 1, kText},
    {"Free11", 71, 11, kText},
    {"SkipBet", 82, 1, kText},
    {"IncFeeAnal", 83, 1, kText},
    {"SkipWith", 84, 1, kText},
    {"GroupTr", 85, 1, kText},
    {"SortFee", 86, 1, kText},
    {"ClSubTot", 87, 1, kText},
    {"BillAddPrint", 88, 1, kText},
    {"DetRecvPrint", 89, 1, kText},
    {"WAFeeAlloc", 90, 1, kText},
    {"RunCut", 91, 1, kText},
    {"ResBox", 92, 1, kText},
    {"ResBox1", 93, 125, kText},
    {"ResBox2", 218, 125, kText},
    {"Flop", 343, 1, kText},
    {"MaxChar", 344, 3, kText},
    {"LabelTab1", 347, 3, kText},
    {"LabelTab2", 350, 3, kText},
    {"LabelTab3", 353, 3, kText},
    {"ExitRemind", 356, 1, kText},
    {"Free111", 357, 11, kText},
    {"ExcludeZero", 368, 1, kText},
    {"Free", 369, 135, kText},
};
}  // namespace layouts

// Each array converts to a span of its own extent. The names are the definition names the encoder
// writes ahead of the version.
inline constexpr TableLayout kYClientLayout{"YCLIENT", layouts::kYClientFields};
inline constexpr TableLayout kYCaseLayout{"YCASE", layouts::kYCaseFields};
inline constexpr TableLayout kEmpLayout{"EMP", layouts::kEmpFields};
inline constexpr TableLayout kSimpleCdLayout{"SIMPLECD", layouts::kSimpleCdFields};
inline constexpr TableLayout kPrintLayout{"PRINT", layouts::kPrintFields};
inline constexpr TableLayout kStChar1Layout{"STCHAR1", layouts::kStChar1Fields};
inline constexpr TableLayout kSysop1Layout{"SYSOP1", layouts::kSysop1Fields};

// Checked at compile time. The client record ends with "Threshhold" at 390 + 3 = 393, the CL
// record length in records/StructureDefinitions.h.
static_assert(IsContiguous(kYClientLayout) && kYClientLayout.RecordLength() == 393);
// "RJCaseClient" ends the matter record at 425 + 14 = 439, the CA record length.
static_assert(IsContiguous(kYCaseLayout) && kYCaseLayout.RecordLength() == 439);
// "Unassigned" ends the employee record at 68 + 6 = 74.
static_assert(IsContiguous(kEmpLayout) && kEmpLayout.RecordLength() == 74);
// "unassigned" ends the code table record at 131 + 13 = 144.
static_assert(IsContiguous(kSimpleCdLayout) && kSimpleCdLayout.RecordLength() == 144);
// "Free" ends the print default record at 89 + 8 = 97.
static_assert(IsContiguous(kPrintLayout) && kPrintLayout.RecordLength() == 97);
// "NotUsed9" ends the statement characteristics record at 2401 + 3 = 2404.
static_assert(IsContiguous(kStChar1Layout) && kStChar1Layout.RecordLength() == 2404);
// "Free" ends the system options record at 369 + 135 = 504.
static_assert(IsContiguous(kSysop1Layout) && kSysop1Layout.RecordLength() == 504);

}  // namespace cw
