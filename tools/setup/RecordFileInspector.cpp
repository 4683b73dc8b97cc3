/*
 * Reads a record file's layout and records through the record manager binding. OpenFile opens the
 * file read-only, keeps the position block and key buffer that every call needs, and closes the
 * file when it goes. ReadInfo decodes the manager's stat buffer into RecordFileInfo, which
 * PrintRecordFileInfo writes as text. DumpRecordFile reads the layout to size its buffer and check
 * the key, then walks that key from first to last.
 */
#include "tools/setup/RecordFileInspector.h"

#include <array>
#include <cstdio>

#include "platform/Cp1252.h"
#include "records/RecordManagerApi.h"
#include "tools/setup/SetupError.h"

namespace cw::setup {
namespace {

// The stat buffer holds a 16-byte header, then one 16-byte description per key segment.
constexpr std::size_t kSegmentSize = 16;

// Little-endian 16-bit value: bytes 0x89 0x01 give 0x0189, that is 393.
int Word(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint8_t>(bytes[at]) | (static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

// Little-endian 32-bit value, built from the highest byte down: bytes FA 00 00 00 give 250.
long Long(const std::string& bytes, std::size_t at) {
  unsigned long value = 0;
  for (std::size_t i = 4; i-- > 0;)
    value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  return static_cast<long>(value);
}

const char* TypeName(int type) {
  switch (type) {
    case RM_TYPE_STRING:
      return "string";
    case RM_TYPE_INTEGER:
      return "integer";
    case RM_TYPE_UNSIGNED:
      return "unsigned";
    case RM_TYPE_AUTOINCREMENT:
      return "autoincrement";
  }
  return "unknown";
}

// One open file of the record manager, closed when it goes.
class OpenFile {
 public:
  // A failed load is reported with the manager's message. The path goes into the zero-filled key
  // buffer; a path as long as the buffer is refused, so a terminating zero always follows it.
  OpenFile(RecordManagerBinding& binding, const std::string& path)
      : binding_(binding), path_(path) {
    std::string message;
    if (!binding_.Load(&message))
      throw SetupError("The record manager cannot be loaded: " + message);
    if (path.size() >= key_.size()) throw SetupError("The path " + path + " is too long.");
    std::copy(path.begin(), path.end(), key_.begin());
    std::uint16_t length = 0;
    Check(binding_.Call(RM_OPEN, block_.data(), nullptr, &length, key_.data(), 255,
                        RM_MODE_READ_ONLY),
          "open");
    // Set only once the open has succeeded, so the destructor closes only a file that is open.
    open_ = true;
  }
  ~OpenFile() {
    if (open_) {
      std::uint16_t length = 0;
      binding_.Call(RM_CLOSE, block_.data(), nullptr, &length, key_.data(), 255, 0);
    }
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  // The operation's status; `data` grows to hold what the record manager may return.
  int Call(std::uint16_t operation, std::string& data, int key_number) {
    // The length goes in as the room in `data` and comes back as what was returned; `data` is
    // trimmed to it only on success and keeps its size otherwise.
    std::uint16_t length = static_cast<std::uint16_t>(data.size());
    key_.fill('\0');
    const int status = binding_.Call(operation, block_.data(), data.data(), &length, key_.data(),
                                     255, static_cast<std::int8_t>(key_number));
    if (status == RM_STATUS_OK) data.resize(length);
    return status;
  }

  void Check(int status, const std::string& what) {
    if (status != RM_STATUS_OK)
      throw SetupError("Cannot " + what + " " + path_ + ": status " + std::to_string(status) +
                       ", " + binding_.Describe(status));
  }

 private:
  RecordManagerBinding& binding_;
  std::string path_;
  std::array<char, RM_POSITION_BLOCK_SIZE> block_{};
  std::array<char, RM_KEY_BUFFER_SIZE> key_{};
  bool open_ = false;
};

// The header holds the record length at byte 0, the page size at 2, the key count at 4, the
// four-byte record count at 6, and the file flags at 10, whose bit 16 marks a key-only file.
RecordFileInfo ReadInfo(OpenFile& file) {
  std::string stat(RM_STAT_BUFFER_SIZE, '\0');
  file.Check(file.Call(RM_STAT, stat, 0), "read the layout of");
  RecordFileInfo info;
  info.record_length = Word(stat, 0);
  info.page_size = Word(stat, 2);
  const int key_count = Word(stat, 4);
  info.records = Long(stat, 6);
  info.key_only = (Word(stat, 10) & 16) != 0;
  std::size_t at = kSegmentSize;
  // Stops when the buffer runs out, even if fewer than `key_count` keys have been decoded.
  for (int k = 0; k < key_count && at + kSegmentSize <= stat.size(); ++k) {
    KeyInfo key;
    // A key runs over consecutive segments for as long as each one carries RM_KEY_SEGMENTED.
    // Duplicates and modifiable come from the first segment's flags only.
    for (bool more = true; more && at + kSegmentSize <= stat.size(); at += kSegmentSize) {
      const int flags = Word(stat, at + 4);
      if (key.segments.empty()) {
        key.duplicates = (flags & RM_KEY_DUPLICATES) != 0;
        key.modifiable = (flags & RM_KEY_MODIFIABLE) != 0;
      }
      // A segment without the extended-type flag is a string; otherwise byte 10 of its description
      // holds the type code.
      const int type = (flags & RM_KEY_EXTENDED_TYPE) != 0
                           ? static_cast<std::uint8_t>(stat[at + 10])
                           : static_cast<int>(RM_TYPE_STRING);
      key.segments.push_back({Word(stat, at), Word(stat, at + 2), TypeName(type),
                              (flags & RM_KEY_CASE_INSENSITIVE) != 0});
      more = (flags & RM_KEY_SEGMENTED) != 0;
    }
    info.keys.push_back(std::move(key));
  }
  return info;
}

// Bytes below 0x20, DEL and the backslash become \xNN, so a backslash in the output always starts
// an escape. Every other byte is converted on its own from Windows-1252 to UTF-8.
std::string Printable(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte < 0x20 || byte == 0x7F || c == '\\') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    } else {
      out += Cp1252ToUtf8(std::string_view(&c, 1));
    }
  }
  return out;
}

}  // namespace

RecordFileInfo InspectRecordFile(RecordManagerBinding& binding, const std::string& path) {
  OpenFile file(binding, path);
  return ReadInfo(file);
}

void PrintRecordFileInfo(const RecordFileInfo& info, std::ostream& out) {
  out << "Record length: " << info.record_length << "   Page size: " << info.page_size
      << "   Records: " << info.records << (info.key_only ? "   (key only)" : "") << "\n";
  for (std::size_t k = 0; k < info.keys.size(); ++k) {
    const KeyInfo& key = info.keys[k];
    out << "Key " << k << ": " << (key.duplicates ? "duplicates" : "unique")
        << (key.modifiable ? ", modifiable" : "") << ";";
    const char* joiner = " ";
    for (const SegmentInfo& segment : key.segments) {
      out << joiner << segment.position << "-" << segment.position + segment.length - 1 << " ("
          << segment.length << ") " << segment.type
          << (segment.case_insensitive ? ", ignoring case" : "");
      joiner = " + ";
    }
    out << "\n";
  }
}

void DumpRecordFile(RecordManagerBinding& binding, const std::string& path, int key, bool hex,
                    std::ostream& out) {
  OpenFile file(binding, path);
  const RecordFileInfo info = ReadInfo(file);
  if (key < 0 || key >= static_cast<int>(info.keys.size()))
    throw SetupError(path + " has no key " + std::to_string(key) + " (keys 0 to " +
                     std::to_string(info.keys.size() - 1) + ").");
  // The first read is RM_GET_FIRST and each later one is RM_GET_NEXT along the same key. End of
  // file ends the dump; any other failure throws.
  std::uint16_t operation = RM_GET_FIRST;
  for (;;) {
    // A fresh full-length buffer for each record, because a successful call trims the buffer to
    // the length returned.
    std::string record(static_cast<std::size_t>(info.record_length), '\0');
    const int status = file.Call(operation, record, key);
    if (status == RM_STATUS_END_OF_FILE) return;
    file.Check(status, "read");
    operation = RM_GET_NEXT;
    if (hex) {
      // Rows of sixteen bytes, each led by its offset counted from 1: a 24-byte record gives a row
      // "    1:" of sixteen bytes and a row "   17:" of eight.
      for (std::size_t row = 0; row < record.size(); row += 16) {
        char offset[32];
        std::snprintf(offset, sizeof offset, "%5zu:", row + 1);
        out << offset;
        for (std::size_t i = row; i < record.size() && i < row + 16; ++i) {
          char byte[4];
          std::snprintf(byte, sizeof byte, " %02X", static_cast<std::uint8_t>(record[i]));
          out << byte;
        }
        out << "\n";
      }
      out << "\n";
    } else {
      out << Long(record, 0) << "|" << Printable(std::string_view(record).substr(4)) << "\n";
    }
  }
}

}  // namespace cw::setup
