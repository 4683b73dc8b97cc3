#pragma once

#include "lookups/BoundLineEdit.h"
#include "lookups/EditPanel.h"

namespace cw {

// The address block of the client screen: the additional name line, two address
// lines, city, state-zip-country and two phones, each bound to its field of the
// data module's client table. Cover `PanelAddress`. A state abbreviation turns to
// capitals as soon as the postal code begins.
//
// Thread safety: user-interface thread only.
class TAddressForm : public EditPanel {
  Q_OBJECT

 public:
  TAddressForm(PanelContext context, QWidget* parent = nullptr);

  BoundLineEdit* AdditionalNameLine() const { return additional_name_line_; }
  BoundLineEdit* AddressLine1() const { return address_line_1_; }
  BoundLineEdit* AddressLine2() const { return address_line_2_; }
  BoundLineEdit* City() const { return city_; }
  BoundLineEdit* StateZipCountry() const { return state_zip_country_; }
  BoundLineEdit* Phone1() const { return phone_1_; }
  BoundLineEdit* Phone2() const { return phone_2_; }

  // Shows the current record's values again.
  void Refresh();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  PanelContext context_;
  BoundLineEdit* additional_name_line_;
  BoundLineEdit* address_line_1_;
  BoundLineEdit* address_line_2_;
  BoundLineEdit* city_;
  BoundLineEdit* state_zip_country_;
  BoundLineEdit* phone_1_;
  BoundLineEdit* phone_2_;
};

}  // namespace cw
