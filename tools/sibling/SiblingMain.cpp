// cwsibling: stands in for the suite's other programs so that ours can be run and
// tested against them. See kUsage for what it does.
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Cp1252.h"
#include "platform/TextUtil.h"
#include "platform/bus/BusListener.h"
#include "platform/bus/ProgramLauncher.h"
#include "platform/bus/RuntimeFolder.h"
#include "platform/bus/SuiteBus.h"
#include "tools/sibling/SiblingLog.h"

namespace {

constexpr char kQuitMessage[] = "CW_Sibling_Quit";
constexpr std::size_t kCodeWidth = 7;

constexpr char kUsage[] = R"(Usage: NAME [ARGUMENT...]
       NAME --send MESSAGE CODE
       NAME --quit [PROGRAM]
       NAME --help

Stands in for one of the suite's other programs (matters, acctstat, overdue,
tmplmgr, CwMain): it plays the program whose name it is started under (the
build installs it under each of those names).

NAME [ARGUMENT...]
  Listens on the suite bus as program NAME and writes to its log its command
  line, the start position it was given and every bus message it receives.
  Stays up until SIGTERM or SIGINT, or until the bus message "CW_Sibling_Quit"
  arrives with an empty text, its program name (any case) or its instance id.

NAME --send MESSAGE CODE
  Sends MESSAGE (CW_Msg_JustCalledFromCase, CW_Msg_JustCalledFromAccountStatus,
  ...) to every program on the bus with CODE padded with blanks to 7
  characters, as a plain send, and ends. Exit status 0 when a program handled
  it, 1 when none did.

NAME --quit [PROGRAM]
  Sends "CW_Sibling_Quit" with PROGRAM (none: every stand-in quits).

Environment:
  CASEWRIGHT_SIBLING_LOG   the log file; default NAME.log in the runtime folder
  CASEWRIGHT_RUNTIME_DIR   the bus's runtime folder; default
                           $XDG_RUNTIME_DIR/casewright, else /tmp/casewright-UID
  CASEWRIGHT_START_X, CASEWRIGHT_START_Y
                           the start position set by the launching program

Log: one line per event, NAME TAB EVENT TAB FIELDS (tab-separated); bytes
outside printable ASCII, and the backslash, are written as \xHH.
  NAME  started   INSTANCE-ID  ARGUMENT...
  NAME  position  X  Y
  NAME  received  MESSAGE  SENDER-ID  TEXT
  NAME  activate  SENDER-ID
  NAME  sent      MESSAGE  TEXT  HANDLED-COUNT
  NAME  quit
)";

// Self-pipe: the signal handler writes to [1], and a QSocketNotifier on [0] ends the event loop,
// so the handler itself only calls write.
int signalPipe[2] = {-1, -1};

// Writes one byte and ignores the result; any byte in the pipe is enough to wake the notifier.
void OnTerminationSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t ignored = ::write(signalPipe[1], &byte, 1);
}

// The name this copy was started under, as the suite knows the program.
std::string ProgramName(const std::string& invokedAs) {
  // With no slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is kept;
  // "/opt/bin/matters.EXE" becomes "matters.EXE" and then "matters". A name that is only ".exe" is
  // kept because its size is not above 4.
  std::string name = invokedAs.substr(invokedAs.find_last_of('/') + 1);
  if (name.size() > 4 &&
      cw::EqualsIgnoringCase(std::string_view(name).substr(name.size() - 4), ".exe"))
    name.resize(name.size() - 4);
  return name;
}

void Complain(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
}

// Prints the failure to stderr and returns false; only the "started" entry ends the program on
// failure.
bool WriteLog(cw::SiblingLog& log, std::string_view event, const std::vector<std::string>& fields) {
  if (cw::Status status = log.Write(event, fields); !status.ok()) {
    Complain(status.ToString());
    return false;
  }
  return true;
}

// An empty text matches every listener; the program name is compared ignoring case, the instance
// id exactly.
bool IsQuitFor(const cw::BusMessage& message, const cw::BusListener& listener) {
  return message.name == kQuitMessage &&
         (message.text.empty() ||
          cw::EqualsIgnoringCase(message.text, listener.identity().program) ||
          message.text == listener.instanceId());
}

