/*
 * Hands out live server sessions, connecting only when none is held. Each map keeps weak pointers,
 * so callers own the sessions and a session ends when its last holder lets go. Shared is keyed by
 * connection string and ForClient by connection string and client; both prune expired entries and
 * then go through Find.
 */
#include "records/server/ServerSessions.h"

#include "records/RecordManagerApi.h"

namespace cw::recmgr {

int ServerSessions::Find(std::weak_ptr<PgConnection>* slot, const std::string& conninfo,
                         std::shared_ptr<PgConnection>* out) {
  // A live session is returned as is, without reconnecting.
  if ((*out = slot->lock())) return RM_STATUS_OK;
  std::unique_ptr<PgConnection> connection;
  std::string error;
  // Any failure to connect is the server's: the binding file was read already.
  if (PgConnection::Connect(conninfo, &connection, &error) != RM_STATUS_OK)
    return RM_STATUS_IO_ERROR;
  *out = std::move(connection);
  *slot = *out;
  return RM_STATUS_OK;
}

int ServerSessions::Shared(const std::string& conninfo, std::shared_ptr<PgConnection>* out) {
  // Dropping expired entries first keeps the map to live sessions plus the one being looked up.
  std::erase_if(shared_, [](const auto& entry) { return entry.second.expired(); });
  return Find(&shared_[conninfo], conninfo, out);
}

int ServerSessions::ForClient(const std::string& conninfo, const ClientKey& client,
                              std::shared_ptr<PgConnection>* out) {
  std::erase_if(clients_, [](const auto& entry) { return entry.second.expired(); });
  // A failed connect leaves this new entry expired until the next call removes it.
  return Find(&clients_[{conninfo, client}], conninfo, out);
}

}  // namespace cw::recmgr
