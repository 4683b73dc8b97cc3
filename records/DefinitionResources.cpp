/*
 * Holds each table definition as a byte array built at compile time from its layout, and looks
 * definitions up by name. kEmbedded encodes a layout once into a static array, Embed pairs that
 * array with the layout's name, and kResources lists the pairs; every lookup scans that list in
 * order, comparing without regard to case. LoadTableDefinition joins the lookup to
 * DecodeTableDefinition.
 */
#include "records/DefinitionResources.h"

#include <array>
#include <string>

#include "platform/TextUtil.h"
#include "records/TableDefinitionFormat.h"
#include "records/TableLayouts.h"

namespace cw {
namespace {

constexpr std::string_view kResourcePrefix = "RES:";
constexpr std::string_view kTableMarker = ";RES:";

// The bytes of `kLayout`, computed by the compiler.
template <const TableLayout& kLayout>
constexpr auto kEmbedded = [] {
  std::array<char, EncodedSize(kLayout)> bytes{};
  EncodeTableDefinitionInto(kLayout, bytes.data());
  return bytes;
}();

struct Resource {
  std::string_view name;
  std::string_view bytes;
};

template <const TableLayout& kLayout>
constexpr Resource Embed() {
  return {kLayout.name, std::string_view(kEmbedded<kLayout>.data(), kEmbedded<kLayout>.size())};
}

constexpr Resource kResources[] = {
    Embed<kYClientLayout>(),  Embed<kYCaseLayout>(), Embed<kEmpLayout>(),
    Embed<kSimpleCdLayout>(), Embed<kPrintLayout>(), Embed<kStChar1Layout>(),
    Embed<kSysop1Layout>(),
};

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

std::vector<std::string_view> DefinitionResourceNames() {
  std::vector<std::string_view> names;
  for (const Resource& resource : kResources)
    names.push_back(resource.name);
  return names;
}

std::optional<std::string_view> FindDefinitionResource(std::string_view name) {
  // Only one leading prefix is removed: "res:print" becomes "print", which matches PRINT.
  if (StartsWithIgnoringCase(name, kResourcePrefix)) name.remove_prefix(kResourcePrefix.size());
  for (const Resource& resource : kResources) {
    if (EqualsIgnoringCase(resource.name, name)) return resource.bytes;
  }
  return std::nullopt;
}

std::optional<std::string_view> DefinitionNameOfTable(std::string_view table_name) {
  // The upper-case copy serves only to find the marker; ASCII upper-casing keeps every offset, so
  // the position found is also valid in table_name.
  const std::string upper = ToUpperAscii(table_name);
  const std::size_t marker = upper.rfind(kTableMarker);
  if (marker == std::string::npos) return std::nullopt;
  // rfind means the last marker wins: "a;RES:X;RES:Print" gives "Print". The result views the
  // caller's table_name, keeping its original case, and is only valid while that text lives.
  return table_name.substr(marker + kTableMarker.size());
}

Status LoadTableDefinition(std::string_view name, TableDefinition* definition) {
  const std::optional<std::string_view> bytes = FindDefinitionResource(name);
  if (!bytes) return Status::NotFound("No table definition is called " + std::string(name));
  return DecodeTableDefinition(*bytes, definition);
}

}  // namespace cw
