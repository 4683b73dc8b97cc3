#pragma once

#include <string>
#include <vector>

#include "platform/Env.h"
#include "platform/Status.h"
#include "platform/bus/BusTypes.h"

namespace cw {

// The listeners' files in one runtime folder. Each listener owns two files named
// after its instance id: "<id>.sock", the local socket it listens on, and
// "<id>.who", its identity, written before the socket appears so that a socket
// with a readable identity is always complete. A program that dies leaves both
// behind; whoever finds the socket refusing connections removes them.
//
// Holds no state beyond the folder name. Thread safety: any thread.
class BusDirectory {
 public:
  // REQUIRES: `env` outlives this object.
  explicit BusDirectory(std::string folder, Env& env = *Env::Default());

  const std::string& folder() const { return folder_; }
  std::string SocketPath(const std::string& instanceId) const;

  // Writes the identity of `instanceId` in one step (a reader sees all or nothing).
  Status Publish(const std::string& instanceId, const BusIdentity& identity);
  // Removes the socket and then the identity; missing files are no error.
  void Withdraw(const std::string& instanceId);

  // Every socket in the folder, ordered by instance id, with its identity when one
  // can be read (else an empty program and pid 0). An absent folder has none.
  std::vector<BusPeer> ListSockets();

  // Whether the files of `peer`, whose socket refused a connection, are left over
  // from a program that has ended: its identity is unreadable or its process is
  // gone. A live owner may be between creating its socket and listening on it.
  bool LeftBehind(const BusPeer& peer);

 private:
  std::string IdentityPath(const std::string& instanceId) const;

  std::string folder_;
  Env& env_;
};

// The bytes of an identity file, and back. Decoding fails with Corruption.
std::string EncodeBusIdentity(const BusIdentity& identity);
Status DecodeBusIdentity(std::string bytes, BusIdentity* identity);

}  // namespace cw
