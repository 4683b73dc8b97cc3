#pragma once

#include <memory>

#include "data/CWWDatModU.h"
#include "lookups/LookupBoxes.h"

namespace cw {

// The two code lists of one code panel (`Codes1_` in code order for the code
// box, `Codes2_` in description order for the description box), set up as the
// data module's lists of the panel's kind but with cursors of their own. They
// stay closed until the panel is activated on an idle turn, and are closed when
// the panel goes.
//
// Owns: both tables. Requires: `dm` outlives the lists.
// Thread safety: user-interface thread only.
class CodePanelLists {
 public:
  CodePanelLists(TDM& dm, const CodePanelConfig& config);
  // Closes both tables; failures are swallowed, there is no one left to tell.
  ~CodePanelLists();
  CodePanelLists(const CodePanelLists&) = delete;
  CodePanelLists& operator=(const CodePanelLists&) = delete;

  // Opens both lists the first time; later calls do nothing. When the code file
  // cannot be opened shows "Unable to open the file YTable.lf.\rPlease Call
  // Norvane, Inc. for assistance." (warning), requests the program's end and
  // answers false.
  bool Activate();
  bool activated() const { return activated_; }

  Table& Codes1_() { return *codes_; }
  Table& Codes2_() { return *descriptions_; }

 private:
  std::unique_ptr<Table> codes_;
  std::unique_ptr<Table> descriptions_;
  bool activated_ = false;
};

}  // namespace cw
