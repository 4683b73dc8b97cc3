/*
 * Runs a throwaway PostgreSQL server for tests. Start chooses the server's user (postgres when
 * running as root), makes a temporary folder and gives it to that user, and finds the binaries. It
 * then starts the guardian and runs initdb, the settings append and pg_ctl start, each command in
 * a child that becomes that user and logs to setup.log. The guardian is a shell blocked reading a
 * pipe whose write end only this process holds. When the pipe closes, through the destructor or
 * through this process ending, the guardian stops the server and deletes the folder.
 */
#include "tests/support/PostgresServer.h"

#include <fcntl.h>
#include <grp.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace cw::testing {
namespace {

// Debian keeps each major version's programs in a folder of its own, off the
// PATH. The newest one present; empty when there is none (then PATH is asked).
std::string ServerBinaries() {
  std::error_code ignored;
  std::string best;
  long bestVersion = -1;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ignored)) {
    std::string bin = entry.path().string() + "/bin";
    // Version folders are compared by their leading number: with "15" and "16" both holding
    // initdb, the result is "/usr/lib/postgresql/16/bin".
    long version = std::strtol(entry.path().filename().c_str(), nullptr, 10);
    if (version > bestVersion && access((bin + "/initdb").c_str(), X_OK) == 0) {
      bestVersion = version;
      best = bin;
    }
  }
  return best;
}

std::string ReadFile(const std::string& path) {
  // Reads the whole setup log for an error message; a file that cannot be opened gives empty text.
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Makes this (child) process the server's user. Answers whether it is.
bool BecomeUser(uid_t uid, gid_t gid) {
  if (geteuid() == uid) return true;
  // The order matters. Supplementary groups and the group are set while the process still has
  // root; after setuid, neither call would be allowed.
  return setgroups(0, nullptr) == 0 && setgid(gid) == 0 && setuid(uid) == 0;
}

std::vector<char*> Argv(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  // execv needs a null-terminated array. The pointers borrow from `arguments`, which must outlive
  // the returned vector.
  argv.push_back(nullptr);
  return argv;
}

}  // namespace

PostgresServer::PostgresServer() {
  started_ = Start();
}

bool PostgresServer::Start() {
  uid_ = geteuid();
  gid_ = getegid();
  if (uid_ == 0) {
    const passwd* user = getpwnam("postgres");
    if (user == nullptr) {
      error_ = "the tests run as root, and there is no user postgres to run the server as";
      return false;
    }
    uid_ = user->pw_uid;
    gid_ = user->pw_gid;
  }
  // mkdtemp replaces the X's in place, so afterwards `pattern` names the folder it made.
  std::string pattern = (std::filesystem::temp_directory_path() / "casewright-pg-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    error_ = std::string("cannot make a temporary folder: ") + std::strerror(errno);
    return false;
  }
  folder_ = pattern;
  // initdb, run as the server's user, creates its data folder inside this folder, and the server
  // puts its socket here.
  if (chown(folder_.c_str(), uid_, gid_) != 0) {
    error_ = "cannot give " + folder_ + " to the server's user: " + std::strerror(errno);
    std::filesystem::remove_all(folder_);
    folder_.clear();
    return false;
  }
  binaries_ = ServerBinaries();
  // The guardian starts before initdb, so a crash during setup still removes the folder. If
  // starting the guardian fails, nothing is reported, and the destructor deletes the folder
  // itself.
  StartGuardian();

  auto start = std::chrono::steady_clock::now();
  std::string data = folder_ + "/data";
  std::string log = folder_ + "/setup.log";
  if (!Run("initdb",
           {"-D", data, "-U", "postgres", "-A", "trust", "-E", "UTF8", "--locale=C", "--no-sync",
            "--no-instructions"},
           log))
    return false;
  {
    // Only the socket in the folder; durability does not matter to a test.
    std::ofstream conf(data + "/postgresql.conf", std::ios::app);
    // These lines are appended after initdb's settings, so PostgreSQL uses these later values.
    conf << "listen_addresses = ''\n"
         << "unix_socket_directories = '" << folder_ << "'\n"
         << "fsync = off\nfull_page_writes = off\nsynchronous_commit = off\n";
    if (!conf) {
      error_ = "cannot write the server's settings in " + data;
      return false;
    }
  }
  // -w makes pg_ctl wait until the server accepts connections, for at most 60 seconds.
  if (!Run("pg_ctl", {"start", "-w", "-t", "60", "-D", data, "-l", folder_ + "/server.log"}, log))
    return false;
  // Measured from before initdb, so this covers both setup and start.
  startMilliseconds_ = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::steady_clock::now() - start)
                                             .count());
  return true;
}

