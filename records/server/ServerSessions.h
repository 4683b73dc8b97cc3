#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "records/engine/EngineState.h"
#include "records/server/PgConnection.h"

namespace cw::recmgr {

// The sessions this process holds with record servers: one per server for
// reads and writes outside transactions, shared by every file and client, and
// one per client and server for that client's transactions and locks. A
// session lives while someone holds it and ends when the last holder lets it
// go, taking its locks with it.
//
// Thread safety: none; the engine serializes every call.
class ServerSessions {
 public:
  // The shared session to the server `conninfo` names, connecting when none
  // lives. Answers 0, or 2 when the server cannot be reached.
  int Shared(const std::string& conninfo, std::shared_ptr<PgConnection>* out);
  // The session of `client` to the server `conninfo` names, likewise.
  int ForClient(const std::string& conninfo, const ClientKey& client,
                std::shared_ptr<PgConnection>* out);

 private:
  int Find(std::weak_ptr<PgConnection>* slot, const std::string& conninfo,
           std::shared_ptr<PgConnection>* out);

  std::map<std::string, std::weak_ptr<PgConnection>> shared_;
  std::map<std::pair<std::string, ClientKey>, std::weak_ptr<PgConnection>> clients_;
};

}  // namespace cw::recmgr
