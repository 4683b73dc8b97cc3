#pragma once

/*
 * The C interface of the record manager library (librecmgr.so).
 *
 * A record file holds fixed-length records and one or more keys over them. A
 * caller addresses an open file through a 128-byte position block that the
 * library fills on Open; the block names the open file and its current
 * position, so two blocks opened on one file move independently.
 *
 * Every operation is one BTRCALL (or BTRCALLID) and answers a status, 0 for
 * success. Unless an operation says otherwise, a failure changes neither the
 * file nor the current position.
 *
 * Clients: BTRCALL acts for the process's default client; BTRCALLID acts for
 * the client named by a 16-byte id. Each distinct id is a separate client (a
 * separate workstation) with its own record locks and its own transaction.
 *
 * Thread safety: every entry point may be called from any thread; calls are
 * carried out one at a time.
 */

#include <stdint.h>

#if defined(__GNUC__)
#define RECMGR_API __attribute__((visibility("default")))
#else
#define RECMGR_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

enum {
  RM_POSITION_BLOCK_SIZE = 128,
  RM_KEY_BUFFER_SIZE = 256,
  RM_STAT_BUFFER_SIZE = 1920,
  RM_CLIENT_ID_SIZE = 16,
  RM_FILE_SPEC_SIZE = 16,
  RM_KEY_SPEC_SIZE = 16
};

/* Operation codes. "Key" is the key buffer, "data" the data buffer, "length"
 * the data length (in: the buffer's size, out: the bytes returned), "key
 * number" the key an operation orders by. Reads return the record in data and
 * its key value in key. */
enum {
  /* Open: key = zero-terminated path, key number = open mode; fills the position block. */
  RM_OPEN = 0,
  /* Close: closes the handle and releases the record locks taken through it. */
  RM_CLOSE = 1,
  /* Insert: data = the whole record; it becomes the current record on the key number. */
  RM_INSERT = 2,
  /* Update: data = the whole record; replaces the current record (80 if changed since read). */
  RM_UPDATE = 3,
  /* Delete: deletes the current record (80 if changed since read); the position stays. */
  RM_DELETE = 4,
  /* Get Equal: key = a key value; the first record holding exactly that value. */
  RM_GET_EQUAL = 5,
  /* Get Next: the next record in the order of the key the position was set on. */
  RM_GET_NEXT = 6,
  /* Get Previous: the previous record in that order. */
  RM_GET_PREVIOUS = 7,
  /* Get Greater: key = a key value; the first record with a greater value. */
  RM_GET_GREATER = 8,
  /* Get Greater or Equal: key = a key value; the first record with an equal or greater value. */
  RM_GET_GREATER_OR_EQUAL = 9,
  /* Get Less: key = a key value; the last record with a smaller value. */
  RM_GET_LESS = 10,
  /* Get Less or Equal: key = a key value; the last record with an equal or smaller value. */
  RM_GET_LESS_OR_EQUAL = 11,
  /* Get First: the first record in key order. */
  RM_GET_FIRST = 12,
  /* Get Last: the last record in key order. */
  RM_GET_LAST = 13,
  /* Create: data = file spec + key specs, key = path, key number = -1 keep / 0 replace. */
  RM_CREATE = 14,
  /* Stat: data (16 + 16 per segment) = file spec with the record count at 6, then key specs. */
  RM_STAT = 15,
  /* Begin: starts the client's transaction; every file it writes is held until End/Abort. */
  RM_BEGIN_TRANSACTION = 19,
  /* End: commits all the transaction did, in every file, or nothing; releases its locks. */
  RM_END_TRANSACTION = 20,
  /* Abort: undoes all the transaction did and releases the client's record locks. */
  RM_ABORT_TRANSACTION = 21,
  /* Get Position: data receives the current record's 4-byte position. */
  RM_GET_POSITION = 22,
  /* Get Direct: data = a 4-byte position; reads that record, setting the position on key no. */
  RM_GET_DIRECT = 23,
  /* Unlock: key number >= 0 the single lock, -1 the multiple lock at data, -2 all multiple. */
  RM_UNLOCK = 27,
  /* Begin Concurrent: the same as Begin (transactions hold only the files they write). */
  RM_BEGIN_CONCURRENT_TRANSACTION = 1019,

  /* Added to a Get (5 to 13, 23): lock the record read, answering 84 at once
   * when another client holds it. A single lock replaces the handle's previous
   * single lock; multiple locks add up. A lock lasts until its client updates
   * or deletes the record, unlocks it, closes the file, ends its transaction
   * or stops, and vanishes with its process. */
  RM_LOCK_SINGLE_NO_WAIT = 200,
  RM_LOCK_MULTIPLE_NO_WAIT = 400
};

/* Open modes (the key number of Open). */
enum {
  RM_MODE_NORMAL = 0,
  RM_MODE_ACCELERATED = -1, /* treated as normal */
  RM_MODE_READ_ONLY = -2,
  RM_MODE_VERIFY = -3,   /* treated as normal: every write is synchronous */
  RM_MODE_EXCLUSIVE = -4 /* no other client may open the file while this handle is open */
};

