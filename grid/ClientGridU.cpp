/*
 * The client grid dialog. It opens the client table, shows it through a TableModel in a
 * ClientGridView, and lets the user sort by code or name, search as they type, and search by
 * criteria. A criteria search either marks found records in selection_ or filters the table. The
 * user can also step among the marked records with red arrows, run a global replace over them, and
 * leave by choosing one client or the whole selection to scan. Client1_ feeds the model and is
 * also the cursor that searches and arrows move; ReloadRows rebuilds the model after any change of
 * filter, key or data. Guarded catches data errors from the actions and shows them.
 */
#include "grid/ClientGridU.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "data/CWWDatModU.h"
#include "data/TableModel.h"
#include "grid/ClientCriteria.h"
#include "grid/ClientFilterDialog.h"
#include "grid/ClientGridFields.h"
#include "grid/ClientGridView.h"
#include "grid/FindDlgU.h"
#include "grid/GlobalReplace.h"
#include "grid/ReplaceLog.h"
#include "grid/ReplacementCode.h"
#include "lookups/UpperCaseTyping.h"
#include "platform/MessageBox.h"
#include "platform/qt/RecordText.h"

namespace cw {
namespace {

const QColor kTeal(0, 128, 128);

// A red arrow of the navigator: |◀ ◀ ▶ ▶| for images 0 to 3; `greyed` draws it
// grey, as an arrow that has nowhere to go.
QIcon ArrowIcon(int arrow, bool greyed) {
  // A 20×16 transparent pixmap holds a filled triangle.
  QPixmap pixmap(20, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor colour = greyed ? QColor(150, 150, 150) : QColor(200, 0, 0);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  // Images 0 and 1 point left, and 2 and 3 point right.
  const bool left = arrow <= 1;
  const QPolygonF triangle =
      left ? QPolygonF({{14, 2}, {14, 14}, {6, 8}}) : QPolygonF({{6, 2}, {6, 14}, {14, 8}});
  painter.drawPolygon(triangle);
  // First and last add a bar on the outer side of the triangle.
  if (arrow == 0) painter.drawRect(3, 2, 2, 12);
  if (arrow == 3) painter.drawRect(15, 2, 2, 12);
  return QIcon(pixmap);
}

}  // namespace

TClientGridF::TClientGridF(ClientGridContext context, QWidget* parent)
    : QDialog(parent), Client1_(context.dm.manager()), context_(context) {
  setObjectName("ClientGridF");
  setWindowTitle(Caption());
  setModal(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, kTeal);
  colours.setColor(QPalette::WindowText, Qt::white);
  setPalette(colours);
  setAutoFillBackground(true);
  // The table is configured while still closed. It is opened only on the first show.
  SetUpGridClientTable(Client1_, context_.dm.data_folder());

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* top = new QWidget(this);
  top->setObjectName("PanelTop");
  BuildTopPanel(top);
  layout->addWidget(top);
  grid_ = new ClientGridView(selection_, this);
  layout->addWidget(grid_, 1);
  auto* bottom = new QWidget(this);
  bottom->setObjectName("PanelBottom");
  BuildBottomPanel(bottom);
  layout->addWidget(bottom);

  // Any rows added to the selection bring the cover back over the arrows.
  connect(grid_, &ClientGridView::rowsAdded, this, [this] { ShowCover(true); });
  connect(grid_, &ClientGridView::rowRemoved, this, [this](size_t selected_before) {
    // The arrows come back only when the selection held more than two rows before the removal.
    if (selected_before > 2) ShowCover(false);
  });
  connect(grid_, &ClientGridView::titleClicked, this,
          [this](const std::string& field) { Guarded([&] { SortByTitle(field); }); });
  // Focus is set once the event loop runs, after the dialog has been shown.
  QTimer::singleShot(0, grid_, [this] { grid_->setFocus(); });
}

TClientGridF::~TClientGridF() = default;

void TClientGridF::BuildTopPanel(QWidget* panel) {
  auto* layout = new QHBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);

