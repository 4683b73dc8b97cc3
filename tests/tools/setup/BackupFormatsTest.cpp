// The digest and the manifest a backup is checked against.

#include <gtest/gtest.h>

#include "tools/setup/BackupManifest.h"
#include "tools/setup/SetupError.h"
#include "tools/setup/Sha256.h"

namespace cw::setup {
namespace {

// Each input is fed in pieces of 1, 63 and 4096 bytes, so the 64-byte block boundaries fall
// inside, between and across Update calls. The last piece is cut short by std::min, and the digest
// must be the same every time.
TEST(Sha256Test, MatchesTheStandardDigestsHoweverTheBytesArrive) {
  struct Case {
    std::string input;
    const char* digest;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) {
    for (std::size_t piece : {std::size_t{1}, std::size_t{63}, std::size_t{4096}}) {
      Sha256 hash;
      for (std::size_t at = 0; at < c.input.size(); at += piece)
        hash.Update(c.input.data() + at, std::min(piece, c.input.size() - at));
      EXPECT_EQ(c.digest, hash.Hex()) << c.input.size() << " bytes in pieces of " << piece;
    }
  }
}

// Covers one record file and one plain file, a path in a subfolder, and spaces in both the source
// and a path, all of which the text format has to carry.
BackupManifest Sample() {
  BackupManifest manifest;
  manifest.taken = "2026-12-13T09:30:00Z";
  manifest.source = "/srv/office data";
  manifest.entries.push_back({true, 8192, std::string(64, 'a'), "yclient.lf"});
  manifest.entries.push_back({false, 12, std::string(64, 'b'), "cmdata/MASTER copy.DSC"});
  return manifest;
}

// Formatting and then parsing must give back every field.
TEST(BackupManifestTest, ReadsBackWhatItWrote) {
  const BackupManifest read = ParseBackupManifest(FormatBackupManifest(Sample()), "b");
  EXPECT_EQ("2026-12-13T09:30:00Z", read.taken);
  EXPECT_EQ("/srv/office data", read.source);
  ASSERT_EQ(2u, read.entries.size());
  EXPECT_TRUE(read.entries[0].record_file);
  EXPECT_EQ(8192u, read.entries[0].size);
  EXPECT_FALSE(read.entries[1].record_file);
  EXPECT_EQ("cmdata/MASTER copy.DSC", read.entries[1].path);
  EXPECT_EQ(std::string(64, 'b'), read.entries[1].sha256);
}

TEST(BackupManifestTest, RefusesForeignDamagedAndEscapingManifests) {
  const std::string good = FormatBackupManifest(Sample());
  // Replaces only the first occurrence, and `from` must be present in the good text.
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  BackupManifest escaping = Sample();
  escaping.entries[1].path = "../elsewhere.DSC";
  BackupManifest absolute = Sample();
  absolute.entries[1].path = "/etc/elsewhere";
  // Each text must throw SetupError. The cases are empty text, text that isn't a manifest, one
  // character changed in a size or a path, text cut before its end line, an entry appended after
  // the end line, and entries whose paths climb out with ".." or are absolute.
  const std::string cases[] = {
      "",
      "some notes\n",
      replaced("8192", "8193"),
      replaced("yclient", "yclienT"),
      good.substr(0, good.find("end ")),
      good + "record 1 " + std::string(64, 'c') + " more.lf\n",
      FormatBackupManifest(escaping),
      FormatBackupManifest(absolute),
  };
  for (const std::string& text : cases)
    EXPECT_THROW(ParseBackupManifest(text, "b"), SetupError) << text;
}

}  // namespace
}  // namespace cw::setup