int Serve(QCoreApplication& application, const std::string& program,
          const std::vector<std::string>& arguments, cw::SiblingLog& log) {
  if (::pipe(signalPipe) != 0) {
    Complain("Cannot create the signal pipe");
    return 1;
  }
  QSocketNotifier onSignal(signalPipe[0], QSocketNotifier::Read);
  QObject::connect(&onSignal, &QSocketNotifier::activated, &application, &QCoreApplication::quit);
  // Value-initialised, so the mask is empty and no flags are set.
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);

  cw::BusListener listener(cw::BusRuntimeFolder(), {program, {}, {}, 0});
  // The "started" fields: the instance id first, then the command-line arguments.
  std::vector<std::string> started{listener.instanceId()};
  started.insert(started.end(), arguments.begin(), arguments.end());
  if (!WriteLog(log, "started", started)) return 1;
  if (std::optional<cw::StartPosition> position = cw::StartPositionFromEnvironment()) {
    WriteLog(log, "position", {std::to_string(position->x), std::to_string(position->y)});
  }

  // The lambdas capture by reference, which holds because exec runs and returns inside this
  // function while log and listener are still alive.
  QObject::connect(&listener, &cw::BusListener::messageReceived, &application,
                   [&](const cw::BusMessage& message) {
                     WriteLog(log, "received", {message.name, message.sender, message.text});
                     // Queued, so that the sender has its answer before we go.
                     if (IsQuitFor(message, listener))
                       QMetaObject::invokeMethod(&application, &QCoreApplication::quit,
                                                 Qt::QueuedConnection);
                   });
  QObject::connect(&listener, &cw::BusListener::activationRequested, &application,
                   [&](const std::string& sender) { WriteLog(log, "activate", {sender}); });
  // Called after the connections are made, so messages that arrive as soon as it listens are
  // already logged.
  if (cw::Status listening = listener.Listen(); !listening.ok()) {
    Complain(listening.ToString());
    return 1;
  }
  // Returns after quit from either the signal pipe or a matching quit message, and then the "quit"
  // line is written.
  application.exec();
  WriteLog(log, "quit", {});
  return 0;
}

int Send(const std::string& name, const std::string& text, cw::SiblingLog& log) {
  cw::SuiteBus bus(cw::BusRuntimeFolder());
  // Every send gets a new instance id as its sender; outcome.handled counts the programs that
  // handled it.
  const cw::BroadcastOutcome outcome =
      bus.Broadcast({name, cw::NewBusInstanceId(), text}, cw::SendKind::kSend);
  WriteLog(log, "sent", {name, text, std::to_string(outcome.handled)});
  if (outcome.handled == 0) {
    Complain("No program on the bus handled " + name);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  // The name under which the program was started decides its bus identity and its default log
  // file.
  const std::string program = ProgramName(argv[0]);
  // The command line is UTF-8; the suite's texts are single-byte.
  std::vector<std::string> arguments;
  // Converted before the option checks; the options are ASCII, which the conversion leaves
  // unchanged.
  for (int i = 1; i < argc; ++i)
    arguments.push_back(cw::Utf8ToCp1252(argv[i]));

  // Checked before the runtime folder is ensured, so help works even when the folder cannot be
  // created.
  if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // The folder must exist before the log path in it is derived and before either the bus send or
  // the listener uses it.
  if (cw::Status folder = cw::EnsurePrivateFolder(cw::BusRuntimeFolder()); !folder.ok()) {
    Complain(folder.ToString());
    return 1;
  }
  cw::SiblingLog log(cw::SiblingLog::DefaultPath(cw::BusRuntimeFolder(), program), program);
  // A wrong number of arguments prints the usage to stderr and exits with 2, apart from the 0 and
  // 1 of a completed send.
  if (!arguments.empty() && arguments[0] == "--send") {
    if (arguments.size() != 3) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    std::string code = arguments[2];
    // Short codes are padded with blanks, so "A12" is sent as "A12    "; a code longer than 7
    // characters is sent whole.
    if (code.size() < kCodeWidth) code.resize(kCodeWidth, ' ');
    return Send(arguments[1], code, log);
  }
  if (!arguments.empty() && arguments[0] == "--quit") {
    if (arguments.size() > 2) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    // Without a program the text is empty, which IsQuitFor accepts in every listener.
    return Send(kQuitMessage, arguments.size() == 2 ? arguments[1] : std::string(), log);
  }
  // Anything else, including no arguments at all, runs as a listener with the arguments logged.
  return Serve(application, program, arguments, log);
}