  auto* sort = new QGroupBox(" Sort by ", panel);
  sort->setObjectName("RadioGroupSort");
  auto* sort_layout = new QHBoxLayout(sort);
  sort_by_code_ = new QRadioButton("Code", sort);
  sort_by_name_ = new QRadioButton("Name", sort);
  // Checked before the toggled handlers are connected, so building the panel triggers no sort.
  sort_by_code_->setChecked(true);
  sort_layout->addWidget(sort_by_code_);
  sort_layout->addWidget(sort_by_name_);
  connect(sort_by_code_, &QRadioButton::toggled, this, [this](bool checked) {
    // toggled fires for both buttons, and only the one now checked sorts.
    if (checked) Guarded([this] { Sort(kGridCodeKey); });
  });
  connect(sort_by_name_, &QRadioButton::toggled, this, [this](bool checked) {
    if (checked) Guarded([this] { Sort(kGridNameKey); });
  });
  layout->addWidget(sort);

  incremental_search_ = new QLineEdit(panel);
  incremental_search_->setObjectName("IncrementalSearchEdit");
  incremental_search_->setToolTip("Enter characters for incremental search");
  incremental_search_->setPlaceholderText("Enter characters for incremental search");
  incremental_search_->setMinimumWidth(180);
  // Upper-case typing starts out in place because the table starts in code order. SortByTitle
  // swaps it.
  upper_case_ = new UpperCaseTyping(incremental_search_);
  connect(incremental_search_, &QLineEdit::textEdited, this,
          [this](const QString& text) { Guarded([&] { SearchIncrementally(text); }); });
  layout->addWidget(incremental_search_);

  find_ = new QPushButton("S&earch", panel);
  find_->setObjectName("BitBtnFind");
  find_->setAutoDefault(false);
  connect(find_, &QPushButton::clicked, this, [this] { Guarded([this] { Search(); }); });
  layout->addWidget(find_);
  show_found_only_ = new QCheckBox("O&nly show found records on search", panel);
  show_found_only_->setObjectName("CBShowFoundOnly");
  layout->addWidget(show_found_only_);
  show_all_ = new QPushButton("Sho&w all", panel);
  show_all_->setObjectName("BitBtn4");
  // Stays disabled until a filtering search succeeds.
  show_all_->setEnabled(false);
  connect(show_all_, &QPushButton::clicked, this, [this] { Guarded([this] { ShowAll(); }); });
  layout->addWidget(show_all_);
  auto* unselect = new QPushButton("&Unselect all", panel);
  unselect->setObjectName("UnselectBitBtn");
  connect(unselect, &QPushButton::clicked, this, &TClientGridF::UnselectAll);
  layout->addWidget(unselect);

