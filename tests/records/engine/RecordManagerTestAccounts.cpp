/*
 * Builds and drives the account files the crash test checks. Each record is a 4-byte little-endian
 * account number followed by an 8-byte signed balance. A transfer subtracts and adds the same
 * amount, and the scratch churn inserts and deletes zero-balance accounts. Because of that, the
 * combined total of the files stays at their opening balances. ReadAccounts sums every balance and
 * compares the record count with the one Stat reports.
 */
#include "tests/records/engine/RecordManagerTestAccounts.h"

namespace cw::testing {
namespace {

constexpr uint32_t kFirstScratch = 1000;
// From round 40 on, each churn deletes the scratch account inserted 40 rounds earlier: round 45
// deletes account 1005.
constexpr unsigned kScratchKept = 40;

std::string Number(uint32_t number) {
  return LittleEndian(number, 4);
}

}  // namespace

int AddToAccount(RecordHandle& file, uint32_t number, int64_t amount, uint16_t lockBias) {
  // A nonzero Get status is returned unchanged; on success, Update rewrites the record this Get
  // positioned on.
  if (int status = file.Get(RM_GET_EQUAL + lockBias, 0, Number(number))) return status;
  int64_t balance = FromLittleEndian(file.record(), 4, 8);
  return file.Update(Account(number, balance + amount));
}

std::string Account(uint32_t number, int64_t balance) {
  return Number(number) + LittleEndian(balance, 8);
}

int CreateAccounts(const std::string& path) {
  RecordHandle file;
  if (int status = file.Create(
          path, CreateBuffer(12, {{1, 4, 0, RM_TYPE_UNSIGNED},
                                  {5, 8, RM_KEY_DUPLICATES | RM_KEY_MODIFIABLE, RM_TYPE_INTEGER}})))
    return status;
  if (int status = file.Open(path)) return status;
  for (uint32_t number = 1; number <= kAccounts; ++number) {
    // Any failed insert stops creation and leaves the file open in the local handle.
    if (int status = file.Insert(Account(number, kOpeningBalance))) return status;
  }
  return file.Close();
}

int MoveBetweenAccounts(RecordHandle files[2], std::mt19937& random) {
  std::uniform_int_distribution<uint32_t> account(1, kAccounts);
  std::uniform_int_distribution<int> file(0, 1);
  std::uniform_int_distribution<int64_t> amount(1, 100);
  int64_t moved = amount(random);
  if (int status = AddToAccount(files[file(random)], account(random), -moved)) return status;
  // The two file picks are independent, so both halves may land in the same file or even the same
  // account.
  return AddToAccount(files[file(random)], account(random), moved);
}

int ChurnScratchAccounts(RecordHandle& file, unsigned round) {
  if (int status = file.Insert(Account(kFirstScratch + round, 0))) return status;
  if (round < kScratchKept) return RM_STATUS_OK;
  int status = file.Get(RM_GET_EQUAL, 0, Number(kFirstScratch + round - kScratchKept));
  if (status == RM_STATUS_KEY_NOT_FOUND) return RM_STATUS_OK;  // it went to the other file
  return status != RM_STATUS_OK ? status : file.Delete();
}

int ReadAccounts(const std::string& path, int64_t* total, bool* countsAgree) {
  RecordHandle file;
  if (int status = file.Open(path)) return status;
  *total = 0;
  int64_t records = 0;
  int status = file.Get(RM_GET_FIRST, 0);
  // The loop walks key 0 from first to last and ends on the first status that is not OK.
  for (; status == RM_STATUS_OK; status = file.Get(RM_GET_NEXT, 0)) {
    *total += FromLittleEndian(file.record(), 4, 8);
    ++records;
  }
  // Only end of file means every record was read; any other status is answered as is.
  if (status != RM_STATUS_END_OF_FILE) return status;
  std::string stat;
  if ((status = file.Stat(&stat))) return status;
  *countsAgree = FromLittleEndian(stat, 6, 4) == records;
  return file.Close();
}

}  // namespace cw::testing