/* A data folder holding a file of this name is bound to a record server: every
 * record file in it or below it lives on that server, not in the folder. */
#define RM_SERVER_BINDING_FILE "recmgr-server.conf"

/* Create: key number that refuses an existing file (passed as 255 or -1). */
enum { RM_CREATE_FAIL_IF_EXISTS = -1, RM_CREATE_REPLACE = 0 };

/* Key segment flags (bytes 4-5 of a key spec) the library supports. */
enum {
  RM_KEY_DUPLICATES = 1,
  RM_KEY_MODIFIABLE = 2,
  RM_KEY_BINARY = 4,
  RM_KEY_SEGMENTED = 16,      /* the next segment belongs to the same key */
  RM_KEY_EXTENDED_TYPE = 256, /* byte 10 holds the segment's type */
  RM_KEY_CASE_INSENSITIVE = 1024
};

/* Segment types (byte 10 of a key spec). */
enum {
  RM_TYPE_STRING = 0,
  RM_TYPE_INTEGER = 1,   /* signed little-endian, 1, 2, 4 or 8 bytes */
  RM_TYPE_UNSIGNED = 14, /* unsigned little-endian, 1, 2, 4 or 8 bytes */
  RM_TYPE_AUTOINCREMENT =
      15 /* signed little-endian, 2 or 4 bytes; inserted as zero = highest + 1 */
};

/* Statuses. RecmgrStatusText gives each one's description. */
enum {
  RM_STATUS_OK = 0,
  RM_STATUS_INVALID_OPERATION = 1,
  RM_STATUS_IO_ERROR = 2,
  RM_STATUS_FILE_NOT_OPEN = 3,
  RM_STATUS_KEY_NOT_FOUND = 4,
  RM_STATUS_DUPLICATE_KEY = 5,
  RM_STATUS_INVALID_KEY_NUMBER = 6,
  RM_STATUS_DIFFERENT_KEY_NUMBER = 7,
  RM_STATUS_NO_CURRENT_RECORD = 8,
  RM_STATUS_END_OF_FILE = 9,
  RM_STATUS_KEY_NOT_MODIFIABLE = 10,
  RM_STATUS_INVALID_FILE_NAME = 11,
  RM_STATUS_FILE_NOT_FOUND = 12,
  RM_STATUS_DISK_FULL = 18,
  RM_STATUS_INACTIVE = 20,
  RM_STATUS_KEY_BUFFER_TOO_SHORT = 21,
  RM_STATUS_DATA_BUFFER_LENGTH = 22,
  RM_STATUS_INVALID_PAGE_SIZE = 24,
  RM_STATUS_CREATE_FAILED = 25,
  RM_STATUS_INVALID_KEY_COUNT = 26,
  RM_STATUS_INVALID_KEY_SPEC = 27,
  RM_STATUS_INVALID_RECORD_LENGTH = 28,
  RM_STATUS_TRANSACTION_ERROR = 36,
  RM_STATUS_TRANSACTION_ACTIVE = 37,
  RM_STATUS_NO_TRANSACTION = 39,
  RM_STATUS_INVALID_POSITION = 43,
  RM_STATUS_ACCESS_DENIED = 46,
  RM_STATUS_FILE_EXISTS = 59,
  RM_STATUS_CONFLICT = 80,
  RM_STATUS_RECORD_LOCKED = 84,
  RM_STATUS_FILE_LOCKED = 85,
  RM_STATUS_INCOMPATIBLE_MODE = 88
};

/* One operation for the default client. */
RECMGR_API int16_t BTRCALL(uint16_t operation, void* positionBlock, void* dataBuffer,
                           uint16_t* dataLength, void* keyBuffer, uint8_t keyLength,
                           int8_t keyNumber);

/* One operation for the client named by clientId (16 bytes). */
RECMGR_API int16_t BTRCALLID(uint16_t operation, void* positionBlock, void* dataBuffer,
                             uint16_t* dataLength, void* keyBuffer, uint8_t keyLength,
                             int8_t keyNumber, const uint8_t* clientId);

/* Starts the library; the string is ignored. Answers 0. */
RECMGR_API int16_t WBTRVINIT(const char* initialisation);

/* Aborts every client's transaction, closes every open file and releases every
 * lock of this process. Position blocks opened before answer 3 afterwards. */
RECMGR_API int16_t WBTRVSTOP(void);

/* The one-sentence description of a status; never null. */
RECMGR_API const char* RecmgrStatusText(int16_t status);

typedef int16_t (*BtrCallFunction)(uint16_t, void*, void*, uint16_t*, void*, uint8_t, int8_t);
typedef int16_t (*BtrCallIdFunction)(uint16_t, void*, void*, uint16_t*, void*, uint8_t, int8_t,
                                     const uint8_t*);
typedef int16_t (*WbtrvInitFunction)(const char*);
typedef int16_t (*WbtrvStopFunction)(void);
typedef const char* (*StatusTextFunction)(int16_t);

#ifdef __cplusplus
}
#endif
