/*
 * Maps each record manager status to a fixed English sentence for display. Every branch returns a
 * string literal, so the pointer stays valid for the whole program and the caller must not free
 * it.
 */
#include "records/engine/StatusText.h"

#include "records/RecordManagerApi.h"

namespace cw::recmgr {

// Takes any int, including values no case names. The text depends only on the status, so the same
// status always gives the same sentence.
const char* StatusText(int status) {
  switch (status) {
    case RM_STATUS_OK:
      return "The operation completed successfully";
    case RM_STATUS_INVALID_OPERATION:
      return "The operation code or one of its parameters is not valid";
    case RM_STATUS_IO_ERROR:
      // A single status covers I/O failures, damaged files and files that are not record files,
      // since StatusFromSqlite folds every SQLite result code it does not name into it.
      return "An I/O error occurred, or the file is damaged or not a record file";
    case RM_STATUS_FILE_NOT_OPEN:
      return "The file is not open";
    case RM_STATUS_KEY_NOT_FOUND:
      return "The key value was not found";
    case RM_STATUS_DUPLICATE_KEY:
      // StatusFromSqlite answers this status for every SQLite constraint failure, not only
      // duplicate keys.
      return "The record has a key field containing a duplicate key value";
    case RM_STATUS_INVALID_KEY_NUMBER:
      return "The key number is not valid for this file";
    case RM_STATUS_DIFFERENT_KEY_NUMBER:
      return "The key number differs from the one the current position was established on";
    case RM_STATUS_NO_CURRENT_RECORD:
      return "There is no current record or position for this operation";
    case RM_STATUS_END_OF_FILE:
      return "The end of the file was reached";
    case RM_STATUS_KEY_NOT_MODIFIABLE:
      return "A key field that may not be modified was changed";
    case RM_STATUS_INVALID_FILE_NAME:
      return "The file name is not valid";
    case RM_STATUS_FILE_NOT_FOUND:
      return "The file was not found";
    case RM_STATUS_DISK_FULL:
      return "The disk is full";
    case RM_STATUS_INACTIVE:
      return "The record manager is not active";
    case RM_STATUS_KEY_BUFFER_TOO_SHORT:
      return "The key buffer is too short for the key";
    case RM_STATUS_DATA_BUFFER_LENGTH:
      return "The data buffer is too short, or its length does not match the record length";
    case RM_STATUS_INVALID_PAGE_SIZE:
      return "The page size is not valid";
    case RM_STATUS_CREATE_FAILED:
      return "The file could not be created";
    case RM_STATUS_INVALID_KEY_COUNT:
      return "The number of keys is not valid";
    case RM_STATUS_INVALID_KEY_SPEC:
      return "A key segment specification is not valid";
    case RM_STATUS_INVALID_RECORD_LENGTH:
      return "The record length is not valid";
    case RM_STATUS_TRANSACTION_ERROR:
      return "The operation could not be carried out within the transaction";
    case RM_STATUS_TRANSACTION_ACTIVE:
      return "A transaction is already active for this client";
    case RM_STATUS_NO_TRANSACTION:
      return "No transaction is active for this client";
    case RM_STATUS_INVALID_POSITION:
      return "No record exists at the given position";
    case RM_STATUS_ACCESS_DENIED:
      // SQLite's read-only, permission and authorization failures all map to this status.
      return "The file is open read-only or access to it is denied";
    case RM_STATUS_FILE_EXISTS:
      return "The file already exists";
    case RM_STATUS_CONFLICT:
      return "The record was changed or deleted by another client since it was read";
    case RM_STATUS_RECORD_LOCKED:
      return "The record is locked by another client";
    case RM_STATUS_FILE_LOCKED:
      // SQLite's busy and locked results both map here, including when a call's wait budget for
      // locks runs out.
      return "The file is locked by another client";
    case RM_STATUS_INCOMPATIBLE_MODE:
      return "The file is open by another client in a mode that excludes this one";
    // Any status without a case gets this sentence, which keeps the result from ever being null.
    default:
      return "The status is not known to the record manager";
  }
}

}  // namespace cw::recmgr
