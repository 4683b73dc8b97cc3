/*
 * Checks ClientCriteria, which holds a search value for each searchable client field and an
 * all-or-any join. AsFilter turns these into a Table::Filter that shows the clients whose fields
 * start with their values. The fixture posts five clients to the client file and reads back, in
 * code order, the codes a Table shows under a filter. Blank values count as no criterion, so
 * criteria holding only blanks give an empty filter and match every record.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "grid/ClientCriteria.h"
#include "tests/support/TestEnvironment.h"

namespace cw {
namespace {

using Values = std::vector<std::pair<std::string, std::string>>;

// Sets each value, then the join, on a fresh ClientCriteria.
ClientCriteria Criteria(const Values& values, CriteriaJoin join = CriteriaJoin::kAll) {
  ClientCriteria criteria;
  for (const auto& [field, value] : values)
    criteria.SetValue(field, value);
  criteria.SetJoin(join);
  return criteria;
}

// A small client file, each client with the fields the cases tell apart.
class ClientCriteriaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Thresholds 500, 50, 150, 0 and 5 let the cases tell a leading digit from one inside the
    // number.
    Add("100", {{"Client Last Name", "Smith"}, {"City", "Springfield"}}, 500);
    Add("200",
        {{"Client Last Name", "SMITHSON"}, {"City", "Shelbyville"}, {"Address Line 2", "Suite 4"}},
        50);
    Add("300", {{"Client Last Name", "Blacksmith"}, {"City", "Springfield"}}, 150);
    Add("400", {{"Client Last Name", "M\xFCller"}, {"City", "spruce Hill"}}, 0);
    Add("A10", {{"Client Last Name", "smith"}, {"Address Line 2", "  Rear"}}, 5);
  }

  std::string TableName() const { return environment_.data_folder() + "/yclient.lf;RES:YCLIENT"; }

  void Add(const std::string& code, const std::map<std::string, std::string>& fields,
           std::int64_t threshold) {
    // Each client is posted through a Table of its own, opened, inserted into and posted.
    Table t(environment_.manager());
    t.SetTableName(TableName());
    t.Open();
    t.Insert();
    t.FieldByName("Client Code").SetAsString(code);
    for (const auto& [field, value] : fields)
      t.FieldByName(field).SetAsString(value);
    t.FieldByName("Threshhold").SetAsInteger(threshold);
    t.Post();
  }

  // The codes of the clients a table filtered by `filter` shows, in code order.
  std::vector<std::string> Shown(Table::Filter filter) {
    Table t(environment_.manager());
    t.SetTableName(TableName());
    t.Open();
    t.SetFilter(std::move(filter));
    std::vector<std::string> codes;
    // The IsEmpty check keeps the loop from reading a record when no client passes.
    for (t.First(); !t.IsEmpty() && !t.Eof(); t.Next()) {
      codes.push_back(t.FieldByName("Client Code").AsString());
    }
    return codes;
  }

  testing::TestEnvironment environment_;
};

TEST_F(ClientCriteriaTest, FilterShowsTheClientsWhoseFieldsStartWithTheValues) {
  using Codes = std::vector<std::string>;
  struct Case {
    const char* what;
    Values values;
    CriteriaJoin join;
    Codes shown;
  };
  const Case cases[] = {
      {"start of field, any case",
       {{"Client Last Name", "smi"}},
       CriteriaJoin::kAll,
       {"100", "200", "A10"}},
      {"not inside the field", {{"Client Last Name", "mith"}}, CriteriaJoin::kAll, {}},
      {"value longer than the field",
       {{"Client Last Name", "Smithsonian"}},
       CriteriaJoin::kAll,
       {}},
      {"blanks around the value",
       {{"Client Last Name", " Smith  "}},
       CriteriaJoin::kAll,
       {"100", "200", "A10"}},
      {"Windows-1252 letters as stored",
       {{"Client Last Name", "M\xFC"}},
       CriteriaJoin::kAll,
       {"400"}},
      {"leading blanks of the field", {{"Address Line 2", "rear"}}, CriteriaJoin::kAll, {"A10"}},
      {"null finds empty fields",
       {{"Address Line 2", "NULL"}},
       CriteriaJoin::kAll,
       {"100", "300", "400"}},
      {"number field by its digits",
       {{"Threshhold", "5"}},
       CriteriaJoin::kAll,
       {"100", "200", "A10"}},
      {"zero threshold", {{"Threshhold", "0"}}, CriteriaJoin::kAll, {"400"}},
      {"and: every field",
       {{"Client Last Name", "smith"}, {"City", "spr"}},
       CriteriaJoin::kAll,
       {"100"}},
      {"or: any field",
       {{"Client Last Name", "smith"}, {"City", "spr"}},
       CriteriaJoin::kAny,
       {"100", "200", "300", "400", "A10"}},
      {"or with null",
       {{"Client Code", "A"}, {"Address Line 2", "null"}},
       CriteriaJoin::kAny,
       {"100", "300", "400", "A10"}},
      {"or: no field matches", {{"City", "x"}, {"Client Code", "9"}}, CriteriaJoin::kAny, {}},
      {"blank values are no criteria",
       {{"City", "   "}, {"Client Code", "2"}},
       CriteriaJoin::kAny,
       {"200"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Shown(Criteria(c.values, c.join).AsFilter()), c.shown) << c.what;
  }
}

TEST_F(ClientCriteriaTest, FilterKeepsItsOwnCopyOfTheCriteria) {
  auto criteria = std::make_unique<ClientCriteria>(Criteria({{"City", "spr"}}));
  // AsFilter copies the values, so changing or destroying the criteria afterwards leaves the
  // filter on "spr".
  Table::Filter filter = criteria->AsFilter();
  criteria->SetValue("City", "Shel");
  criteria.reset();
  EXPECT_EQ(Shown(filter), (std::vector<std::string>{"100", "300", "400"}));
}

TEST_F(ClientCriteriaTest, EmptyCriteriaFilterNothing) {
  ClientCriteria criteria = Criteria({{"City", "  "}, {"Phone 1", ""}}, CriteriaJoin::kAny);
  EXPECT_TRUE(criteria.empty());
  // With no criteria AsFilter returns an empty function, which tests false, while Matches still
  // passes the record.
  EXPECT_FALSE(criteria.AsFilter());
  Table t(environment_.manager());
  t.SetTableName(TableName());
  t.Open();
  EXPECT_TRUE(criteria.Matches(t));
}

TEST(ClientCriteria, ClearForgetsValuesAndJoin) {
  // Field names match without regard to case: the value set as "client code" reads back under
  // "Client Code".
  ClientCriteria criteria = Criteria({{"client code", "100"}}, CriteriaJoin::kAny);
  EXPECT_FALSE(criteria.empty());
  EXPECT_EQ(criteria.Value("Client Code"), "100");
  // Clear empties every value and sets the join back to kAll.
  criteria.Clear();
  EXPECT_TRUE(criteria.empty());
  EXPECT_EQ(criteria.Value("Client Code"), "");
  EXPECT_EQ(criteria.join(), CriteriaJoin::kAll);
}

TEST(ClientCriteria, OnlyTheSearchableFieldsTakeValues) {
  ClientCriteria criteria;
  // Fields of the client file outside the list, and calculated ones.
  for (const char* field : {"Unassigned", "Active", "Sales Tax", "Address"}) {
    // SetValue and Value both refuse these names, so fields outside the list can be neither
    // written nor read.
    EXPECT_THROW(criteria.SetValue(field, "x"), std::invalid_argument) << field;
    EXPECT_THROW(criteria.Value(field), std::invalid_argument) << field;
  }
  EXPECT_EQ(SearchableClientFields().size(), 18u);
  EXPECT_EQ(SearchableClientFields().front(), "Address Line 1");
  EXPECT_EQ(SearchableClientFields().back(), "Threshhold");
}

}  // namespace
}  // namespace cw
