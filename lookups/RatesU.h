#pragma once

#include <QDialog>
#include <string>

class QPushButton;
class QTableWidget;
class QTimer;

namespace cw {

class RecordFileLayer;
struct PanelContext;

// The rates viewer: a read-only list of the active employees who hold a billing
// rate code, each with the hourly rate the rate file gives them for it, in a
// grid `StringGridRates` ("Employee", "Rate") with the button `BitBtn1`. The
// caption is "Assigned rates for " and the code.
//
// The rates are read from the employee rate file Yemrt.lf and the employee file
// YEmpl.lf of the data folder, opened through the record-file layer as files 18
// and 3 for the time of the reading only. When no active employee holds the
// code, the viewer says so 100 ms after it opened (timer `Timer1`) and closes.
//
// Requires: the layer outlives the reading.
// Thread safety: user-interface thread only.
class TRatesF : public QDialog {
  Q_OBJECT

 public:
  // Reads the rates of `rate_code` and, unless the files could not be read,
  // shows them modally; the viewer is gone when this returns. The record-file
  // layer's errors are not shown.
  static void Show(const PanelContext& context, const std::string& rate_code, QWidget* parent);

  // `rate_code` is taken left-aligned in 2 characters.
  explicit TRatesF(const std::string& rate_code, QWidget* parent = nullptr);

  // Fills the grid from the files of `data_folder`. False when the layer failed;
  // the files the viewer opened are closed again either way. With no row the
  // timer is started.
  bool LoadRates(RecordFileLayer& layer, const std::string& data_folder);

  QTableWidget* Grid() const { return grid_; }

 private:
  // Reads the rate records of the code, adding a row for each active employee.
  // Throws SilentAbort when the layer fails.
  void AddRows(RecordFileLayer& layer);
  void AddRow(const std::string& employee, const std::string& rate);
  // Sizes the grid to its rows and the viewer to the grid.
  void FitToRows();
  // The timer fired: nobody active holds the code.
  void NoRows();

  std::string rate_code_;
  QTableWidget* grid_;
  QPushButton* ok_;
  QTimer* timer_;
};

}  // namespace cw
