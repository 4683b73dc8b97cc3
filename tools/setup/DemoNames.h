#pragma once

#include <span>
#include <string_view>

namespace cw::setup {

// Word lists the demo data draws its people, companies, addresses and matters
// from. Text is Windows-1252, as the record files store it: a few names carry
// accented letters.
//
// Thread safety: constant data.

struct DemoPlace {
  std::string_view city;
  std::string_view state_zip;  // "IL 60601"
  std::string_view area_code;
};

std::span<const std::string_view> DemoFirstNames();
std::span<const std::string_view> DemoLastNames();
// Company names are a word of these and a form from DemoCompanyForms ("Harbor" "Logistics, Inc.").
std::span<const std::string_view> DemoCompanyWords();
std::span<const std::string_view> DemoCompanyKinds();
std::span<const std::string_view> DemoStreets();
std::span<const DemoPlace> DemoPlaces();
// Matter descriptions; "%s" stands for another party's last name.
std::span<const std::string_view> DemoMatterDescriptions();

}  // namespace cw::setup