void PostgresServer::StartGuardian() {
  int ends[2];
  // O_CLOEXEC keeps both ends out of the programs that Run executes. Without it, the server that
  // pg_ctl starts would inherit the write end and keep the guardian waiting for ever. dup2 clears
  // the flag on the guardian's copy of the read end, which becomes its stdin.
  if (pipe2(ends, O_CLOEXEC) != 0) return;
  std::string pgCtl = binaries_.empty() ? "pg_ctl" : binaries_ + "/pg_ctl";
  std::vector<std::string> arguments = {
      "/bin/sh", "-c",
      "read -r _; \"$0\" stop -D \"$1/data\" -m immediate -w >/dev/null 2>&1; rm -rf \"$1\"", pgCtl,
      folder_};
  std::vector<char*> argv = Argv(arguments);
  pid_t child = fork();
  if (child == 0) {
    // Its own session, so that an interrupt meant for the tests does not end
    // it before it has cleaned up.
    setsid();
    // Exit status 127 marks a child that failed before it could run the shell.
    if (dup2(ends[0], STDIN_FILENO) < 0 || !BecomeUser(uid_, gid_)) _exit(127);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // The parent keeps only the write end; its closing is the guardian's signal.
  close(ends[0]);
  if (child < 0) {
    close(ends[1]);
    return;
  }
  guardian_ = child;
  guardianPipe_ = ends[1];
}

bool PostgresServer::Run(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& log) {
  std::string path = binaries_.empty() ? program : binaries_ + "/" + program;
  std::vector<std::string> all = {path};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv = Argv(all);
  // Opened for appending, so the output of initdb and of pg_ctl collects in one log. The log is
  // given to the server's user, like the rest of the folder.
  int output = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (output < 0 || fchown(output, uid_, gid_) != 0) {
    error_ = "cannot write " + log + ": " + std::strerror(errno);
    if (output >= 0) close(output);
    return false;
  }
  pid_t child = fork();
  if (child == 0) {
    if (dup2(output, STDOUT_FILENO) < 0 || dup2(output, STDERR_FILENO) < 0 ||
        chdir(folder_.c_str()) != 0 || !BecomeUser(uid_, gid_))
      _exit(127);
    // execvp searches PATH when no binaries folder was found and the program name has no slash.
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(output);
  int status = 0;
  // A failed fork, a child ended by a signal, and a nonzero exit all report the whole log.
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    error_ = path + " failed:\n" + ReadFile(log);
    return false;
  }
  return true;
}

PostgresServer::~PostgresServer() {
  if (guardian_ > 0) {
    // Closing the write end ends the guardian's read. Waiting for the guardian means the server
    // has stopped and the folder is gone before the destructor returns.
    close(guardianPipe_);
    int status;
    waitpid(guardian_, &status, 0);
  } else if (!folder_.empty()) {
    std::filesystem::remove_all(folder_);
  }
}

std::string PostgresServer::ConnectionString(const std::string& database) const {
  return "host=" + folder_ + " dbname=" + database + " user=postgres";
}

std::string PostgresServer::CreateDatabase(const std::string& prefix, std::string* error,
                                           const std::string& options) {
  if (!started_) {
    *error = "the server did not start: " + error_;
    return "";
  }
  // The counter is shared by every server in this process, and the pid separates processes, giving
  // names such as "cases_4321_1".
  static int databases = 0;
  const std::string name =
      prefix + "_" + std::to_string(::getpid()) + "_" + std::to_string(++databases);
  PGconn* admin = PQconnectdb(ConnectionString().c_str());
  PGresult* result = nullptr;
  if (PQstatus(admin) == CONNECTION_OK)
    result = PQexec(admin, ("CREATE DATABASE " + name + " TEMPLATE template0 " + options).c_str());
  const bool made = result != nullptr && PQresultStatus(result) == PGRES_COMMAND_OK;
  if (!made) *error = "cannot create the database " + name + ": " + PQerrorMessage(admin);
  // PQclear does nothing when given null, which covers a failed connection.
  PQclear(result);
  PQfinish(admin);
  return made ? ConnectionString(name) : "";
}

PostgresServer& SharedPostgresServer() {
  // Built on the first call; C++ makes this initialisation happen once even across threads.
  // Destroyed at normal program exit.
  static PostgresServer server;
  return server;
}

}  // namespace cw::testing
