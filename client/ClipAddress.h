#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Env.h"
#include "platform/Status.h"

namespace cw {

// The workstation's address clip: the name and address of a client copied on
// the client screen, kept in a file of the data folder so that it outlasts the
// program run and can be pasted into another client later. Each workstation has
// its own file, named after its ID.
//
// The file is plain Windows-1252 text of nine lines, one per part in the order
// of kClipLines, each ended by CR LF and padded with blanks to its width. A value
// longer than its width is written whole; reading cuts or pads every line to
// exactly its width, and a line the file lacks reads as empty.
//
// Thread safety: plain values and functions; the file functions as the Env.

// The nine parts, record text, each as wide as its line (once read).
struct TClipAddress {
  std::string first_name;
  std::string last_name;
  std::string additional_name;
  std::string address_line_1;
  std::string address_line_2;
  std::string city;
  std::string state_zip_country;
  std::string phone_1;
  std::string phone_2;

  bool operator==(const TClipAddress&) const = default;
};

// One line of the clip file: the part it holds and its width.
struct ClipLine {
  std::string TClipAddress::*part;
  std::size_t width;
};

inline constexpr std::array<ClipLine, 9> kClipLines = {{
    {&TClipAddress::first_name, 30},
    {&TClipAddress::last_name, 40},
    {&TClipAddress::additional_name, 60},
    {&TClipAddress::address_line_1, 60},
    {&TClipAddress::address_line_2, 60},
    {&TClipAddress::city, 30},
    {&TClipAddress::state_zip_country, 30},
    {&TClipAddress::phone_1, 20},
    {&TClipAddress::phone_2, 20},
}};

// "addrclip." and the workstation ID.
std::string ClipFileName(const std::string& workstation_id);
// The clip file of the workstation in `data_folder`, spelt as it is on disk when
// it exists in another mix of case.
std::string ClipFilePath(Env& env, const std::string& data_folder,
                         const std::string& workstation_id);

// `clip` with each part padded with blanks to its width; a longer part stays whole.
TClipAddress PaddedToWidths(TClipAddress clip);

// The file's text for `clip`.
std::string ClipFileText(const TClipAddress& clip);
// The clip a file's text holds; absent when the text holds no line at all. Line
// ends are CR LF or LF; control characters a damaged file may hold read as
// blanks, so that they never reach a client record.
std::optional<TClipAddress> ParseClipFile(std::string_view text);

// Reads the clip file at `path` into `clip`: absent when the file holds no line.
// A missing file is created empty (and reads as absent).
Status ReadClipFile(Env& env, const std::string& path, std::optional<TClipAddress>* clip);
// Replaces the clip file at `path` with `clip` in one step: a reader sees the old
// or the new address, never part of one.
Status WriteClipFile(Env& env, const std::string& path, const TClipAddress& clip);

// The client-name line of the paste choices: first and last name without their
// trailing blanks, joined by a blank; the last name alone when there is no first.
std::string ClipNameLine(const TClipAddress& clip);

}  // namespace cw
