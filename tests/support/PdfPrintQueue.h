#pragma once

#include <QString>
#include <QStringList>
#include <string>

namespace cw::testing {

struct CommandResult {
  int exit_code = -1;
  QString output;  // standard output and standard error, in that order
};
CommandResult RunCommand(const QString& program, const QStringList& arguments);

// A queue of the system's print service that turns every job into a PDF file in
// `out_folder`, started through the project's queue script (scripts/cups-pdf-queue)
// for one test program. Needs root and the packages the script names; without
// them skip_reason() says why.
//
// Tests of different programs that use a queue must not run at once (give
// them one resource lock): they share the one scheduler.
class PdfPrintQueue {
 public:
  PdfPrintQueue(const std::string& script, const QString& queue, const std::string& out_folder);
  // Stops the scheduler when this object started it; one that ran before is left running.
  ~PdfPrintQueue();
  PdfPrintQueue(const PdfPrintQueue&) = delete;
  PdfPrintQueue& operator=(const PdfPrintQueue&) = delete;

  const std::string& skip_reason() const { return skip_reason_; }
  const std::string& error() const { return error_; }
  const QString& name() const { return queue_; }

  // Waits until every job has left the queue; false when one is still there
  // after a long while (a stopped queue keeps its jobs for ever).
  bool WaitUntilEmpty() const;
  // The PDF files the queue has written so far.
  QStringList PdfFiles() const;

 private:
  std::string script_;
  QString queue_;
  std::string out_folder_;
  std::string skip_reason_;
  std::string error_;
  QString scheduler_pid_;
};

}  // namespace cw::testing
