#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace cw::testing {

// A real PostgreSQL server of the test's own, in a fresh temporary folder:
// initdb, then pg_ctl start listening only on a Unix socket in that folder
// (no TCP port, so servers of tests running side by side never meet). The
// server runs as the `postgres` system user when the test runs as root (the
// server refuses root), else as the test's own user; the folder belongs to
// that user. Clients connect as database user "postgres" without a password.
//
// The server is stopped (pg_ctl stop -m immediate) and its folder removed when
// the object goes, and also when the test process dies without destroying it
// (a crash, a kill): a guardian process started with the server waits for the
// test process's end and cleans up after it.
//
// Thread safety: construct and destroy on one thread; ConnectionString from
// any thread.
class PostgresServer {
 public:
  // Starts the server. started() tells whether it runs; error() why not.
  PostgresServer();
  ~PostgresServer();
  PostgresServer(const PostgresServer&) = delete;
  PostgresServer& operator=(const PostgresServer&) = delete;

  bool started() const { return started_; }
  const std::string& error() const { return error_; }
  // How long initdb and the start took together, in milliseconds.
  long startMilliseconds() const { return startMilliseconds_; }

  // A libpq connection string to `database` of this server.
  std::string ConnectionString(const std::string& database = "postgres") const;

  // Makes a new, empty database named `prefix` plus a number unique on this
  // server, with `options` added to its CREATE DATABASE; answers its
  // connection string, or "" with *error saying why.
  std::string CreateDatabase(const std::string& prefix, std::string* error,
                             const std::string& options = "");

 private:
  // Runs `program` with `arguments` as the server's user, its output to
  // `log`. Answers whether it ended with status 0; sets error_ if not.
  bool Run(const std::string& program, const std::vector<std::string>& arguments,
           const std::string& log);
  bool Start();
  void StartGuardian();

  std::string folder_;
  std::string binaries_;  // the folder of initdb and pg_ctl; empty: on PATH
  uid_t uid_ = 0;
  gid_t gid_ = 0;
  bool started_ = false;
  std::string error_;
  long startMilliseconds_ = 0;
  int guardianPipe_ = -1;  // its end closes when this process ends
  pid_t guardian_ = -1;
};

// The one server of this test program, started the first time a test asks.
PostgresServer& SharedPostgresServer();

}  // namespace cw::testing
