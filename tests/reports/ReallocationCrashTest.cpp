// Crash safety of the reallocation: a process reallocating a client's many
// dummy transactions is killed at random moments, again and again, each time
// started anew over the same office. After every kill each dummy transaction,
// with every fee transaction of its sequence number, is exactly as it was
// before or exactly as a complete run leaves it, never a mix of the two.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "records/RecordFileLayer.h"
#include "reports/Reallocation.h"
#include "tests/records/engine/RecordManagerTesting.h"
#include "tests/reports/DummyTransactions.h"
#include "tests/reports/FeeRecordBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEnvironment.h"

namespace cw::testing {
namespace {

constexpr int kRuns = 10;
constexpr int kDummies = 200;
constexpr char kClient[] = "DUMMY1";
constexpr char kDate[] = "500601";
constexpr char kFirstSequence[] = "91000000";
constexpr int kFile = 40;

// Per sequence number, the records (without their auto-increment key) of
// every fee transaction holding it, sorted.
using Sequences = std::map<std::string, std::vector<std::string>>;

std::string SequenceOf(int dummy) {
  char sequence[9];
  std::snprintf(sequence, sizeof sequence, "91%06d", dummy);
  return sequence;
}

class ReallocationCrashTest : public ::testing::Test {
 protected:
  void WriteDummies() {
    RecordFileLayer writer(env_.manager());
    writer.OpenRecordFile(kFile, env_.data_folder() + "/Fee.lf");
    writer.BeginTransaction();
    for (int i = 0; i < kDummies; ++i) {
      for (const Fee& fee : DummyWithStaleReceptors(i, SequenceOf(i), kDate))
        writer.InsertRecord(kFile, FeeText(fee));
    }
    writer.CommitTransaction();
    writer.CloseRecordFile(kFile);
  }

  // The fee transactions of the dummies of this test in `folder`.
  Sequences Read(const std::string& folder) {
    RecordFileLayer reader(env_.manager());
    reader.OpenRecordFile(kFile, folder + "/Fee.lf");
    reader.SetIndex(kFile, 5);
    Sequences sequences;
    std::string record(1, ' ');
    bool end = false;
    bool found = reader.LocateRecord(kFile, kFirstSequence, record, &end, 3);
    for (; found && !end && record.compare(72, 2, kFirstSequence, 2) == 0;
         reader.ReadNext(kFile, record, &end))
      sequences[record.substr(72, 8)].push_back(record.substr(4));
    reader.CloseRecordFile(kFile);
    for (auto& [sequence, records] : sequences)
      std::sort(records.begin(), records.end());
    return sequences;
  }

  // What a complete run leaves, from a run on a copy of the office; sets
  // `run_time` to how long it took, as the range of moments to kill the peer.
  Sequences CompleteRun(std::chrono::microseconds& run_time) {
    std::filesystem::copy(env_.data_folder(), copy_.path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    RecordFileLayer layer(env_.manager());
    Reallocation run(layer, copy_.path(), kClient, "450301");
    const auto start = std::chrono::steady_clock::now();
    run.OpenFiles();
    EXPECT_EQ(kDummies, run.Process(run.BuildCaseList(), kDate, kDate, {}));
    run.CloseFiles();
    run_time = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    return Read(copy_.path());
  }

  ChildProcess StartPeer() {
    return ChildProcess(CASEWRIGHT_TEST_REALLOCATION_PEER,
                        {env_.data_folder(), kClient, kDate, kDate});
  }

  TestEnvironment env_{[](setup::InitOptions& o) { o.demo = true; }};
  TempFolder copy_;
};

TEST_F(ReallocationCrashTest, EachDummyIsWhollyOldOrWhollyReallocatedWhenEverTheRunDies) {
  WriteDummies();
  const Sequences before = Read(env_.data_folder());
  std::chrono::microseconds run_time{0};
  const Sequences after = CompleteRun(run_time);
  ASSERT_EQ(static_cast<std::size_t>(kDummies), before.size());
  ASSERT_EQ(static_cast<std::size_t>(kDummies), after.size());
  for (const auto& [sequence, records] : before)
    ASSERT_NE(records, after.at(sequence)) << sequence << ": the run would change nothing";

  // Every run starts again from the first dummy, so the kills come later and
  // later: the runs reach into the old records bit by bit, and many of them die
  // where the old are being replaced, before a complete run is more likely.
  std::mt19937 random(20261213);
  for (int run = 0; run < kRuns; ++run) {
    std::uniform_int_distribution<std::int64_t> pause(0, run_time.count() * (run + 1) / kRuns);
    ChildProcess peer = StartPeer();
    ASSERT_EQ("ready", peer.ReadLine()) << "run " << run;
    std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
    peer.Kill();

    const Sequences now = Read(env_.data_folder());
    ASSERT_EQ(before.size(), now.size()) << "run " << run;
    for (const auto& [sequence, records] : now) {
      EXPECT_TRUE(records == before.at(sequence) || records == after.at(sequence))
          << "run " << run << ": sequence " << sequence << " is half reallocated";
    }
  }

  // A run left to finish over what the killed runs left gives a complete run's result.
  ChildProcess peer = StartPeer();
  ASSERT_EQ("ready", peer.ReadLine());
  EXPECT_EQ("done " + std::to_string(kDummies), peer.ReadLine(std::chrono::minutes(2)));
  EXPECT_EQ(0, peer.Wait());
  EXPECT_EQ(after, Read(env_.data_folder()));
}

}  // namespace
}  // namespace cw::testing