  navigator_stack_ = new QStackedWidget(panel);
  navigator_ = new QWidget(navigator_stack_);
  navigator_->setObjectName("ClientNavigator");
  auto* arrows = new QHBoxLayout(navigator_);
  arrows->setContentsMargins(0, 0, 0, 0);
  arrows->setSpacing(1);
  const char* names[] = {"ClientNavigatorFirst", "ClientNavigatorPrior", "ClientNavigatorNext",
                         "ClientNavigatorLast"};
  const char* hints[] = {"Move to first selected case", "Move to prior selected case",
                         "Move to next selected case", "Move to last selected case"};
  // The arrow number also indexes names and hints and serves as its image number.
  for (int arrow = kFirst; arrow <= kLast; ++arrow) {
    auto* button = new QToolButton(navigator_);
    button->setObjectName(names[arrow]);
    button->setToolTip(hints[arrow]);
    button->setAutoRaise(false);
    arrows->addWidget(button);
    arrows_[arrow] = button;
    connect(button, &QToolButton::clicked, this,
            [this, arrow] { Guarded([&] { MoveAmongSelected(static_cast<Arrow>(arrow)); }); });
  }
  ResetArrowImages();
  cover_ = new QWidget(navigator_stack_);
  cover_->setObjectName("PanelCover");
  navigator_stack_->addWidget(navigator_);
  navigator_stack_->addWidget(cover_);
  navigator_stack_->setCurrentWidget(cover_);
  // The stack keeps the navigator's size, so swapping in the cover does not shift the layout.
  navigator_stack_->setFixedSize(navigator_->sizeHint());
  layout->addWidget(navigator_stack_);
  layout->addStretch(1);
}

void TClientGridF::BuildBottomPanel(QWidget* panel) {
  auto* layout = new QHBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  replace_ = new QPushButton("&Replace", panel);
  replace_->setObjectName("BitBtnReplace");
  connect(replace_, &QPushButton::clicked, this, [this] { Guarded([this] { Replace(); }); });
  // The event filter recolours the Replace caption on focus changes.
  replace_->installEventFilter(this);
  layout->addWidget(replace_);
  layout->addStretch(1);
  struct Button {
    const char* name;
    const char* caption;
    const char* hint;
    void (TClientGridF::*slot)();
  } buttons[] = {
      {"BitBtn2", "&Save to Scan",
       "Select multiple clients, then click here to view them one at a time",
       &TClientGridF::SaveToScan},
      {"BitBtn3", "&Finished", "Return to the previous screen without changing the active client",
       &TClientGridF::Finish},
      {"BitBtn1", "&OK", "Make the client selected in the grid the active client",
       &TClientGridF::ChooseCurrent},
  };
  for (const Button& b : buttons) {
    auto* button = new QPushButton(b.caption, panel);
    button->setObjectName(b.name);
    button->setToolTip(b.hint);
    button->setAutoDefault(false);
    layout->addWidget(button);
    connect(button, &QPushButton::clicked, this, b.slot);
  }
  replace_->setAutoDefault(false);
}

bool TClientGridF::eventFilter(QObject* watched, QEvent* event) {
  if (watched == replace_ &&
      (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    replace_->setStyleSheet(event->type() == QEvent::FocusIn ? "color: navy;" : "color: teal;");
  }
  return QDialog::eventFilter(watched, event);
}

template <typename Action>
void TClientGridF::Guarded(Action action) {
  try {
    // Only DataError is caught. Other exceptions pass through.
    action();
  } catch (const DataError& error) {
    ShowError(error.what());
  }
}

// ---- Opening and rows -----------------------------------------------------------

void TClientGridF::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // opened_ makes the table open only on the first show, not on later ones.
  if (opened_) return;
  opened_ = true;
  // The reject is queued rather than called inside showEvent.
  if (!OpenClients()) QTimer::singleShot(0, this, &QDialog::reject);
}

bool TClientGridF::OpenClients() {
  try {
    Client1_.Open();
    std::optional<Table::Bookmark> start;
    // The remembered client is looked up through the current key. When it is not found the grid
    // starts at the first row.
    if (!context_.remembered_code.empty() && Client1_.FindKey({context_.remembered_code})) {
      start = Client1_.GetBookmark();
    }
    ReloadRows(start);
  } catch (const DataError& error) {
    ShowError(error.what());
    return false;
  }
  ShowCover(true);
  return true;
}

void TClientGridF::ReloadRows(std::optional<Table::Bookmark> record) {
  // The new model is handed to the grid before the old one is deleted, so the view never holds a
  // deleted model.
  auto* rows = new TableModel(Client1_, this);
  connect(rows, &TableModel::readFailed, this,
          [](const QString& message) { ShowError(RecordText(message)); });
  grid_->SetRows(rows);
  delete rows_;
  rows_ = rows;
  // If the record cannot be shown, the first batch is fetched and row 0 made current.
  if (record && grid_->ShowRecord(*record)) return;
  rows_->fetchMore(QModelIndex());
  if (rows_->rowCount() > 0) grid_->setCurrentIndex(rows_->index(0, 0));
}

void TClientGridF::Place(double font_points, int width, int left, int top) {
  QFont font = grid_->font();
  font.setPointSizeF(font_points);
  grid_->setFont(font);
  grid_->FitToFont();
  // The grid keeps room for at least 14 rows besides its header.
  const int rows_shown = 14;
  grid_->setMinimumHeight(grid_->horizontalHeader()->height() +
                          rows_shown * grid_->verticalHeader()->defaultSectionSize() + 4);
  resize(width, sizeHint().height());
  move(left, top);
}

// ---- Sorting and incremental search ---------------------------------------------

void TClientGridF::Sort(int key_number) {
  // Asking for the current key does nothing, so the grid keeps its rows.
  if (!Client1_.IsOpen() || Client1_.key_number() == key_number) return;
  // The current record is carried across the re-sort.
  const std::optional<Table::Bookmark> current = grid_->CurrentRecord();
  Client1_.SetKeyNumber(key_number);
  ReloadRows(current);
}

void TClientGridF::SortByTitle(const std::string& field_name) {
  // Only the code and name titles sort, and any other title is ignored.
  const bool by_name = field_name == "LastCommaFirst";
  if (!by_name && field_name != "Client Code") return;
  Sort(by_name ? kGridNameKey : kGridCodeKey);
  incremental_search_->clear();
  delete upper_case_;
  // Typing is forced to upper case only in code order. In name order it is kept as typed.
  upper_case_ = by_name ? nullptr : new UpperCaseTyping(incremental_search_);
}

void TClientGridF::SearchIncrementally(const QString& text) {
  if (!Client1_.IsOpen() || text.isEmpty()) return;
  // Finds the nearest match on the current key.
  Client1_.FindNearestText(RecordText(text));
  if (!Client1_.IsEmpty()) grid_->ShowRecord(Client1_.GetBookmark());
}

// ---- Selection and the red arrows ------------------------------------------------

void TClientGridF::ShowCover(bool shown) {
  navigator_stack_->setCurrentWidget(shown ? cover_ : navigator_);
}

bool TClientGridF::CoverShown() const {
  return navigator_stack_->currentWidget() == cover_;
}

void TClientGridF::UnselectAll() {
  selection_.Clear();
  ShowCover(true);
  grid_->viewport()->update();
  grid_->setFocus();
}

void TClientGridF::ShowAll() {
  const std::optional<Table::Bookmark> current = grid_->CurrentRecord();
  Client1_.SetFilter({});
  // With the cover up or no current row the grid restarts at the top. Otherwise it keeps the
  // record.
  if (CoverShown() || !current) {
    ReloadRows(std::nullopt);
  } else {
    ReloadRows(current);
  }
  show_all_->setEnabled(false);
  grid_->setFocus();
}

// ---- Search ----------------------------------------------------------------------

void TClientGridF::Search() {
  if (!Client1_.IsOpen()) return;
  ShowCover(true);
  // Any earlier filter and selection are dropped before new criteria are asked for.
  Client1_.SetFilter({});
  show_all_->setEnabled(false);
  selection_.Clear();
  AskCriteria();
  // After a search that found records, every arrow starts ungreyed.
  if (!CoverShown()) ResetArrowImages();
  // AskCriteria may return with updates off, so they are always turned back on here.
  grid_->setUpdatesEnabled(true);
  grid_->viewport()->update();
}

void TClientGridF::AskCriteria() {
  const int key_number = Client1_.key_number();
  while (true) {
    ClientCriteria criteria;
    grid_->setUpdatesEnabled(false);
    if (!TClientFilterDlg(this).Execute(&criteria)) return;
    const Table::Filter filter = criteria.AsFilter();
    if (!show_found_only_->isChecked()) {
      // Marking mode: the table stays unfiltered and each found record joins selection_.
      SelectFound(filter);
      grid_->setUpdatesEnabled(true);
      const size_t found = selection_.size();
      if (found > 0) {
        ShowCover(false);
        ShowInformation(std::to_string(found) +
                        " records found that match your criteria.\r\rUse the red scrolling "
                        "arrows to move from one selected record to another");
        grid_->ShowRecord(selection_.rows().front());
        return;
      }
      const bool again = AskYesNo("No records found that match your criteria.\rSearch again?");
      // The key is restored and the rows reloaded whether or not the user searches again.
      DropCriteria(key_number);
      if (!again) return;
      continue;
    }
    // Filter mode: only matching records stay in the grid.
    ShowCover(false);
    Client1_.SetFilter(filter);
    ReloadRows(std::nullopt);
    if (rows_->rowCount() > 0) {
      // Found records are marked as well, so the arrows can step among them.
      SelectFound(filter);
      show_all_->setEnabled(true);
      return;
    }
    grid_->setUpdatesEnabled(true);
    ShowInformation("No records found that match your criteria.");
    DropCriteria(key_number);
    return;
  }
}

void TClientGridF::SelectFound(const Table::Filter& criteria) {
  // The search runs on a clone, so Client1_'s cursor and the grid's rows stay where they were.
  std::unique_ptr<Table> found = Client1_.Clone();
  found->SetFilter(criteria);
  found->Open();
  // IsEmpty is checked before each step, so an empty result adds nothing.
  for (found->First(); !found->IsEmpty() && !found->Eof(); found->Next())
    selection_.Add(found->GetBookmark());
  found->Close();
}

void TClientGridF::DropCriteria(int key_number) {
  Client1_.SetFilter({});
  if (Client1_.key_number() != key_number) Client1_.SetKeyNumber(key_number);
  ReloadRows(std::nullopt);
}

// ---- Replace ---------------------------------------------------------------------

void TClientGridF::Replace() {
  if (!Client1_.IsOpen()) return;
  // Gives the find dialog a check of a replacement code against the options and data.
  const auto code_is_valid = [this](const ReplaceField& field, const std::string& replace) {
    return ReplacementCodeIsValid(context_.dm.manager(), context_.dm.data_folder(),
                                  context_.values.options, field, replace);
  };
  TFindDlgF dialog(static_cast<int>(selection_.size()), code_is_valid, this);
  dialog.exec();
  // Closing the dialog without going leaves everything as it was.
  if (!dialog.Go()) return;
  const ReplaceRun run = dialog.Run();
  const std::optional<Table::Bookmark> current = grid_->CurrentRecord();
  grid_->setUpdatesEnabled(false);
  // A long run shows how far it is and may be cancelled, which undoes it all.
  QProgressDialog progress("Replacing...", "&Cancel", 0, 1, this);
  progress.setObjectName("ReplaceProgress");
  progress.setWindowTitle("Find and Replace");
  progress.setWindowModality(Qt::WindowModal);
  // The progress box appears only when a run takes longer than 500 ms.
  progress.setMinimumDuration(500);
  const ReplaceResult result =
      RunGlobalReplace(run, Client1_, selection_.rows(), context_.dm, context_.dm2,
                       [&progress](size_t done, size_t total) {
                         // The maximum is set on every report because the total comes from the run
                         // itself.
                         progress.setMaximum(static_cast<int>(total));
                         progress.setValue(static_cast<int>(done));
                         // Returning false once Cancel is pressed tells the run to stop.
                         return !progress.wasCanceled();
                       });
  progress.reset();
  grid_->setUpdatesEnabled(true);
  // Only a successful run is logged.
  if (result.succeeded) context_.replace_log.AddRun(*run.field, run.find, run.replace);
  // The changed clients may have moved in the grid's order.
  ReloadRows(current);
}

void TClientGridF::SetArrowImage(Arrow arrow, int image) {
  // The "image" property holds the image number, which MoveAmongSelected reads to tell whether an
  // arrow is greyed.
  arrows_[arrow]->setProperty("image", image);
  arrows_[arrow]->setIcon(ArrowIcon(arrow, image == kGreyedImage));
}

void TClientGridF::ResetArrowImages() {
  // Each arrow gets its own image number, so none is greyed.
  for (int arrow = kFirst; arrow <= kLast; ++arrow)
    SetArrowImage(static_cast<Arrow>(arrow), arrow);
}

bool TClientGridF::StepToSelected(bool forwards) {
  const std::optional<Table::Bookmark> start = grid_->CurrentRecord();
  if (!start) return false;
  // Starts the walk from the grid's current record.
  Client1_.GotoBookmark(*start);
  while (true) {
    forwards ? Client1_.Next() : Client1_.Prior();
    // Hitting either end stops the walk.
    if (forwards ? Client1_.Eof() : Client1_.Bof()) break;
    const Table::Bookmark record = Client1_.GetBookmark();
    if (selection_.Contains(record)) return grid_->ShowRecord(record);
  }
  // If no marked record lies that way, the cursor and grid go back to the start and false is
  // returned, so the images stay as they were.
  Client1_.GotoBookmark(*start);
  grid_->ShowRecord(*start);
  return false;
}

void TClientGridF::MoveAmongSelected(Arrow arrow) {
  // With fewer than two marked records, or on a greyed arrow, nothing moves.
  if (selection_.size() < 2 || arrows_[arrow]->property("image").toInt() == kGreyedImage) return;
  switch (arrow) {
    case kFirst:
      grid_->ShowRecord(selection_.rows().front());
      SetArrowImage(kFirst, kGreyedImage);
      SetArrowImage(kPrior, kGreyedImage);
      SetArrowImage(kNext, kNext);
      SetArrowImage(kLast, kLast);
      break;
    case kPrior:
      if (StepToSelected(false)) {
        SetArrowImage(kNext, kNext);
        SetArrowImage(kLast, kLast);
      }
      break;
    case kNext:
      if (StepToSelected(true)) {
        SetArrowImage(kPrior, kPrior);
        SetArrowImage(kFirst, kFirst);
      }
      break;
    case kLast:
      grid_->ShowRecord(selection_.rows().back());
      // First comes back with Prior: at the last entry it still has somewhere to go.
      SetArrowImage(kFirst, kFirst);
      SetArrowImage(kPrior, kPrior);
      SetArrowImage(kNext, kGreyedImage);
      SetArrowImage(kLast, kGreyedImage);
      break;
  }
  grid_->setFocus();
}

// ---- Leaving ---------------------------------------------------------------------

void TClientGridF::ChooseCurrent() {
  scan_requested_ = false;
  // The code is remembered only when a row is current. The dialog closes either way.
  if (grid_->CurrentRecord()) context_.remembered_code = grid_->CurrentText("Client Code");
  accept();
}

void TClientGridF::Finish() {
  scan_requested_ = false;
  reject();
}

void TClientGridF::SaveToScan() {
  if (!selection_.empty()) {
    // scan_requested_ tells the caller that this accept means scanning the selection.
    scan_requested_ = true;
    accept();
    return;
  }
  // Yes keeps the dialog open. No closes it without a scan.
  if (ShowMessage(MessageKind::kInformation,
                  "No cases have been selected!  Do you want to try again?",
                  MessageButtons::kYesNo) == MessageAnswer::kYes) {
    grid_->setFocus();
    return;
  }
  scan_requested_ = false;
  reject();
}

std::vector<std::string> TClientGridF::SelectedClientCodes() {
  std::vector<std::string> codes;
  for (Table::Bookmark record : selection_.rows()) {
    // Moves Client1_'s cursor to each marked record in selection order and leaves it on the last
    // one.
    Client1_.GotoBookmark(record);
    codes.push_back(Client1_.FieldByName("Client Code").AsString());
  }
  return codes;
}

}  // namespace cw
