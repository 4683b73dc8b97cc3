#include "platform/bus/BusListener.h"

#include <unistd.h>

#include <QLocalSocket>
#include <QPointer>
#include <QtGlobal>
#include <atomic>
#include <memory>

#include "platform/bus/BusFrame.h"
#include "platform/bus/LocalListeners.h"
#include "platform/bus/RuntimeFolder.h"

namespace cw {
namespace {

// What one accepted connection has read but not yet served.
struct ConnectionState {
  std::string buffer;
  // Set while a frame is being handled: a slot that runs a nested event loop (a
  // message box) must not have the next frame served underneath it.
  bool serving = false;
};

void Answer(QLocalSocket* socket) {
  const std::string handled = EncodeBusFrame({BusFrame::Kind::kHandled, {}});
  socket->write(handled.data(), static_cast<qint64>(handled.size()));
  socket->flush();
}

}  // namespace

std::string NewBusInstanceId() {
  static std::atomic<int> counter{0};
  return std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

BusListener::BusListener(std::string runtimeFolder, BusIdentity identity, QObject* parent)
    : QObject(parent),
      directory_(std::move(runtimeFolder)),
      identity_(std::move(identity)),
      instanceId_(NewBusInstanceId()) {
  identity_.pid = ::getpid();
}

BusListener::~BusListener() {
  if (!listening_)
    return;
  UnregisterLocalListener(instanceId_);
  server_.close();
  directory_.Withdraw(instanceId_);
}

Status BusListener::Listen() {
  if (Status folder = EnsurePrivateFolder(directory_.folder()); !folder.ok())
    return folder;
  // Files under this id can only be left over from an ended process whose id this
  // process has inherited.
  directory_.Withdraw(instanceId_);
  if (Status published = directory_.Publish(instanceId_, identity_); !published.ok())
    return published;
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  const std::string path = directory_.SocketPath(instanceId_);
  if (!server_.listen(QString::fromStdString(path))) {
    directory_.Withdraw(instanceId_);
    return Status::IOError("Cannot listen on " + path + ": " + server_.errorString().toStdString());
  }
  connect(&server_, &QLocalServer::newConnection, this, &BusListener::AcceptConnections);
  RegisterLocalListener(this);
  listening_ = true;
  return Status::Ok();
}

void BusListener::Deliver(const BusMessage& message) {
  emit messageReceived(message);
}

void BusListener::DeliverActivation(const std::string& sender) {
  emit activationRequested(sender);
}

void BusListener::AcceptConnections() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    auto state = std::make_shared<ConnectionState>();
    QPointer<QLocalSocket> guarded(socket);
    auto serve = [this, guarded, state] {
      if (state->serving)
        return;
      state->serving = true;
      bool usable = true;
      while (guarded && usable) {
        const QByteArray bytes = guarded->readAll();
        state->buffer.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        Status status;
        std::optional<BusFrame> frame = TakeBusFrame(state->buffer, &status);
        if (!status.ok()) {
          qWarning("Suite bus: dropping a connection: %s", status.ToString().c_str());
          guarded->abort();
          usable = false;
          break;
        }
        if (!frame)
          break;
        switch (frame->kind) {
          case BusFrame::Kind::kSend:
            Deliver({frame->fields[0], frame->fields[1], frame->fields[2]});
            if (guarded)
              Answer(guarded);
            break;
          case BusFrame::Kind::kPost:
            Deliver({frame->fields[0], frame->fields[1], frame->fields[2]});
            break;
          case BusFrame::Kind::kActivate:
            DeliverActivation(frame->fields[0]);
            if (guarded)
              Answer(guarded);
            break;
          case BusFrame::Kind::kHandled:
          case BusFrame::Kind::kIdentity:
            qWarning("Suite bus: dropping a connection that sent an answer as a request");
            guarded->abort();
            usable = false;
            break;
        }
      }
      state->serving = false;
    };
    connect(socket, &QLocalSocket::readyRead, this, serve);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // Bytes may have arrived before the connections above were made.
    if (socket->bytesAvailable() > 0)
      serve();
  }
}

}  // namespace cw
