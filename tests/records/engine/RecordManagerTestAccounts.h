#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "tests/records/engine/RecordManagerTesting.h"

namespace cw::testing {

// Files of accounts that the crash test moves money between: 12-byte records,
// key 0 the account number (4 bytes unsigned, unique), key 1 the balance
// (8 bytes signed, duplicates, modifiable). Whatever moves, the total stays.
inline constexpr uint32_t kAccounts = 8;
inline constexpr int64_t kOpeningBalance = 1000;

std::string Account(uint32_t number, int64_t balance);
// Creates `path` with kAccounts accounts holding kOpeningBalance each.
int CreateAccounts(const std::string& path);
// Adds `amount` to the balance of account `number`, read first with the Get
// Equal bias `lockBias` (0 for a plain read, or a lock bias): two operations.
int AddToAccount(RecordHandle& file, uint32_t number, int64_t amount, uint16_t lockBias = 0);
// Moves a random amount from a random account of one file to a random account
// of the other (or the same) file: two updates.
int MoveBetweenAccounts(RecordHandle files[2], std::mt19937& random);
// Adds an empty account and deletes an older one, so that the files' pages
// split and merge while the totals stay.
int ChurnScratchAccounts(RecordHandle& file, unsigned round);
// Reads every account of `path`: their total, and whether the record count the
// file reports matches the records read. Answers a status.
int ReadAccounts(const std::string& path, int64_t* total, bool* countsAgree);

}  // namespace cw::testing
