#pragma once

#include <QString>
#include <memory>

#include "lookups/BoundLineEdit.h"
#include "lookups/CodePanelLists.h"
#include "lookups/EditPanel.h"
#include "lookups/LookupBoxes.h"

class QLabel;

namespace cw {

class LookupDropDown;

// A code panel of the client screen: the code box `TableCode`, bound to the
// client field of the panel, and the description box `TableDesc` beside it, each
// with a drop-down list of the panel's kind of code (`Codes1_` in code order,
// `Codes2_` in description order), the caption `LabelCode` and a cover panel.
// While a client is shown the description box shows the description of the
// typed code live ("NOT FOUND" for a code not in the list). The boxes carry
// their tags in the property "tag".
//
// Owns: its two code lists (opened by Activate on an idle turn).
// Thread safety: user-interface thread only.
class TCodeLookF : public EditPanel {
  Q_OBJECT

 public:
  TCodeLookF(PanelContext context, const CodePanelConfig& config, QWidget* parent = nullptr);
  ~TCodeLookF() override;

  const CodePanelConfig& config() const { return config_; }

  // Opens the panel's code lists, once. False after the fatal "Unable to open
  // the file YTable.lf..." message, with the program's end requested.
  bool Activate();
  bool activated() const;

  BoundLineEdit* TableCode() const { return table_code_; }
  QLineEdit* TableDesc() const { return table_desc_; }

  // Shows the current record's code again, and its description.
  void Refresh();

  // Checks `box` (the code box or the description box) as the validation request
  // and save do, with the data module's code lists of the panel's kind and the
  // mode of the box's tag; true when the entry is acceptable (focus may move on).
  // A description box naming a code puts the code into the code box. The data
  // module's code lists must be open. `save_button_focused`: no add-code offer.
  bool ValidateBox(QLineEdit* box, bool save_button_focused);

 signals:
  // The user changed the text of one of the panel's boxes: it becomes the
  // screen's pending box.
  void boxEdited(QLineEdit* box);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowLiveDescription();
  // Puts Codes2_ on the record chosen in the description box's list.
  void FollowChosenDescription(int row);

  PanelContext context_;
  CodePanelConfig config_;
  CodePanelLists lists_;
  BoundLineEdit* table_code_;
  QLineEdit* table_desc_;
  QLabel* label_code_;
  LookupDropDown* code_list_ = nullptr;
  LookupDropDown* description_list_ = nullptr;
};

}  // namespace cw
