/*
 * Gives one code panel its own clones of the data module's code lists, so moving them leaves the
 * module's tables where they are. The clones open on the first successful Activate and are closed
 * when the panel goes.
 */
#include "lookups/CodePanelLists.h"

#include "lookups/CodeTables.h"
#include "platform/MessageBox.h"
#include "platform/Termination.h"

namespace cw {

CodePanelLists::CodePanelLists(TDM& dm, const CodePanelConfig& config) {
  const CodeTablePair lists = *DataModuleCodeTables(dm, config.panel);
  codes_ = lists.code_order.Clone();
  descriptions_ = lists.description_order.Clone();
  // Both clones are pointed at the same code file name from the data module.
  for (Table* table : {codes_.get(), descriptions_.get()}) {
    table->SetTableName(dm.TableName("ytable.lf", "SIMPLECD"));
  }
}

CodePanelLists::~CodePanelLists() {
  for (Table* table : {codes_.get(), descriptions_.get()}) {
    try {
      table->Close();
    } catch (const DataError&) {
      // The panel is going away with the program.
    }
  }
}

// On a failure activated_ stays false, so a later call tries to open the lists again.
bool CodePanelLists::Activate() {
  if (activated_) return true;
  try {
    codes_->Open();
    codes_->SetKeyNumber(5);
    descriptions_->Open();
    descriptions_->SetKeyNumber(4);
  } catch (const DataError&) {
    ShowWarning("Unable to open the file YTable.lf.\rPlease Call Norvane, Inc. for assistance.");
    RequestTermination();
    return false;
  }
  activated_ = true;
  return true;
}

}  // namespace cw
