/*
 * Checks how ReadWorkstationFormats lays a parsed registry export over SystemLocaleFormats: values
 * set in the International key replace the locale's, and empty or absent ones keep them. It also
 * checks that the locale's own formats are written in the settings' notation.
 */
#include <gtest/gtest.h>

#include "platform/RegistryDocument.h"
#include "platform/WorkstationFormats.h"

namespace cw {
namespace {

TEST(WorkstationFormatsTest, UserSettingsOverrideTheLocale) {
  RegistryDocument settings;
  ASSERT_TRUE(
      RegistryDocument::Parse("REGEDIT4\n[HKEY_CURRENT_USER\\Control Panel\\International]\n"
                              "\"sShortDate\"=\"dd.MM.yyyy\"\n\"sDate\"=\".\"\n"
                              "\"sDecimal\"=\",\"\n\"sTime\"=\"\"\n",
                              &settings)
          .ok());
  // Read first so that fields the export leaves empty or missing can be compared with the values
  // the locale supplies.
  const WorkstationFormats locale = SystemLocaleFormats();
  const WorkstationFormats formats = ReadWorkstationFormats(settings);
  EXPECT_EQ("dd.MM.yyyy", formats.short_date_format);
  EXPECT_EQ('.', formats.date_separator);
  EXPECT_EQ(',', formats.decimal_separator);
  // An empty or missing value leaves the locale's.
  EXPECT_EQ(locale.time_separator, formats.time_separator);
  EXPECT_EQ(locale.long_time_format, formats.long_time_format);
}

TEST(WorkstationFormatsTest, LocaleFormatsAreWrittenInSettingsNotation) {
  const WorkstationFormats locale = SystemLocaleFormats();
  // The pattern must have no '%' directive and must contain a day letter, in either case, and the
  // locale's own date separator.
  EXPECT_EQ(std::string::npos, locale.short_date_format.find('%'));
  EXPECT_NE(std::string::npos, locale.short_date_format.find_first_of("dD"));
  EXPECT_NE(std::string::npos, locale.short_date_format.find(locale.date_separator));
}

}  // namespace
}  // namespace cw
