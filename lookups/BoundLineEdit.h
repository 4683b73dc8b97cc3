#pragma once

#include <QLineEdit>
#include <functional>
#include <string>

#include "data/Table.h"

namespace cw {

// A line edit bound to one stored field of a table: it shows the field of the
// table's current record and writes what the user types into it. The first
// keystroke on a browsing record puts the table into edit state, when the user
// may change records; without that right the typing stays in the box and never
// reaches the record (save is not offered then).
//
// The box follows the table: another current record, a post, a cancel or a new
// record shows the field again. Text set from code is not written back; only
// typing is. Typed text the field's rules refuse (a picture mask) stays in the
// box and leaves the field as it was: whoever saves reads the box.
//
// Requires: the table outlives the box (or is unbound first).
// Thread safety: user-interface thread only.
class BoundLineEdit : public QLineEdit, private TableObserver {
  Q_OBJECT

 public:
  explicit BoundLineEdit(QWidget* parent = nullptr);
  ~BoundLineEdit() override;

  // Binds the box to `field` of `table`; `may_edit` tells whether typing may put
  // a browsing table into edit state. Shows the field at once.
  void Bind(Table* table, std::string field, std::function<bool()> may_edit);
  Table* table() const { return table_; }
  const std::string& field() const { return field_; }

  // Shows the field of the current record: empty while the table is closed or
  // has no record.
  void Refresh();

  // Puts `text` into the box as the user typing it would: the box shows it and
  // the record receives it (a browsing record goes into edit when allowed). For
  // a code the user chose from a list rather than typed.
  void TypeText(const QString& text);

 private:
  void StateChanged(Table& table) override;
  void RecordChanged(Table& table) override;
  void Typed(const QString& text);

  Table* table_ = nullptr;
  std::string field_;
  std::function<bool()> may_edit_;
};

}  // namespace cw
