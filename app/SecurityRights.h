#pragma once

#include <array>
#include <functional>
#include <string>

namespace cw {

// The user's security rights as the suite's security administration stored them:
// three arrays of one-letter entries numbered from 1. An entry allows its
// function only when it is exactly "Y"; before loading every entry is empty and
// so refuses.
//
// Thread safety: loaded once on the user-interface thread, then read-only.
struct UserRights {
  static constexpr int kFileRights = 99;
  static constexpr int kFunctionRights = 26;
  static constexpr int kReportRights = 26;

  std::array<std::string, kFileRights> file;
  std::array<std::string, kFunctionRights> function;
  std::array<std::string, kReportRights> report;

  // REQUIRES: 1 <= right <= the array's size.
  bool FileAllows(int right) const { return Allows(file.at(right - 1)); }
  bool FunctionAllows(int right) const { return Allows(function.at(right - 1)); }
  bool ReportAllows(int right) const { return Allows(report.at(right - 1)); }
  static bool Allows(const std::string& entry) { return entry == "Y"; }
};

// The refusal shown when a right is missing.
inline constexpr const char* kNoAccessMessage = "Sorry, you don't have access to this function.";

// Reads one Host value by name (the settings store's Host-only reader, which
// shows its own message when it cannot).
using HostValueReader = std::function<std::string(const std::string& name)>;

// Each loads one set from its values, checks its check sum and decodes it into
// `rights`. False when the set is damaged (a value empty or not a number, or a
// check sum that does not match); `rights` is then left as it was. They show no
// message themselves.
bool LoadReportRights(const HostValueReader& read, UserRights* rights);
bool LoadFileRights(const HostValueReader& read, UserRights* rights);
bool LoadFunctionRights(const HostValueReader& read, UserRights* rights);

// Loads report, file and function rights in that order, as the program does once
// at start. A damaged set shows the security message with its code (14 report,
// 12 file, 13 function); damaged file rights skip the function rights. Any
// damaged set asks the program to terminate. True when all three loaded.
bool LoadUserRights(const HostValueReader& read, UserRights* rights);

// "This user's security data are not valid. ..." for `code`, naming where the
// damage lies: "system" for 0 or a code that is not a number, "security file" for
// 1 to 9, nothing for 10, "registry" above 10.
std::string SecurityMessage(const std::string& code);

}  // namespace cw
