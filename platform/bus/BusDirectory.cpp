/*
 * Maps instance ids to two files in one folder, a socket and an identity file, and reads them
 * back. Publish writes the identity through WriteFileAtomically, Withdraw removes both files,
 * ListSockets enumerates sockets and pairs each with its decoded identity, and LeftBehind judges
 * from the recorded pid whether a refused socket is stale. An identity file holds exactly one
 * kIdentity bus frame, made by EncodeBusIdentity and checked by DecodeBusIdentity. All file access
 * goes through `env_`.
 */
#include "platform/bus/BusDirectory.h"

#include <algorithm>
#include <charconv>

#include "platform/FileNames.h"
#include "platform/bus/BusFrame.h"
#include "platform/bus/ProcessState.h"

namespace cw {
namespace {

constexpr std::string_view kSocketSuffix = ".sock";
constexpr std::string_view kIdentitySuffix = ".who";

}  // namespace

BusDirectory::BusDirectory(std::string folder, Env& env) : folder_(std::move(folder)), env_(env) {}

std::string BusDirectory::SocketPath(const std::string& instanceId) const {
  return JoinPath(folder_, instanceId + std::string(kSocketSuffix));
}

std::string BusDirectory::IdentityPath(const std::string& instanceId) const {
  return JoinPath(folder_, instanceId + std::string(kIdentitySuffix));
}

Status BusDirectory::Publish(const std::string& instanceId, const BusIdentity& identity) {
  return WriteFileAtomically(env_, IdentityPath(instanceId), EncodeBusIdentity(identity));
}

void BusDirectory::Withdraw(const std::string& instanceId) {
  // Socket first: a socket never outlives its identity, so a socket without one
  // is never a listener that is still setting up.
  env_.RemoveFile(SocketPath(instanceId));
  env_.RemoveFile(IdentityPath(instanceId));
}

std::vector<BusPeer> BusDirectory::ListSockets() {
  std::vector<std::string> names;
  if (!env_.ListDirectory(folder_, &names).ok()) return {};
  std::vector<BusPeer> peers;
  for (const std::string& name : names) {
    // The size test rejects a bare ".sock", which would give an empty instance id; every other
    // name, identity files included, is skipped.
    if (name.size() <= kSocketSuffix.size() || !name.ends_with(kSocketSuffix)) continue;
    BusPeer peer;
    peer.instanceId = name.substr(0, name.size() - kSocketSuffix.size());
    peer.socketPath = JoinPath(folder_, name);
    std::string bytes;
    // A missing identity file leaves the default identity; one that fails to decode is reset to
    // it, so the peer has an empty program and pid 0 unless decoding succeeds.
    if (env_.ReadFile(IdentityPath(peer.instanceId), &bytes).ok() &&
        !DecodeBusIdentity(std::move(bytes), &peer.identity).ok()) {
      peer.identity = BusIdentity{};
    }
    peers.push_back(std::move(peer));
  }
  // Sorting makes the result independent of the listing's order; it compares strings, so "12-1"
  // comes before "9-1".
  std::sort(peers.begin(), peers.end(),
            [](const BusPeer& a, const BusPeer& b) { return a.instanceId < b.instanceId; });
  return peers;
}

// A failed read or decode counts as left behind; otherwise ProcessHasEnded decides, and it also
// treats a pid of 0 or below as ended.
bool BusDirectory::LeftBehind(const BusPeer& peer) {
  std::string bytes;
  BusIdentity identity;
  if (!env_.ReadFile(IdentityPath(peer.instanceId), &bytes).ok() ||
      !DecodeBusIdentity(std::move(bytes), &identity).ok()) {
    return true;
  }
  return ProcessHasEnded(identity.pid);
}

std::string EncodeBusIdentity(const BusIdentity& identity) {
  // The field order (program, window class, caption, decimal pid) must match the indexes
  // DecodeBusIdentity reads.
  return EncodeBusFrame(
      {BusFrame::Kind::kIdentity,
       {identity.program, identity.windowClass, identity.caption, std::to_string(identity.pid)}});
}

Status DecodeBusIdentity(std::string bytes, BusIdentity* identity) {
  Status status;
  // TakeBusFrame removes the frame from `bytes`; nothing with an Ok status means the file is
  // shorter than a whole frame, which becomes Corruption below.
  std::optional<BusFrame> frame = TakeBusFrame(bytes, &status);
  if (!status.ok()) return status;
  // A non-empty remainder means bytes trail the single frame the file may hold.
  if (!frame || frame->kind != BusFrame::Kind::kIdentity || !bytes.empty())
    return Status::Corruption("Not a bus identity");
  // Index 3 exists: TakeBusFrame has already checked that a kIdentity frame has four fields.
  const std::string& pidText = frame->fields[3];
  std::int64_t pid = 0;
  // The whole text must be consumed: "123" gives 123, while "123x" and "" fail; a leading '-' is
  // accepted.
  auto [end, error] = std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid);
  if (error != std::errc() || end != pidText.data() + pidText.size())
    return Status::Corruption("Bus identity with the process number '" + pidText + "'");
  *identity = BusIdentity{frame->fields[0], frame->fields[1], frame->fields[2], pid};
  return Status::Ok();
}

}  // namespace cw
