/*
 * Fixed word tables for the random demo data, each returned as a span over a constant array with
 * static lifetime. The tables hold no state. DemoRandom picks from them, so changing an entry, its
 * position or the number of entries changes the records a seed produces.
 */
#include "tools/setup/DemoNames.h"

namespace cw::setup {
namespace {

// Some names hold bytes above 0x7F written as hex escapes. A hex escape takes in every hex digit
// that follows it, so where the next letter is a hex digit the literal is split in two and joined
// by adjacent-literal concatenation; without the split the letter would become part of the escape.
constexpr std::string_view kFirstNames[] = {
    "James",
    "Mary",
    "Robert",
    "Patricia",
    "John",
    "Jennifer",
    "Michael",
    "Linda",
    "David",
    "Elizabeth",
    "William",
    "Barbara",
    "Richard",
    "Susan",
    "Joseph",
    "Jessica",
    "Thomas",
    "Sarah",
    "Charles",
    "Karen",
    "Daniel",
    "Nancy",
    "Matthew",
    "Lisa",
    "Anthony",
    "Margaret",
    "Mark",
    "Sandra",
    "Steven",
    "Ashley",
    "Paul",
    "Emily",
    "Andrew",
    "Donna",
    "Joshua",
    "Michelle",
    "Kenneth",
    "Carol",
    "Kevin",
    "Amanda",
    "Brian",
    "Melissa",
    "George",
    "Deborah",
    "Timothy",
    "Stephanie",
    "Ronald",
    "Rebecca",
    "Jos\xE9",
    "Ren\xE9"
    "e",
    "Zo\xEB",
    "Fran\xE7ois",
    "Ingrid",
    "Hiroshi",
    "Aisha",
    "Mateo",
};

// Some last names have apostrophes, spaces, periods or a lowercase start. NextCode keeps only A-Z
// after upper-casing, so "O'Connor" gives "OC", "van der Berg" "VA" and "St. James" "ST". The
// split literal has the same reason as in the first names.
constexpr std::string_view kLastNames[] = {
    "Smith",
    "Johnson",
    "Williams",
    "Brown",
    "Jones",
    "Garcia",
    "Miller",
    "Davis",
    "Rodriguez",
    "Martinez",
    "Hernandez",
    "Lopez",
    "Gonzalez",
    "Wilson",
    "Anderson",
    "Thomas",
    "Taylor",
    "Moore",
    "Jackson",
    "Martin",
    "Lee",
    "Perez",
    "Thompson",
    "White",
    "Harris",
    "Sanchez",
    "Clark",
    "Ramirez",
    "Lewis",
    "Robinson",
    "Walker",
    "Young",
    "Allen",
    "King",
    "Wright",
    "Scott",
    "Torres",
    "Nguyen",
    "Hill",
    "Flores",
    "Green",
    "Adams",
    "Nelson",
    "Baker",
    "Hall",
    "Rivera",
    "Campbell",
    "Mitchell",
    "Carter",
    "Roberts",
    "O'Connor",
    "McDonald",
    "van der Berg",
    "M\xFCller",
    "Pe\xF1"
    "a",
    "Kowalski",
    "Novak",
    "Schmidt",
    "Lindqvist",
    "Okafor",
    "Yamamoto",
    "D'Angelo",
    "St. James",
};

// A company's name starts with one of these words, so its client-code prefix comes from this word.
constexpr std::string_view kCompanyWords[] = {
    "Harbor",   "Summit",     "Lakeshore", "Prairie",   "Northwind", "Ironwood", "Bluestone",
    "Cedar",    "Granite",    "Riverside", "Keystone",  "Pioneer",   "Beacon",   "Meridian",
    "Oakridge", "Silverline", "Westgate",  "Evergreen", "Redwood",   "Sterling",
};

// Appended after a space to a company word, so these never affect the code prefix.
constexpr std::string_view kCompanyKinds[] = {
    "Logistics, Inc.",    "Holdings LLC",        "Construction Co.", "Dental Group, P.C.",
    "Properties LLC",     "Manufacturing Corp.", "Foods, Inc.",      "Partners LP",
    "Software Ltd.",      "Auto Sales, Inc.",    "Family Trust",     "Community Foundation",
    "Medical Associates", "Insurance Agency",    "Realty Group",     "Brewing Company",
};

// Each street follows a house number drawn from 1 to 9999.
constexpr std::string_view kStreets[] = {
    "Oak Street",      "Maple Avenue",   "Lake Shore Drive", "Main Street",     "Elm Street",
    "Washington Blvd", "Cedar Lane",     "Park Avenue",      "Sheridan Road",   "Michigan Avenue",
    "Church Street",   "Highland Drive", "River Road",       "Prospect Avenue", "Hillside Court",
};

// Each place gives the city, the state-zip text and the area code used for both phones. The
// Toronto entry's state-zip text also carries the country.
constexpr DemoPlace kPlaces[] = {
    {"Chicago", "IL 60601", "312"},    {"Chicago", "IL 60614", "773"},
    {"Evanston", "IL 60201", "847"},   {"Oak Park", "IL 60302", "708"},
    {"Naperville", "IL 60540", "630"}, {"Skokie", "IL 60076", "847"},
    {"Milwaukee", "WI 53202", "414"},  {"Gary", "IN 46402", "219"},
    {"Joliet", "IL 60432", "815"},     {"Toronto", "ON M5H 2N2 Canada", "416"},
};

// MakeMatter replaces the first "%s" in a description with a random last name; entries without one
// are used as they stand.
constexpr std::string_view kMatterDescriptions[] = {
    "General corporate matters",
    "Estate planning",
    "Real estate closing",
    "Lease review and negotiation",
    "%s v. Harbor Logistics",
    "Employment agreement",
    "Probate of estate",
    "Collection of receivables",
    "Divorce proceedings",
    "Trademark registration",
    "Zoning variance application",
    "Contract dispute with %s",
    "Personal injury claim",
    "Purchase of business assets",
    "Tax appeal",
    "Guardianship",
};

}  // namespace

// The spans view arrays with static lifetime, so they stay valid for the whole run.
std::span<const std::string_view> DemoFirstNames() {
  return kFirstNames;
}
std::span<const std::string_view> DemoLastNames() {
  return kLastNames;
}
std::span<const std::string_view> DemoCompanyWords() {
  return kCompanyWords;
}
std::span<const std::string_view> DemoCompanyKinds() {
  return kCompanyKinds;
}
std::span<const std::string_view> DemoStreets() {
  return kStreets;
}
std::span<const DemoPlace> DemoPlaces() {
  return kPlaces;
}
std::span<const std::string_view> DemoMatterDescriptions() {
  return kMatterDescriptions;
}

}  // namespace cw::setup
