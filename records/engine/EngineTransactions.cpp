// Transactions: Begin, End and Abort, and enlisting each file a transaction
// writes into the transaction's session.

#include "records/RecordManagerApi.h"
#include "records/engine/Engine.h"

namespace cw::recmgr {

TransactionMember* Engine::Member(const ClientKey& client, const SharedFile* file) {
  auto found = transactions_.find(client);
  if (found == transactions_.end() || found->second->broken) return nullptr;
  for (TransactionMember& member : found->second->members) {
    if (member.file == file && member.writeLocked) return &member;
  }
  return nullptr;
}

int Engine::Begin(const ClientKey& client) {
  if (transactions_.count(client) != 0) return RM_STATUS_TRANSACTION_ACTIVE;
  transactions_[client] = std::make_unique<Transaction>();
  return RM_STATUS_OK;
}

int Engine::Enlist(const ClientKey& client, Transaction* transaction, SharedFile* file,
                   TransactionMember** out) {
  TransactionMember* member = nullptr;
  for (TransactionMember& candidate : transaction->members) {
    if (candidate.file == file) member = &candidate;
  }
  if (member == nullptr) {
    FileBackend* backend = file->backend.get();
    std::unique_ptr<TransactionSession> started;
    if (transaction->session == nullptr) {
      if (int status = backend->StartTransaction(client, &started)) return status;
    } else if (!transaction->session->Accepts(*backend)) {
      // One transaction commits in one place: files of different places
      // could not be committed together.
      return RM_STATUS_TRANSACTION_ERROR;
    }
    TransactionSession* session = started ? started.get() : transaction->session.get();
    std::unique_ptr<RecordAccess> store;
    if (int status = session->Enlist(backend, file->layout, &store)) return status;
    if (started) transaction->session = std::move(started);
    member = &transaction->members.emplace_back();
    member->file = file;
    member->store = std::move(store);
    member->highestAutoIncrement.resize(file->layout.keys.size());
    ++file->users;
  }
  TransactionSession* session = transaction->session.get();
  if (!member->writeLocked) {
    // The write lock comes first: a read inside the transaction would hold a
    // read lock until End, and two transactions holding read locks on each
    // other's files could then never commit.
    int status = session->StartWrite();
    if (status == RM_STATUS_OK) {
      status = member->store->TakeWriteLock();
      if (status == RM_STATUS_OK) {
        status = session->CheckSameFile(member->store.get(), file->layout);
        if (status != RM_STATUS_OK)
          transaction->broken = true;  // write-locked a file it must not write
      }
      if (status == RM_STATUS_OK) status = member->store->ReadCounters(&member->counters);
      session->FinishWrite(status == RM_STATUS_OK);
    }
    if (status != RM_STATUS_OK && transaction->members.size() == 1) {
      // Only a file the transaction holds may be its main file: a commit's
      // super-journal is named after the main file, and only the write lock on
      // it tells others the journal is in use (see StaleJournals.h).
      session->Rollback();
      transaction->members.clear();
      transaction->session.reset();
      transaction->broken = false;
      Unuse(file);
      return status;
    }
    if (status != RM_STATUS_OK) {
      if (!session->InTransaction()) transaction->broken = true;
      return status;
    }
    member->writeLocked = true;
  }
  *out = member;
  return RM_STATUS_OK;
}

int Engine::End(const ClientKey& client, bool commit) {
  auto found = transactions_.find(client);
  if (found == transactions_.end()) return RM_STATUS_NO_TRANSACTION;
  std::unique_ptr<Transaction> transaction = std::move(found->second);
  transactions_.erase(found);

  int status = RM_STATUS_OK;
  if (commit && transaction->broken) status = RM_STATUS_TRANSACTION_ERROR;
  if (TransactionSession* session = transaction->session.get()) {
    if (commit && status == RM_STATUS_OK) {
      for (TransactionMember& member : transaction->members) {
        if (member.writeLocked && status == RM_STATUS_OK)
          status = member.store->WriteCounters(member.counters);
      }
      if (status == RM_STATUS_OK) status = session->Commit();
    }
    if (!commit || status != RM_STATUS_OK) session->Rollback();
  }

  std::vector<SharedFile*> files;
  for (TransactionMember& member : transaction->members) {
    ++member.file->changes;
    files.push_back(member.file);
  }
  // The session goes before any file it had open may be let go.
  transaction.reset();
  for (SharedFile* file : files)
    Unuse(file);
  ReleaseClientLocks(client);
  return status;
}

}  // namespace cw::recmgr
