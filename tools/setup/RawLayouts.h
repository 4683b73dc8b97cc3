#pragma once

namespace cw::setup {

// Byte positions (from 1) of the record files that have no table definition and
// no field list in the program: other programs of the suite keep them, and the
// program reads only the bytes named here. Bytes 1-4 are the auto-increment
// number in every one of them.
struct RawField {
  int position;
  int length;
};

// Fee splits, FSplit.lf.
namespace fee_split {
inline constexpr int kLength = 40;
inline constexpr RawField kDummyMatter{5, 14};      // dummy client code (7) and case suffix (7)
inline constexpr RawField kReceptorMatter{19, 14};  // receptor client code and case suffix
inline constexpr RawField kFeePercent{33, 4};       // packed, four decimals: 50.0000 %
inline constexpr RawField kCostPercent{37, 4};
inline constexpr int kPercentDecimals = 4;
}  // namespace fee_split

// Employee billing rates, Yemrt.lf.
namespace employee_rate {
inline constexpr int kLength = 24;
inline constexpr RawField kEmployee{5, 4};
inline constexpr RawField kRateCode{9, 2};
inline constexpr RawField kRate{11, 5};  // packed, two decimals
}  // namespace employee_rate

// Group billing rates, ygrate.lf: the key is the holder letter (E employee, D
// department, M class), the holder code in 4, the basis letter (G group code,
// R billing rate code) and the basis code in 4.
namespace group_rate {
inline constexpr int kLength = 24;
inline constexpr RawField kKey{5, 10};
inline constexpr RawField kFlat{15, 1};  // "F": the rate is a flat amount per transaction
inline constexpr RawField kRate{16, 5};  // packed, two decimals
}  // namespace group_rate

// Delinquent account notes, NOTE.LF and NOTE.CLO.
namespace note {
inline constexpr int kLength = 97;
inline constexpr RawField kClient{5, 7};
inline constexpr RawField kMatter{
    12, 7};  // case suffix as the matter file stores it; blank for the client
inline constexpr RawField kKind{19, 1};  // "0": a delinquent note
inline constexpr RawField kText{20, 77};
}  // namespace note

// The case manager's template list, MASTER.DSC.
namespace template_list {
inline constexpr int kLength = 37;
inline constexpr RawField kName{5, 30};
inline constexpr RawField kNumber{35, 3};  // decimal text, right-aligned
}  // namespace template_list

// Workstation names, WSName.LC.
namespace workstation_name {
inline constexpr int kLength = 56;
inline constexpr RawField kId{5, 2};
inline constexpr RawField kName{7, 50};
}  // namespace workstation_name

// Additional coordinating attorneys, MultCCA.LF: the client code and ten entries
// of an employee code (4) and a share as text (5: "33.34", "100.0").
namespace attorney_shares {
inline constexpr int kLength = 101;
inline constexpr RawField kClient{5, 7};
inline constexpr int kFirstEntry = 12;
inline constexpr int kEntryLength = 9;
inline constexpr int kEntries = 10;
inline constexpr int kCodeLength = 4;
inline constexpr int kShareLength = 5;
}  // namespace attorney_shares

}  // namespace cw::setup
