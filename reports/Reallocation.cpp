/*
 * Reallocates dummy transactions through a RecordFileLayer, with calls in the order OpenFiles,
 * BuildCaseList, Process and CloseFiles. Process walks each case's fee transactions on index 1.
 * For each one to reallocate it saves a bookmark, checks billing on the sequence index, and lets
 * Reallocate convert the dummy, delete foreign receptors and insert new ones in one record-manager
 * transaction. Every helper that moves the fee file off index 1 restores the index and bookmark,
 * so the outer ReadNext continues from the dummy.
 */
#include "reports/Reallocation.h"

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/TextUtil.h"
#include "records/FieldCodecs.h"
#include "records/FileDates.h"
#include "records/RecordFileLayer.h"
#include "records/SilentAbort.h"
#include "reports/FeeSplit.h"
#include "reports/ReallocationRules.h"

namespace cw {
namespace {

constexpr int kClientFile = 1;
constexpr int kCaseFile = 2;
constexpr int kFeeSplitFile = 4;
constexpr int kBillingFormatFile = 8;
constexpr int kFeeFile = 10;
constexpr int kHistoryFile = 12;

// Index 1 orders by case key, index 5 by sequence number.
constexpr int kCaseIndex = 1;
constexpr int kSequenceIndex = 5;

constexpr std::size_t kCaseKeyLength = 14;
// Fee transaction bytes, from 0.
constexpr std::size_t kFeeCaseKey = 4;
// The 0-based counterparts of the fee fields in ReallocationRules: date 20, handling 37, invoice
// 65 and sequence 73 there become 19, 36, 64 and 72 here.
constexpr std::size_t kFeeDate = 19;
constexpr std::size_t kFeeHandling = 36;
constexpr std::size_t kFeeInvoice = 64;
constexpr std::size_t kFeeSequence = 72;
constexpr std::size_t kSequenceLength = 8;
constexpr std::size_t kInvoiceLength = 8;
// Case list entry characters, from 0.
constexpr std::size_t kEntryAltFormat = 14;
// An entry is client (0-6), case (7-13), alternate format (14-16), status 2 (17) and rate code
// (18-19), 20 characters, as CaseListEntry builds it.
constexpr std::size_t kEntryStatus2 = 17;
constexpr std::size_t kEntryRateCode = 18;

std::string Sequence(const std::string& fee) {
  return fee.substr(kFeeSequence, kSequenceLength);
}

bool Blank(std::string_view text) {
  return TrimAscii(text).empty();
}

// A layer read buffer: the layer refuses an empty one and grows a short one.
std::string ReadBuffer() {
  return std::string(1, ' ');
}

bool DummyCase(const std::string& entry) {
  // Reads position 17 without a bounds check, so the entry must already have passed CheckEntry.
  return entry[kEntryStatus2] == 'D';
}

// Whether the fee transaction `fee` of the case of `entry` is a dummy
// transaction to reallocate. A receptor is never one, nor a transaction without
// a sequence number (it has no receptors, and every unnumbered transaction of
// the office would share its number); on an ordinary case only those still
// marked dummy are, so that ordinary work keeps its billed values.
bool ToReallocate(const std::string& fee, const std::string& entry, const std::string& start,
                  const std::string& end) {
  // A transaction with an invoice number is already billed.
  if (!Blank(std::string_view(fee).substr(kFeeInvoice, kInvoiceLength))) return false;
  const std::string date = fee.substr(kFeeDate, 6);
  // Both ends are included; the dates compare as six-character text.
  if (date < start || date > end) return false;
  const char handling = fee[kFeeHandling];
  // "R" is the handling BuildReceptorRecord writes on receptors.
  if (handling == 'R' || Blank(Sequence(fee))) return false;
  return DummyCase(entry) || handling == 'D';
}

void CheckEntry(const std::string& entry) {
  if (entry.size() != kCaseListEntryLength)
    throw std::invalid_argument("case list entry \"" + entry + "\" is not 20 characters long");
}

}  // namespace

Reallocation::Reallocation(RecordFileLayer& layer, std::string data_folder, std::string client_code,
                           std::string working_date)
    : layer_(layer),
      data_folder_(std::move(data_folder)),
      client_code_(std::move(client_code)),
      working_date_(std::move(working_date)),
      rates_(layer) {}

void Reallocation::OpenFiles() {
  layer_.SetStandardFileFolder(data_folder_);
  for (int file :
       {kCaseFile, kClientFile, kFeeFile, kHistoryFile, kFeeSplitFile, kBillingFormatFile}) {
    // Files already open are neither reopened nor recorded, so CloseFiles leaves them open.
    if (layer_.IsFileOpen(file)) continue;
    layer_.OpenStandardFile(file);
    opened_.push_back(file);
  }
  for (int file : {kCaseFile, kFeeFile, kFeeSplitFile, kBillingFormatFile})
    layer_.SetIndex(file, kCaseIndex);
  layer_.SetIndex(kHistoryFile, kSequenceIndex);
}

void Reallocation::CloseFiles() {
  // The rate lookup closes its own files before these.
  rates_.CloseFiles();
  while (!opened_.empty()) {
    const int file = opened_.back();
    opened_.pop_back();
    // Closes in reverse order of opening, skipping files that are no longer open.
    if (layer_.IsFileOpen(file)) layer_.CloseRecordFile(file);
  }
}

std::vector<std::string> Reallocation::BuildCaseList() {
  std::vector<std::string> cases;
  // Padded to 7 to compare with the first 7 characters of each entry.
  const std::string client = PadText(client_code_, 7);
  std::string record = ReadBuffer();
  bool end = false;
  // Searching from the client code padded to the 14-character case key starts at the client's
  // first case; the loop stops at the first entry of another client.
  bool found = layer_.LocateRecord(kCaseFile, PadText(client_code_, kCaseKeyLength), record, &end,
                                   RecordFileLayer::kSearchGreaterOrEqual);
  while (found && !end) {
    const std::string entry = CaseListEntry(record);
    if (entry.compare(0, 7, client) != 0) break;
    // Status 2 "R" marks a receptor case, which is left out.
    if (entry[kEntryStatus2] != 'R') cases.push_back(entry);
    layer_.ReadNext(kCaseFile, record, &end);
  }
  return cases;
}

int Reallocation::Process(const std::vector<std::string>& cases, const std::string& start_file_date,
                          const std::string& end_file_date, const Callbacks& callbacks) {
  auto status = [&](const std::string& text) {
    if (callbacks.status) callbacks.status(text);
  };
  // The display dates are made once, for every question and report line.
  const std::string start_text = DisplayDateFromFileDate(start_file_date, true);
  const std::string end_text = DisplayDateFromFileDate(end_file_date, true);
  int count = 0;
  for (std::size_t index = 0; index < cases.size(); ++index) {
    const std::string& entry = cases[index];
    // A malformed entry raises before anything of its case is written.
    CheckEntry(entry);
    const std::string key = entry.substr(0, kCaseKeyLength);
    status("Processing " + key + " ...");
    const bool tenth_hours = TenthHourBilling(entry);
    // A non-dummy case goes on only when the confirm callback exists and answers true.
    if (!DummyCase(entry) && !(callbacks.confirm_non_dummy &&
                               callbacks.confirm_non_dummy(NonDummyQuestion(
                                   entry, static_cast<int>(index), start_text, end_text))))
      continue;

    // Each case is searched by case key on index 1.
    layer_.SetIndex(kFeeFile, kCaseIndex);
    std::string fee = ReadBuffer();
    bool end = false;
    bool found =
        layer_.LocateRecord(kFeeFile, key, fee, &end, RecordFileLayer::kSearchGreaterOrEqual);
    // The fee's case key starts after its first 4 bytes; the loop stops at the first transaction
    // of another case.
    while (found && !end && fee.compare(kFeeCaseKey, kCaseKeyLength, key) == 0) {
      if (ToReallocate(fee, entry, start_file_date, end_file_date)) {
        // Saves the position in `fee` before Billed and Reallocate move the file; both return to
        // it.
        layer_.GetFileBookmark(kFeeFile, fee);
        if (!Billed(Sequence(fee), fee)) {
          Reallocate(entry, tenth_hours, fee);
          ++count;
          if (callbacks.report_line) callbacks.report_line(ReportLine(entry, start_text, end_text));
        }
      }
      // Reads on from the dummy, where Billed and Reallocate left the file.
      layer_.ReadNext(kFeeFile, fee, &end);
    }
  }
  status(CompletionText(count));
  return count;
}

bool Reallocation::TenthHourBilling(const std::string& entry) {
  std::string record = ReadBuffer();
  // The billing format key is the alternate format plus "2", for example "###2" for a case without
  // one; a missing record means no tenth-hour billing.
  return layer_.ReadEqual(kBillingFormatFile, entry.substr(kEntryAltFormat, 3) + "2", record) &&
         IsTenthHourFormat(record);
}

bool Reallocation::Billed(const std::string& sequence, std::string& fee) {
  std::string other = ReadBuffer();
  // A history record with the sequence marks it billed at once.
  if (layer_.ReadEqual(kHistoryFile, sequence, other)) return true;
  // Scans every fee transaction sharing the sequence, dummy and receptors alike; any invoice among
  // them counts as billed.
  layer_.SetIndex(kFeeFile, kSequenceIndex);
  bool invoiced = false;
  bool end = false;
  bool found =
      layer_.LocateRecord(kFeeFile, sequence, other, &end, RecordFileLayer::kSearchGreaterOrEqual);
  while (found && !end && Sequence(other) == sequence) {
    if (!Blank(std::string_view(other).substr(kFeeInvoice, kInvoiceLength))) {
      invoiced = true;
      break;
    }
    layer_.ReadNext(kFeeFile, other, &end);
  }
  // Back to case order at the dummy, so Process's ReadNext continues there.
  layer_.SetIndex(kFeeFile, kCaseIndex);
  layer_.GotoFileBookmark(kFeeFile, fee);
  return invoiced;
}

void Reallocation::Reallocate(const std::string& entry, bool tenth_hours, std::string& fee) {
  const FeeTransaction dummy = DecodeFeeTransaction(fee);
  // On a case with a blank rate code, a fee-type dummy passes amount 0, which makes
  // ComputeReceptorAmounts look the rate up.
  const bool clear_actual_amount = Blank(entry.substr(kEntryRateCode, 2)) && dummy.type == 'F';
  const std::int64_t amount = clear_actual_amount ? 0 : dummy.actual_amount;

  // The update, the deletions and the inserts commit or roll back together.
  layer_.BeginTransaction();
  try {
    // The conversion works on a copy, so `fee` keeps the bytes the bookmark was taken with.
    std::string converted = fee;
    if (ConvertDummyTransaction(converted, DummyCase(entry), clear_actual_amount))
      layer_.UpdateRecord(kFeeFile, std::string_view(converted).substr(4), fee);
    DeleteOtherReceptors(entry, dummy.sequence);
    // Receptors copy the converted record, but take the hours and amount read before conversion.
    WriteReceptors(entry, tenth_hours, converted, dummy.billable_hours, amount);
    layer_.CommitTransaction();
  } catch (...) {
    // The failure that ended the transaction is the one to report; a failed
    // rollback is undone by the record manager when the program ends.
    try {
      layer_.RollbackTransaction();
    } catch (const SilentAbort&) {
    }
    throw;
  }
  // The steps above leave the file on the sequence index; this restores case order at the dummy.
  layer_.SetIndex(kFeeFile, kCaseIndex);
  layer_.GotoFileBookmark(kFeeFile, fee);
}

void Reallocation::DeleteOtherReceptors(const std::string& entry, const std::string& sequence) {
  layer_.SetIndex(kFeeFile, kSequenceIndex);
  std::string other = ReadBuffer();
  bool end = false;
  bool found =
      layer_.LocateRecord(kFeeFile, sequence, other, &end, RecordFileLayer::kSearchGreaterOrEqual);
  while (found && !end && Sequence(other) == sequence) {
    // Deletes every transaction of the sequence whose case key differs from this case; the dummy,
    // on this case, stays.
    if (other.compare(kFeeCaseKey, kCaseKeyLength, entry, 0, kCaseKeyLength) != 0)
      layer_.DeleteRecord(kFeeFile);
    layer_.ReadNext(kFeeFile, other, &end);
  }
  layer_.SetIndex(kFeeFile, kCaseIndex);
}

void Reallocation::WriteReceptors(const std::string& entry, bool tenth_hours,
                                  const std::string& dummy_record, std::int64_t hours,
                                  std::int64_t amount) {
  const FeeTransaction dummy = DecodeFeeTransaction(dummy_record);
  const std::string key = entry.substr(0, kCaseKeyLength);
  std::string record = ReadBuffer();
  bool end = false;
  bool found =
      layer_.LocateRecord(kFeeSplitFile, key, record, &end, RecordFileLayer::kSearchGreaterOrEqual);
  // Each fee split record of the case yields one receptor; its case key also sits at byte 4 from
  // 0.
  while (found && !end && record.compare(4, kCaseKeyLength, key) == 0) {
    const std::optional<FeeSplit> split = DecodeFeeSplit(record);
    // Raising here ends the transaction in Reallocate, which rolls back this dummy's deletions and
    // inserts.
    if (!split)
      throw SilentAbort("A fee split of " + std::string(TrimAscii(key.substr(0, 7))) + "-" +
                        std::string(TrimAscii(key.substr(7))) + " holds a damaged percentage.");
    const ReceptorAmounts amounts =
        ComputeReceptorAmounts(dummy.type, hours, amount, split->fractions, tenth_hours, [&] {
          return rates_.Find(TrimTrailingSpaces(dummy.employee), TrimTrailingSpaces(dummy.group),
                             split->receptor_client, split->receptor_case);
        });
    const std::string receptor = BuildReceptorRecord(dummy_record, *split, working_date_, amounts);
    layer_.InsertRecord(kFeeFile, std::string_view(receptor).substr(4));
    layer_.ReadNext(kFeeSplitFile, record, &end);
  }
}

std::string Reallocation::CompletionText(int count) {
  // One reallocation gets its own singular wording.
  if (count == 1) return "Processing complete. 1 dummy matter has been re-allocated";
  return "Processing complete. " + std::to_string(count) +
         " dummy transactions have been re-allocated";
}

std::string Reallocation::NonDummyQuestion(const std::string& entry, int index,
                                           const std::string& start_text,
                                           const std::string& end_text) {
  CheckEntry(entry);
  std::string question =
      std::string(TrimAscii(entry.substr(0, 7))) + "-" +
      std::string(TrimAscii(entry.substr(7, 7))) + " is not a dummy case." + "\r\r" +
      "Casewright is about to convert all unbilled dummy transactions for this case into "
      "non-dummy transactions." +
      "\r\r" +
      "This means that the dummy transaction's billable dollar amount will be changed from 0 to "
      "the actual dollar amount." +
      " In addition, all receptor transactions associated with the dummy transaction will be "
      "DELETED." +
      "\r\r" +
      "This applies to all dummy transactions and their associated receptors within the date "
      "range:  " +
      start_text + "   to   " + end_text + "\r\r" + "Are you sure this is what you want to do?";
  // Only from the third case in the list on does the question add that other cases go on
  // regardless.
  if (index >= 2)
    question += std::string("\r\r") + "Select YES to process this case.    Select NO to skip it." +
                "\r\r" +
                "This routine will continue to process other dummy cases for this client, if "
                "any, regardless of " +
                "what you select here.";
  return question;
}

std::string Reallocation::ReportLine(const std::string& entry, const std::string& start_text,
                                     const std::string& end_text) {
  // snprintf cuts the line at 127 characters; the entry is padded to 18 columns and each date to
  // 12.
  char line[128];
  std::snprintf(line, sizeof line, "     %-18s%-12s%-12s", entry.c_str(), start_text.c_str(),
                end_text.c_str());
  return line;
}

}  // namespace cw
