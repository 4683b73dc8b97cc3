/*
 * Runs a PDF print queue through a script, waits for it to drain and lists what it wrote. The
 * constructor checks for root and pdftotext, then runs the script's start command and keeps the
 * scheduler pid the script prints. If any step fails, the constructor records a skip reason or an
 * error instead, and the pid stays empty, so the destructor runs no stop command.
 */
#include "tests/support/PdfPrintQueue.h"

#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <chrono>

namespace cw::testing {

CommandResult RunCommand(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  // waitForFinished(-1) waits with no time limit. A program that cannot start or that crashes
  // gives exit code -1 and Qt's error text.
  if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit) {
    return {-1, program + " did not run: " + process.errorString()};
  }
  return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()) +
                                  QString::fromUtf8(process.readAllStandardError())};
}

PdfPrintQueue::PdfPrintQueue(const std::string& script, const QString& queue,
                             const std::string& out_folder)
    : script_(script), queue_(queue), out_folder_(out_folder) {
  if (::geteuid() != 0) {
    skip_reason_ = "starting the print service needs root";
    return;
  }
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) {
    skip_reason_ = "pdftotext is missing: apt-get install -y poppler-utils";
    return;
  }
  const CommandResult started = RunCommand(QString::fromStdString(script_),
                                           {"start", queue_, QString::fromStdString(out_folder_)});
  if (started.exit_code == 2) {  // the script's packages are missing
    skip_reason_ = started.output.trimmed().toStdString();
    return;
  }
  // The script's output must contain CUPSD_PID= followed by digits: "CUPSD_PID=4321" keeps "4321",
  // which the destructor later passes to stop.
  const QRegularExpressionMatch pid = QRegularExpression("CUPSD_PID=(\\d+)").match(started.output);
  if (started.exit_code != 0 || !pid.hasMatch()) {
    error_ = "the print queue did not start: " + started.output.toStdString();
    return;
  }
  scheduler_pid_ = pid.captured(1);
}

PdfPrintQueue::~PdfPrintQueue() {
  if (!scheduler_pid_.isEmpty()) {
    RunCommand(QString::fromStdString(script_), {"stop", scheduler_pid_});
  }
}

bool PdfPrintQueue::WaitUntilEmpty() const {
  // Polls lpstat -o every 50 ms for up to two minutes. Exit status 0 with blank output means no
  // job is left in this queue.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (std::chrono::steady_clock::now() < give_up) {
    const CommandResult jobs = RunCommand("lpstat", {"-o", queue_});
    if (jobs.exit_code == 0 && jobs.output.trimmed().isEmpty()) return true;
    QThread::msleep(50);
  }
  return false;
}

QStringList PdfPrintQueue::PdfFiles() const {
  const QDir out(QString::fromStdString(out_folder_));
  QStringList files;
  // Only regular files ending in .pdf directly inside the folder are listed, each returned as a
  // full path.
  for (const QString& name : out.entryList({"*.pdf"}, QDir::Files))
    files << out.filePath(name);
  return files;
}

}  // namespace cw::testing
