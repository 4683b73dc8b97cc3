/*
 * Reads and writes the workstation's address clip file. It walks kClipLines, whose member pointers
 * give both the order and the width of each part. Writing pads every part, ends each line with CR
 * LF and replaces the file in one step. Reading splits the text into lines, blanks control bytes
 * and fits each line to its width. ReadClipFile also creates an empty file when none exists.
 */
#include "client/ClipAddress.h"

#include "platform/FileNames.h"
#include "platform/TextUtil.h"
#include "records/FieldCodecs.h"

namespace cw {
namespace {

std::string BlankControlCharacters(std::string_view line) {
  std::string text(line);
  for (char& c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Only bytes below 0x20 and DEL become blanks. Bytes of 0x80 and above are kept, since
    // Windows-1252 letters lie there.
    if (byte < 0x20 || byte == 0x7F) c = ' ';
  }
  return text;
}

}  // namespace

std::string ClipFileName(const std::string& workstation_id) {
  return "addrclip." + workstation_id;
}

std::string ClipFilePath(Env& env, const std::string& data_folder,
                         const std::string& workstation_id) {
  return ResolveFileName(env, data_folder, ClipFileName(workstation_id));
}

TClipAddress PaddedToWidths(TClipAddress clip) {
  for (const ClipLine& line : kClipLines) {
    std::string& part = clip.*line.part;
    if (part.size() < line.width) part.append(line.width - part.size(), ' ');
  }
  return clip;
}

std::string ClipFileText(const TClipAddress& clip) {
  const TClipAddress padded = PaddedToWidths(clip);
  std::string text;
  for (const ClipLine& line : kClipLines) {
    text += padded.*line.part;
    text += "\r\n";
  }
  return text;
}

std::optional<TClipAddress> ParseClipFile(std::string_view text) {
  // Only wholly empty text is absent. A text of just "\r\n" gives a clip whose parts are all
  // blanks.
  if (text.empty()) return std::nullopt;
  TClipAddress clip;
  for (const ClipLine& line : kClipLines) {
    std::string_view value;
    // Once the text runs out, every remaining part reads as empty and is padded to blanks. For
    // example, a two-line file gives blank address and phone parts.
    if (!text.empty()) {
      const std::size_t end = text.find('\n');
      value = text.substr(0, end);
      // A last line with no line end takes the rest of the text.
      text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
      // Dropping a trailing CR lets both CR LF and LF line ends read the same way.
      if (!value.empty() && value.back() == '\r') value.remove_suffix(1);
    }
    clip.*line.part = PadText(BlankControlCharacters(value), line.width);
  }
  return clip;
}

Status ReadClipFile(Env& env, const std::string& path, std::optional<TClipAddress>* clip) {
  // The clip is cleared first, so every failure and the missing-file case leave it absent.
  clip->reset();
  std::string text;
  Status status = env.ReadFile(path, &text);
  // A missing file returns the status of creating it empty.
  if (status.IsNotFound()) return env.WriteFile(path, "");
  if (!status.ok()) return status;
  *clip = ParseClipFile(text);
  return Status::Ok();
}

Status WriteClipFile(Env& env, const std::string& path, const TClipAddress& clip) {
  return WriteFileAtomically(env, path, ClipFileText(clip));
}

std::string ClipNameLine(const TClipAddress& clip) {
  const std::string_view first = TrimTrailingSpaces(clip.first_name);
  const std::string_view last = TrimTrailingSpaces(clip.last_name);
  // Example: a blank first name and "Smith" give "Smith"; "Ann" and "Smith" give "Ann Smith".
  if (first.empty()) return std::string(last);
  return std::string(first) + " " + std::string(last);
}

}  // namespace cw
