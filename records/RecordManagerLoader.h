#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "records/RecordManagerApi.h"

namespace cw {

// A file's 128-byte position block, and a client id for BTRCALLID.
using PositionBlock = std::array<uint8_t, RM_POSITION_BLOCK_SIZE>;
using RecordClientId = std::array<uint8_t, RM_CLIENT_ID_SIZE>;

// The record manager library, loaded at run time on first use: librecmgr.so
// beside the running program, or the file named by the environment variable
// CASEWRIGHT_RECMGR. A library that cannot be loaded (or whose start-up
// answers anything but 0 or 1016) makes every call answer status 20.
//
// Owns the loaded library. Remembers every file opened through it and, when
// destroyed (for Instance(): at process exit), closes those still open, stops
// the library and unloads it; calls after that answer 20.
//
// Thread safety: every member may be called from any thread.
class RecordManagerLoader {
 public:
  // The process's loader, for all callers of the program.
  static RecordManagerLoader& Instance();
  // Where Instance() looks for the library.
  static std::string DefaultLibraryPath();

  // A loader of the library at `libraryPath` (tests use their own).
  explicit RecordManagerLoader(std::string libraryPath);
  ~RecordManagerLoader();
  RecordManagerLoader(const RecordManagerLoader&) = delete;
  RecordManagerLoader& operator=(const RecordManagerLoader&) = delete;

  // Loads the library unless that was tried before. Answers 0 or 20.
  int Load();
  // Whether the library is loaded (tries to load it first).
  bool Loaded();
  // Why loading failed; empty when it did not.
  std::string LoadError();

  // One operation (RecordManagerApi.h) for the default client, or for `client`
  // when given. Loads the library first; answers its status, or 20.
  int Call(uint16_t operation, void* positionBlock, void* data, uint16_t* dataLength, void* key,
           uint8_t keyLength, int8_t keyNumber, const RecordClientId* client = nullptr);

  // The library's one-sentence description of `status`.
  std::string StatusText(int status);

 private:
  struct OpenFile {
    std::optional<RecordClientId> client;
    PositionBlock block;
  };

  int LoadLocked();
  void Remember(bool opened, const OpenFile& file);

  std::mutex mutex_;
  // Set once the library is loaded; lets every later call skip the mutex.
  std::atomic<bool> loaded_{false};
  std::string libraryPath_;
  bool attempted_ = false;
  std::string error_;
  void* library_ = nullptr;
  BtrCallFunction call_ = nullptr;
  BtrCallIdFunction callId_ = nullptr;
  WbtrvStopFunction stop_ = nullptr;
  StatusTextFunction statusText_ = nullptr;
  std::vector<OpenFile> open_;
};

}  // namespace cw
