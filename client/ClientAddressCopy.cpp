// The client screen's address copy and paste: the shown client's name and
// address go to the workstation's clip file, and back from it into another
// client, the parts the user chooses.

#include <QLineEdit>
#include <QPushButton>

#include "client/ClientLookU.h"
#include "client/ClientMainU.h"
#include "client/PasteU.h"
#include "data/CWWDatModU.h"
#include "lookups/AddressU.h"
#include "lookups/EditPanel.h"
#include "platform/MessageBox.h"
#include "platform/qt/RecordText.h"

namespace cw {
namespace {

// Puts `text` into a client panel box as typing it would: the panel writes it
// into the record (and starts the edit) as it does for the user's keys.
void TypeIntoClientBox(QLineEdit* box, const QString& text) {
  box->setText(text);
  emit box->textEdited(text);
}

}  // namespace

std::string TClientF::AddressClipPath() const {
  return ClipFilePath(context_.env, context_.values.data_folder, context_.values.workstation_id);
}

void TClientF::ReadAddressClip() {
  std::optional<TClipAddress> clip;
  const Status status = ReadClipFile(context_.env, AddressClipPath(), &clip);
  if (!status.ok()) {
    // The screen is read again whenever it comes back to the front, also from
    // the box that reports the failure: each failure is told once.
    if (status.ToString() != reported_clip_failure_) {
      reported_clip_failure_ = status.ToString();
      ShowError(reported_clip_failure_);
    }
    return;
  }
  reported_clip_failure_.clear();
  if (!clip) return;
  clip_ = *clip;
  paste_button_->setEnabled(true);
}

void TClientF::CopyAddress() {
  paste_button_->setEnabled(true);
  const auto value = [](const QLineEdit* box) { return RecordText(box->text()); };
  clip_ = PaddedToWidths({value(client_panel_->FirstName()), value(client_panel_->ClientName()),
                          value(address_->AdditionalNameLine()), value(address_->AddressLine1()),
                          value(address_->AddressLine2()), value(address_->City()),
                          value(address_->StateZipCountry()), value(address_->Phone1()),
                          value(address_->Phone2())});
  // The address stays on this screen's clip even when the file cannot take it.
  if (const Status status = WriteClipFile(context_.env, AddressClipPath(), clip_); !status.ok()) {
    ShowError(status.ToString());
  }
}

void TClientF::PasteAddress() {
  // What the choices show is what is pasted, whatever the file holds by the
  // time the screen is back in front.
  const TClipAddress clip = clip_;
  if (!paste_form_->Choose(clip)) return;
  // Without the right to change clients the boxes take the text as they take
  // typing; an edit the record manager refused (the user was told) pastes nothing.
  if (!BeginUserChange(context_.dm.Client1_, context_.values) &&
      MayChangeClients(context_.values)) {
    return;
  }
  using Part = TPasteF::Part;
  const struct {
    Part part;
    BoundLineEdit* box;
    const std::string& value;
  } address_parts[] = {
      {Part::kAdditionalName, address_->AdditionalNameLine(), clip.additional_name},
      {Part::kAddressLine1, address_->AddressLine1(), clip.address_line_1},
      {Part::kAddressLine2, address_->AddressLine2(), clip.address_line_2},
      {Part::kCity, address_->City(), clip.city},
      {Part::kStateZipCountry, address_->StateZipCountry(), clip.state_zip_country},
      {Part::kPhone1, address_->Phone1(), clip.phone_1},
      {Part::kPhone2, address_->Phone2(), clip.phone_2},
  };
  for (const auto& pasted : address_parts) {
    if (paste_form_->Chosen(pasted.part)) pasted.box->TypeText(ScreenText(pasted.value));
  }
  if (paste_form_->Chosen(Part::kClientName)) {
    TypeIntoClientBox(client_panel_->FirstName(), ScreenText(clip.first_name));
    TypeIntoClientBox(client_panel_->ClientName(), ScreenText(clip.last_name));
  }
  client_panel_->FirstName()->setFocus();
}

}  // namespace cw
