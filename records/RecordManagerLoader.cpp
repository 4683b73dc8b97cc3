/*
 * Loads the record manager shared library on first use, under a mutex, and keeps its resolved
 * entry points; once loading succeeds, an atomic flag lets later calls skip the lock. Call sends
 * each operation to BTRCALL, or to BTRCALLID when a client is given. After a successful open or
 * close it records or forgets the file's position block, so the destructor can close files still
 * open before it stops and unloads the library. Loading is attempted once: after a failure, every
 * later Load answers the inactive status.
 */
#include "records/RecordManagerLoader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace cw {
namespace {

constexpr int kInitialisedBefore = 1016;  // the library was started already: success
constexpr char kLibraryName[] = "librecmgr.so";
constexpr char kNotLoadedText[] = "The record manager library is not loaded";

}  // namespace

RecordManagerLoader& RecordManagerLoader::Instance() {
  static RecordManagerLoader loader(DefaultLibraryPath());
  return loader;
}

// A non-empty environment value wins; otherwise the library sits beside the executable, e.g.
// "/opt/cw/bin/app" gives "/opt/cw/bin/librecmgr.so". A path with no '/' makes find_last_of answer
// npos, and npos + 1 wraps to 0, so only the bare library name remains.
std::string RecordManagerLoader::DefaultLibraryPath() {
  if (const char* configured = std::getenv("CASEWRIGHT_RECMGR"); configured && *configured)
    return configured;
  std::string program(4096, '\0');
  ssize_t length = ::readlink("/proc/self/exe", program.data(), program.size());
  if (length <= 0) return kLibraryName;
  // readlink writes no terminating null, so the string is cut to the length it reports.
  program.resize(static_cast<size_t>(length));
  return program.substr(0, program.find_last_of('/') + 1) + kLibraryName;
}

RecordManagerLoader::RecordManagerLoader(std::string libraryPath)
    : libraryPath_(std::move(libraryPath)) {}

RecordManagerLoader::~RecordManagerLoader() {
  if (library_ == nullptr) return;
  // Each remembered file is closed with an empty key and a zero length, through the same client
  // form it was opened with.
  for (OpenFile& file : open_) {
    uint16_t length = 0;
    uint8_t key[RM_KEY_BUFFER_SIZE] = {};
    if (file.client)
      callId_(RM_CLOSE, file.block.data(), nullptr, &length, key, 0, 0, file.client->data());
    else
      call_(RM_CLOSE, file.block.data(), nullptr, &length, key, 0, 0);
  }
  stop_();
  // A caller destroyed later at exit (a static of its own) gets status 20
  // instead of calling into the unloaded library.
  loaded_.store(false);
  ::dlclose(library_);
  library_ = nullptr;
}

int RecordManagerLoader::Load() {
  // This acquire load pairs with the release store at the end of LoadLocked, so a caller that sees
  // true also sees the stored function pointers.
  if (loaded_.load(std::memory_order_acquire)) return RM_STATUS_OK;
  std::lock_guard<std::mutex> lock(mutex_);
  return LoadLocked();
}

bool RecordManagerLoader::Loaded() {
  return Load() == RM_STATUS_OK;
}

std::string RecordManagerLoader::LoadError() {
  std::lock_guard<std::mutex> lock(mutex_);
  return error_;
}

int RecordManagerLoader::LoadLocked() {
  // A second attempt repeats the first outcome instead of retrying dlopen.
  if (attempted_) return library_ != nullptr ? RM_STATUS_OK : RM_STATUS_INACTIVE;
  attempted_ = true;
  void* library = ::dlopen(libraryPath_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    error_ = ::dlerror();
    return RM_STATUS_INACTIVE;
  }
  auto call = reinterpret_cast<BtrCallFunction>(::dlsym(library, "BTRCALL"));
  auto callId = reinterpret_cast<BtrCallIdFunction>(::dlsym(library, "BTRCALLID"));
  auto init = reinterpret_cast<WbtrvInitFunction>(::dlsym(library, "WBTRVINIT"));
  auto stop = reinterpret_cast<WbtrvStopFunction>(::dlsym(library, "WBTRVSTOP"));
  auto statusText = reinterpret_cast<StatusTextFunction>(::dlsym(library, "RecmgrStatusText"));
  // All five entry points are required; on any gap the handle is closed and library_ stays null.
  if (!call || !callId || !init || !stop || !statusText) {
    error_ = libraryPath_ + " lacks a record manager entry point";
    ::dlclose(library);
    return RM_STATUS_INACTIVE;
  }
  int started = init("");
  if (started != RM_STATUS_OK && started != kInitialisedBefore) {
    error_ = libraryPath_ + " did not start: status " + std::to_string(started);
    ::dlclose(library);
    return RM_STATUS_INACTIVE;
  }
  // Members are filled only after every check passes, and loaded_ is published last.
  library_ = library;
  call_ = call;
  callId_ = callId;
  stop_ = stop;
  statusText_ = statusText;
  loaded_.store(true, std::memory_order_release);
  return RM_STATUS_OK;
}

int RecordManagerLoader::Call(uint16_t operation, void* positionBlock, void* data,
                              uint16_t* dataLength, void* key, uint8_t keyLength, int8_t keyNumber,
                              const RecordClientId* client) {
  if (Load() != RM_STATUS_OK) return RM_STATUS_INACTIVE;
  // Close clears the block, so what it held is kept to find the file it closed.
  PositionBlock before{};
  if (operation == RM_CLOSE && positionBlock != nullptr)
    std::memcpy(before.data(), positionBlock, before.size());
  int status = client
                   ? callId_(operation, positionBlock, data, dataLength, key, keyLength, keyNumber,
                             client->data())
                   : call_(operation, positionBlock, data, dataLength, key, keyLength, keyNumber);
  // Failed calls and calls with no block change nothing that is remembered.
  if (status == RM_STATUS_OK && positionBlock != nullptr &&
      (operation == RM_OPEN || operation == RM_CLOSE)) {
    OpenFile file;
    if (client) file.client = *client;
    if (operation == RM_OPEN)
      std::memcpy(file.block.data(), positionBlock, file.block.size());
    else
      file.block = before;
    Remember(operation == RM_OPEN, file);
  }
  return status;
}

void RecordManagerLoader::Remember(bool opened, const OpenFile& file) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (opened) {
    open_.push_back(file);
    return;
  }
  // A close removes the first entry whose client and block both match; a close with no match is
  // ignored, and repeated opens of one block leave one entry each.
  auto closed = std::find_if(open_.begin(), open_.end(), [&](const OpenFile& candidate) {
    return candidate.client == file.client && candidate.block == file.block;
  });
  if (closed != open_.end()) open_.erase(closed);
}

std::string RecordManagerLoader::StatusText(int status) {
  if (Load() != RM_STATUS_OK) return kNotLoadedText;
  return statusText_(static_cast<int16_t>(status));
}

}  // namespace cw
