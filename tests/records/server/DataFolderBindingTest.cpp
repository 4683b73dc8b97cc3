// Which record files live on a server: the binding file of their data folder,
// what it may say, and the names the files have there.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "records/RecordManagerApi.h"
#include "records/server/DataFolderBinding.h"
#include "tests/support/TempFolder.h"

namespace cw::recmgr {
namespace {

TEST(DataFolderBindingTest, ABindingFileNamesOneServerWithoutAPassword) {
  struct Case {
    const char* text;
    const char* conninfo;  // "" when refused
    const char* error;     // part of the refusal
  };
  // Each case gives binding text and either the connection string it yields or part of the refusal
  // message. A connection or service value is trimmed, and service becomes "service=...". A file
  // is refused if it names the server more than once or not at all, has an unknown setting or an
  // empty value, holds a password, or cannot be parsed.
  const Case cases[] = {
      {"connection = host=/run/postgresql dbname=office\n", "host=/run/postgresql dbname=office",
       ""},
      {"# the office's server\n\n  service = office  \n", "service=office", ""},
      {"connection = postgresql://db.office.lan/casewright",
       "postgresql://db.office.lan/casewright", ""},
      {"", "", "must name the server once"},
      {"# only a comment\n", "", "must name the server once"},
      {"connection = dbname=a\nservice = b\n", "", "must name the server once"},
      {"connection = dbname=a\nconnection = dbname=b\n", "", "line 2"},
      {"server = dbname=a\n", "", "line 1"},
      {"connection =\n", "", "line 1"},
      {"connection = dbname=office password=secret\n", "", "holds a password"},
      {"connection = postgresql://clerk:secret@db/office\n", "", "holds a password"},
      {"connection = dbname='unterminated\n", "", "cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string conninfo, error;
    const int status =
        ParseBindingFile("/office/data/recmgr-server.conf", c.text, &conninfo, &error);
    // An empty expected connection string marks a case that must be refused.
    if (*c.conninfo != '\0') {
      EXPECT_EQ(RM_STATUS_OK, status) << error;
      EXPECT_EQ(c.conninfo, conninfo);
    } else {
      EXPECT_EQ(RM_STATUS_IO_ERROR, status);
      EXPECT_NE(std::string::npos, error.find(c.error)) << error;
      // Every refusal message begins with the path of the binding file.
      EXPECT_EQ(0u, error.find("/office/data/recmgr-server.conf")) << error;
    }
  }
}

class DataFolderBindingFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The data folder has a cmdata subfolder inside it, so tests can check files one level below
    // the bound folder.
    data_ = folder_.File("data");
    std::filesystem::create_directories(data_ + "/cmdata");
  }
  void Bind(const std::string& text) { std::ofstream(data_ + "/" + kBindingFileName) << text; }

  cw::testing::TempFolder folder_;
  std::string data_;
};

TEST_F(DataFolderBindingFilesTest, FilesBelowABoundFolderLiveOnItsServerUnderTheirFoldedNames) {
  Bind("service = office\n");
  // Mixed-case names are used both directly in the bound folder and one level below it.
  for (const std::string relative : {"YClient.LF", "cmdata/MASTER.lc"}) {
    std::optional<DataFolderBinding> binding;
    std::string error;
    ASSERT_EQ(RM_STATUS_OK, FindDataFolderBinding(data_ + "/" + relative, &binding, &error))
        << error;
    ASSERT_TRUE(binding.has_value()) << relative;
    EXPECT_EQ(data_, binding->folder);
    EXPECT_EQ("service=office", binding->conninfo);
    std::string lower = relative;
    for (char& c : lower)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The name on the server is the file's path relative to the bound folder, in lower case.
    EXPECT_EQ(lower, ServerFileName(*binding, data_ + "/" + relative));
  }
}

TEST_F(DataFolderBindingFilesTest, FilesOutsideABoundFolderStayLocal) {
  std::optional<DataFolderBinding> binding;
  std::string error;
  // Before Bind writes any binding file, the lookup answers OK with no binding at all.
  ASSERT_EQ(RM_STATUS_OK, FindDataFolderBinding(data_ + "/yclient.lf", &binding, &error));
  EXPECT_FALSE(binding.has_value());
  Bind("service = office\n");
  ASSERT_EQ(RM_STATUS_OK, FindDataFolderBinding(folder_.File("elsewhere.lf"), &binding, &error));
  EXPECT_FALSE(binding.has_value()) << "a binding covers its folder and those below, not above";
}

TEST_F(DataFolderBindingFilesTest, ADamagedBindingIsAnErrorNeverAFallBackToLocalFiles) {
  Bind("connection = dbname=office password=x\n");
  std::optional<DataFolderBinding> binding;
  std::string error;
  // A binding that cannot be parsed answers IO_ERROR with no binding, rather than OK with no
  // binding.
  EXPECT_EQ(RM_STATUS_IO_ERROR, FindDataFolderBinding(data_ + "/cmdata/CLCA.lf", &binding, &error));
  EXPECT_FALSE(binding.has_value());
  EXPECT_NE(std::string::npos, error.find("holds a password")) << error;
}

}  // namespace
}  // namespace cw::recmgr
