// The C entry points of librecmgr.so; everything else in the library is hidden
// (RECMGR_API marks what is exported).

#include <cstring>

#include "records/RecordManagerApi.h"
#include "records/engine/Engine.h"
#include "records/engine/StatusText.h"

namespace {

cw::recmgr::Request MakeRequest(uint16_t operation, void* positionBlock, void* dataBuffer,
                                uint16_t* dataLength, void* keyBuffer, uint8_t keyLength,
                                int8_t keyNumber) {
  // The fields follow the parameter order shared by both entry points.
  return {operation, positionBlock, dataBuffer, dataLength, keyBuffer, keyLength, keyNumber};
}

}  // namespace

int16_t BTRCALL(uint16_t operation, void* positionBlock, void* dataBuffer, uint16_t* dataLength,
                void* keyBuffer, uint8_t keyLength, int8_t keyNumber) {
  // The default, unnamed ClientKey: every BTRCALL caller in the process is one client, sharing one
  // transaction and one set of locks.
  return static_cast<int16_t>(cw::recmgr::Engine::Instance().Call(
      cw::recmgr::ClientKey{}, MakeRequest(operation, positionBlock, dataBuffer, dataLength,
                                           keyBuffer, keyLength, keyNumber)));
}

int16_t BTRCALLID(uint16_t operation, void* positionBlock, void* dataBuffer, uint16_t* dataLength,
                  void* keyBuffer, uint8_t keyLength, int8_t keyNumber, const uint8_t* clientId) {
  // clientId must point to at least 16 bytes, the size of ClientKey::id; each distinct id is a
  // separate client with its own transaction and locks.
  if (clientId == nullptr) return RM_STATUS_INVALID_OPERATION;
  cw::recmgr::ClientKey client;
  client.named = true;
  std::memcpy(client.id.data(), clientId, client.id.size());
  return static_cast<int16_t>(cw::recmgr::Engine::Instance().Call(
      client, MakeRequest(operation, positionBlock, dataBuffer, dataLength, keyBuffer, keyLength,
                          keyNumber)));
}

int16_t WBTRVINIT(const char* /*initialisation*/) {
  // The argument is ignored; calling Instance only makes sure the engine exists.
  cw::recmgr::Engine::Instance();
  return RM_STATUS_OK;
}

int16_t WBTRVSTOP(void) {
  // Stop's status, narrowed to 16 bits like every other entry point's result.
  return static_cast<int16_t>(cw::recmgr::Engine::Instance().Stop());
}

const char* RecmgrStatusText(int16_t status) {
  return cw::recmgr::StatusText(status);
}
