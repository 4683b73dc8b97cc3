#pragma once

#include <QFrame>
#include <functional>

#include "lookups/CodeValidation.h"

namespace cw {

class RecordFileLayer;
class TDM;
class Table;
struct StartupValues;

// What the embedded panels of the client screen work with; everything outlives
// the panels.
struct PanelContext {
  TDM& dm;
  // Data folder, program folder, rights, system options, auto-exit.
  const StartupValues& values;
  RecordFileLayer& layer;
  // Hands a message to the suite's other programs (add a code, show a format table).
  SuiteBroadcast broadcast;
  // Whether the client screen shows its edit panels: live descriptions act only then.
  std::function<bool()> edit_panels_shown;
};

// An embedded panel of the client screen: a borderless frame whose boxes a cover
// panel hides while no client is shown. The frame carries the panel's class name
// as its object name, the cover its own component name.
//
// Thread safety: user-interface thread only.
class EditPanel : public QFrame {
  Q_OBJECT

 public:
  EditPanel(const QString& class_name, const QString& cover_name, QWidget* parent);

  // Shows the cover (boxes hidden) or the boxes.
  void SetCovered(bool covered);
  bool covered() const;

 protected:
  // The parent of the boxes the cover hides; lay them out in it.
  QWidget* content() const { return content_; }
  QFrame* cover() const { return cover_; }

 private:
  QWidget* content_;
  QFrame* cover_;
};

// Whether the user may change a shown client (file right 7): typing or clicking
// then puts the client table into edit state.
bool MayChangeClients(const StartupValues& values);

// What a change the user makes to a shown client (a click on a check box) does
// first: a browsing client table with a record enters edit state when the user
// may change clients. A refusal of the record manager is shown and leaves the
// table browsing. True when the table is being edited or inserted afterwards.
bool BeginUserChange(Table& clients, const StartupValues& values);

}  // namespace cw
