// Another workstation for the record manager tests, in a process of its own.
//
//   recmgr_peer            reads commands on standard input, one per line, and
//                          answers each with the status it got:
//                            open PATH [MODE] | lock CODE | read CODE |
//                            update CODE NAME | insert CODE NAME |
//                            begin | end | abort | quit
//                          and `name CODE` with the person's name (or the
//                          status when it cannot be read)
//                          (files of the People layout, RecordManagerTesting.h)
//   recmgr_peer --unprivileged
//                          the same as a user without special rights: a
//                          process of the superuser becomes "nobody" first, so
//                          that a folder's permissions hold for it
//   recmgr_peer move A B SEED
//                          moves amounts between the accounts of files A and B
//                          inside transactions, forever; writes "ready" after
//                          its first commit. The crash test kills it.
//   recmgr_peer count FILE N read|lock
//                          adds 1 to account 1 of FILE N times, each in a
//                          transaction of its own that reads the account
//                          plainly or with a lock; a transaction refused
//                          (80, 84, 85) is aborted and tried again. Writes
//                          "done RETRIES", or "failed STATUS" and ends with 1
//                          on any other status.

#include <unistd.h>

#include <chrono>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "tests/records/engine/RecordManagerTestAccounts.h"
#include "tests/records/engine/RecordManagerTesting.h"

namespace cw::testing {
namespace {

int Serve() {
  RecordHandle file;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command, first, second;
    words >> command >> first >> second;
    int status = RM_STATUS_INVALID_OPERATION;
    if (command == "quit") return 0;
    if (command == "open")
      status = file.Open(first, static_cast<int8_t>(second.empty() ? 0 : std::stoi(second)));
    else if (command == "lock")
      status = file.Get(RM_GET_EQUAL + RM_LOCK_SINGLE_NO_WAIT, 0, Padded(first, 8));
    else if (command == "read")
      status = file.Get(RM_GET_EQUAL, 0, Padded(first, 8));
    else if (command == "name") {
      status = file.Get(RM_GET_EQUAL, 0, Padded(first, 8));
      if (status == RM_STATUS_OK) {
        std::string name = file.record().substr(8, 16);
        std::cout << name.substr(0, name.find_last_not_of(' ') + 1) << std::endl;
        continue;
      }
    } else if (command == "update")
      status = file.Update(Person(first, second));
    else if (command == "insert")
      status = file.Insert(Person(first, second));
    else if (command == "begin")
      status = file.Begin();
    else if (command == "end")
      status = file.End();
    else if (command == "abort")
      status = file.Abort();
    std::cout << status << std::endl;
  }
  return 0;
}

int Move(const std::string& first, const std::string& second, unsigned seed) {
  RecordHandle files[2];
  if (files[0].Open(first) != RM_STATUS_OK || files[1].Open(second) != RM_STATUS_OK) return 1;
  std::mt19937 random(seed);
  bool announced = false;
  for (unsigned round = 0;; ++round) {
    if (files[0].Begin() != RM_STATUS_OK) return 2;
    int status = MoveBetweenAccounts(files, random);
    if (status == RM_STATUS_OK && round % 4 == 0)
      status = ChurnScratchAccounts(files[round / 4 % 2], round);
    if (status != RM_STATUS_OK) {
      files[0].Abort();
      continue;
    }
    if (files[0].End() != RM_STATUS_OK) continue;
    if (!announced) {
      std::cout << "ready" << std::endl;
      announced = true;
    }
  }
}

bool Refused(int status) {
  return status == RM_STATUS_CONFLICT || status == RM_STATUS_RECORD_LOCKED ||
         status == RM_STATUS_FILE_LOCKED;
}

int Count(const std::string& path, int increments, const std::string& read) {
  const uint16_t lockBias = read == "lock" ? RM_LOCK_SINGLE_NO_WAIT : 0;
  RecordHandle file;
  int status = file.Open(path);
  std::mt19937 random(static_cast<unsigned>(::getpid()));
  // A refused workstation steps back a moment, so that the one holding the
  // file gets the processor to commit rather than all of them spinning.
  std::uniform_int_distribution<int> backOff(0, 2000);
  long retries = 0;
  for (int done = 0; status == RM_STATUS_OK && done < increments;) {
    status = file.Begin();
    if (status == RM_STATUS_OK) status = AddToAccount(file, 1, 1, lockBias);
    if (status == RM_STATUS_OK) status = file.End();
    if (status == RM_STATUS_OK) {
      ++done;
    } else if (Refused(status)) {
      file.Abort();  // 39 when End already ended it
      ++retries;
      status = RM_STATUS_OK;
      std::this_thread::sleep_for(std::chrono::microseconds(backOff(random)));
    }
  }
  if (status != RM_STATUS_OK) {
    std::cout << "failed " << status << std::endl;
    return 1;
  }
  std::cout << "done " << retries << std::endl;
  return 0;
}

// The superuser ignores permissions; "nobody" (65534) does not.
bool DropPrivileges() {
  constexpr uid_t kNobody = 65534;
  if (::geteuid() != 0) return true;
  return ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

}  // namespace
}  // namespace cw::testing

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "move")
    return cw::testing::Move(argv[2], argv[3], static_cast<unsigned>(std::stoul(argv[4])));
  if (argc == 5 && std::string(argv[1]) == "count")
    return cw::testing::Count(argv[2], std::stoi(argv[3]), argv[4]);
  if (argc == 2 && std::string(argv[1]) == "--unprivileged" && !cw::testing::DropPrivileges())
    return 3;
  return cw::testing::Serve();
}
