/*
 * Finds a receptor fee's rate in up to three steps over the employee, group rate, case and
 * employee rate files. Each step's reads run inside Readable, which turns a SilentAbort from the
 * layer into a zero rate with source kNone; argument errors and failures to open a file still
 * propagate. Files open lazily, and a flag is set only when this lookup did the opening, so
 * CloseFiles spares files the caller had open.
 */
#include "reports/ReceptorRates.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/FileNames.h"
#include "platform/TextUtil.h"
#include "records/FieldCodecs.h"
#include "records/RecordFileLayer.h"
#include "records/SilentAbort.h"
#include "reports/RateRecords.h"

namespace cw {
namespace {

constexpr int kCaseFile = 2;
constexpr int kEmployeeFile = 3;
constexpr int kIndex = 1;
constexpr char kEmployeeRateTable[] = "Yemrt.lf;YE";
constexpr char kGroupRateTable[] = "ygrate.lf;YG";

// The case record's billing rate code, bytes 120-121.
constexpr std::size_t kBillRateCodeOffset = 119;
constexpr std::size_t kBillRateCodeLength = 2;

constexpr std::size_t kEmployeeCodeLength = 4;
constexpr std::size_t kClientCodeLength = 7;
constexpr std::size_t kCaseSuffixLength = 7;

// Only the length is checked, so an empty code passes; shorter codes are padded or keyed later.
void CheckLength(std::string_view code, std::size_t length, const char* what) {
  if (code.size() > length)
    throw std::invalid_argument(std::string(what) + " \"" + std::string(code) +
                                "\" is longer than " + std::to_string(length) + " characters");
}

std::optional<std::string> ReadRecord(RecordFileLayer& layer, int file, std::string_view key) {
  // The layer refuses an empty buffer and grows a short one to the record length.
  std::string record(1, ' ');
  // False from ReadEqual means no record has the key; anything the layer raises is not caught here
  // and reaches the enclosing Readable.
  if (!layer.ReadEqual(file, key, record)) return std::nullopt;
  return record;
}

// Runs the reads of one step; a record-file failure among them means no rate.
template <typename Reads>
bool Readable(Reads reads) {
  // Only SilentAbort is caught; true means the reads ran to the end, whether or not they found a
  // record.
  try {
    reads();
    return true;
  } catch (const SilentAbort&) {
    return false;
  }
}

struct GroupKey {
  RateHolder holder;
  RateSource source;
};

// The group rate of the first key of `keys` that exists in the file; nullopt
// when none exists or the first that exists holds a damaged rate.
template <std::size_t N>
std::optional<ReceptorRate> FirstGroupRate(RecordFileLayer& layer, int file,
                                           const GroupKey (&keys)[N], const RateHolders& holders,
                                           std::string_view employee, RateBasis basis,
                                           std::string_view basis_code) {
  for (const GroupKey& key : keys) {
    // The employee code is the default holder; department and class keys swap in the codes decoded
    // from the employee record.
    std::string_view holder_code = employee;
    if (key.holder == RateHolder::kDepartment) holder_code = holders.department;
    if (key.holder == RateHolder::kClass) holder_code = holders.employee_class;
    const std::optional<std::string> record =
        ReadRecord(layer, file, GroupRateKey(key.holder, holder_code, basis, basis_code));
    // A missing record tries the next key, so the order of the key arrays is the search order.
    if (!record) continue;
    const std::optional<GroupRate> rate = DecodeGroupRate(*record);
    if (!rate) return std::nullopt;
    return ReceptorRate{rate->cents, rate->flat, key.source};
  }
  return std::nullopt;
}

constexpr GroupKey kGroupCodeKeys[] = {
    {RateHolder::kEmployee, RateSource::kEmployeeForGroup},
    {RateHolder::kDepartment, RateSource::kDepartmentForGroup},
    {RateHolder::kClass, RateSource::kClassForGroup},
};
// The employee's own rate for a rate code lives in the employee rate file.
constexpr GroupKey kRateCodeKeys[] = {
    {RateHolder::kDepartment, RateSource::kDepartmentForRateCode},
    {RateHolder::kClass, RateSource::kClassForRateCode},
};

}  // namespace

ReceptorRateLookup::ReceptorRateLookup(RecordFileLayer& layer, ReceptorRateFiles files)
    : layer_(layer), files_(files) {}

ReceptorRate ReceptorRateLookup::Find(std::string_view employee, std::string_view group_code,
                                      std::string_view client, std::string_view case_suffix) {
  CheckLength(employee, kEmployeeCodeLength, "employee code");
  CheckLength(group_code, kEmployeeCodeLength, "group code");
  CheckLength(client, kClientCodeLength, "client code");
  CheckLength(case_suffix, kCaseSuffixLength, "case suffix");

  OpenStandard(kEmployeeFile, opened_employees_);
  std::optional<RateHolders> holders;
  const bool employee_read = Readable([&] {
    const std::optional<std::string> record =
        ReadRecord(layer_, kEmployeeFile, PadText(employee, kEmployeeCodeLength));
    if (record) holders = DecodeRateHolders(*record);
  });
  // A failed read, or an employee record that yields no holders, gives the default rate of 0, not
  // flat, source kNone.
  if (!employee_read || !holders) return {};

  // Both rate files are opened even with a blank group code, since the rate code step reads both;
  // a failure to open raises past Readable.
  OpenRateFile(files_.employee_rates, kEmployeeRateTable, opened_employee_rates_);
  OpenRateFile(files_.group_rates, kGroupRateTable, opened_group_rates_);
  // A group code of only spaces trims to empty and skips straight to the rate code step.
  if (!TrimTrailingSpaces(group_code).empty()) {
    std::optional<ReceptorRate> rate;
    // A read failure here ends the lookup with no rate, unlike a damaged group rate, which falls
    // through to the rate code.
    if (!Readable([&] {
          rate = FirstGroupRate(layer_, files_.group_rates, kGroupCodeKeys, *holders, employee,
                                RateBasis::kGroupCode, group_code);
        }))
      return {};
    // A damaged group rate does not end the search: the rate code may still give one.
    if (rate) return *rate;
  }

  OpenStandard(kCaseFile, opened_cases_);
  ReceptorRate rate;
  const bool case_read = Readable([&] {
    const std::optional<std::string> matter =
        ReadRecord(layer_, kCaseFile,
                   PadText(client, kClientCodeLength) + PadText(case_suffix, kCaseSuffixLength));
    // A missing case, or a record under 121 bytes that cannot hold the rate code, leaves the
    // default rate even though the step counts as read.
    if (!matter || matter->size() < kBillRateCodeOffset + kBillRateCodeLength) return;
    const std::string rate_code = matter->substr(kBillRateCodeOffset, kBillRateCodeLength);

    const std::optional<std::string> own =
        ReadRecord(layer_, files_.employee_rates, EmployeeRateKey(employee, rate_code));
    // An existing employee rate record decides even when its rate is damaged: the group rates are
    // then not searched.
    if (own) {
      const std::optional<std::int64_t> cents = DecodeEmployeeRate(*own);
      if (cents) rate = ReceptorRate{*cents, false, RateSource::kEmployeeForRateCode};
      return;
    }
    const std::optional<ReceptorRate> group =
        FirstGroupRate(layer_, files_.group_rates, kRateCodeKeys, *holders, employee,
                       RateBasis::kRateCode, rate_code);
    if (group) rate = *group;
  });
  return case_read ? rate : ReceptorRate{};
}

void ReceptorRateLookup::CloseFiles() {
  for (auto [number, opened] :
       {std::pair{kEmployeeFile, &opened_employees_}, std::pair{kCaseFile, &opened_cases_},
        std::pair{files_.employee_rates, &opened_employee_rates_},
        std::pair{files_.group_rates, &opened_group_rates_}}) {
    // Each flag is cleared only after its close returns, so a close that raises leaves that file
    // and the ones after it flagged for another try.
    if (!*opened) continue;
    layer_.CloseRecordFile(number);
    *opened = false;
  }
}

void ReceptorRateLookup::OpenStandard(int number, bool& opened) {
  // A file the caller already opened is used as it is and never flagged, so CloseFiles leaves it
  // open.
  if (layer_.IsFileOpen(number)) return;
  layer_.OpenStandardFile(number);
  opened = layer_.IsFileOpen(number);
}

void ReceptorRateLookup::OpenRateFile(int number, const char* table_name, bool& opened) {
  // An already open rate file keeps whatever index it has; SetIndex runs only on the path where
  // this lookup opens the file.
  if (layer_.IsFileOpen(number)) return;
  layer_.OpenRecordFile(number, JoinPath(layer_.standard_file_folder(), table_name));
  opened = layer_.IsFileOpen(number);
  layer_.SetIndex(number, kIndex);
}

}  // namespace cw
