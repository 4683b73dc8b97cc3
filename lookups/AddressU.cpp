/*
 * Builds the client address panel: seven line edits bound to client table fields, laid out in a
 * grid with each label as its box's buddy. Every box may put the table into edit only while
 * MayChangeClients allows it for the startup values. Refresh re-reads all seven boxes from the
 * current record. A key filter on the state-zip-country box capitalises a two-letter state as soon
 * as a digit follows it.
 */
#include "lookups/AddressU.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

#include "data/CWWDatModU.h"

namespace cw {
namespace {

constexpr int kDesignWidth = 748;

}  // namespace

TAddressForm::TAddressForm(PanelContext context, QWidget* parent)
    : EditPanel("TAddressForm", "PanelAddress", parent), context_(std::move(context)) {
  // Points into the member context_, so the pointer captured by each box's permission check lives
  // as long as the panel.
  const StartupValues* values = &context_.values;
  // setMaxLength caps typing at the field's width, e.g. 60 characters for each address line.
  auto box = [&](const char* name, const char* field, int width) {
    auto* edit = new BoundLineEdit(content());
    edit->setObjectName(name);
    edit->setMaxLength(width);
    edit->Bind(&context_.dm.Client1_, field, [values] { return MayChangeClients(*values); });
    return edit;
  };
  additional_name_line_ = box("AdditionalNameLine", "Second Name Line", 60);
  address_line_1_ = box("AddressLine1", "Address Line 1", 60);
  address_line_2_ = box("AddressLine2", "Address Line 2", 60);
  city_ = box("City", "City", 30);
  state_zip_country_ = box("StateZipCountry", "State Zip Country", 30);
  phone_1_ = box("Phone1", "Phone 1", 20);
  phone_2_ = box("Phone2", "Phone 2", 20);
  // The panel sees this box's key presses first; see eventFilter.
  state_zip_country_->installEventFilter(this);

  auto label = [&](const char* text, QWidget* buddy) {
    auto* caption = new QLabel(text, content());
    caption->setBuddy(buddy);
    return caption;
  };
  auto* layout = new QGridLayout(content());
  layout->addWidget(label("Additional\nName Line", additional_name_line_), 0, 0);
  layout->addWidget(additional_name_line_, 0, 1, 1, 3);
  // The "Address Lines" label spans rows 1 and 2 so it stands beside both lines.
  layout->addWidget(label("Address\nLines", address_line_1_), 1, 0, 2, 1);
  layout->addWidget(address_line_1_, 1, 1, 1, 3);
  layout->addWidget(address_line_2_, 2, 1, 1, 3);
  layout->addWidget(label("City", city_), 3, 0);
  layout->addWidget(city_, 3, 1);
  layout->addWidget(label("State-Zip\nCountry", state_zip_country_), 3, 2);
  layout->addWidget(state_zip_country_, 3, 3);
  layout->addWidget(label("Phones", phone_1_), 4, 0);
  layout->addWidget(phone_1_, 4, 1);
  layout->addWidget(phone_2_, 4, 3);
  // Only the edit columns 1 and 3 stretch; the label columns keep their natural width.
  layout->setColumnStretch(1, 1);
  layout->setColumnStretch(3, 1);

  setTabOrder(additional_name_line_, address_line_1_);
  setTabOrder(address_line_1_, address_line_2_);
  setTabOrder(address_line_2_, city_);
  setTabOrder(city_, state_zip_country_);
  setTabOrder(state_zip_country_, phone_1_);
  setTabOrder(phone_1_, phone_2_);
  // The width is the fixed design width; the height follows the layout.
  resize(kDesignWidth, sizeHint().height());
}

void TAddressForm::Refresh() {
  for (BoundLineEdit* edit : {additional_name_line_, address_line_1_, address_line_2_, city_,
                              state_zip_country_, phone_1_, phone_2_}) {
    edit->Refresh();
  }
}

bool TAddressForm::eventFilter(QObject* watched, QEvent* event) {
  // Every other widget and event goes on to EditPanel's filter.
  if (watched != state_zip_country_ || event->type() != QEvent::KeyPress) {
    return EditPanel::eventFilter(watched, event);
  }
  // A state abbreviation typed in small letters becomes capitals as soon as the
  // postal code after it begins.
  const QString typed = static_cast<QKeyEvent*>(event)->text();
  const QString text = state_zip_country_->text();
  // Acts only when the box holds exactly two characters and one digit is typed. Typing "1" after
  // "ny" gives "NY1". Anything else returns false, so the key is handled normally.
  if (text.size() != 2 || typed.size() != 1 || typed[0] < u'0' || typed[0] > u'9') return false;
  // TypeText writes the text to the record as typing would. The caret is put after the digit.
  // Returning true swallows the key so the digit is not inserted twice.
  state_zip_country_->TypeText(text.toUpper() + typed);
  state_zip_country_->setCursorPosition(3);
  return true;
}

}  // namespace cw
