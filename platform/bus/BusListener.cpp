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

bool IsConnected(const QPointer<QLocalSocket>& socket) {
  return socket && socket->state() == QLocalSocket::ConnectedState;
}

// Tells the sender its request was handled, unless it has stopped waiting.
void Answer(const QPointer<QLocalSocket>& socket) {
  if (!IsConnected(socket)) return;
  const std::string handled = EncodeBusFrame({BusFrame::Kind::kHandled, {}});
  socket->write(handled.data(), static_cast<qint64>(handled.size()));
  socket->flush();
}

void Drop(QLocalSocket& socket, const std::string& why) {
  qWarning("Suite bus: dropping a connection: %s", why.c_str());
  socket.abort();
}

// Handles every complete request that has arrived on `socket`. The socket, and
// with it the connection that called us, may go away inside a handler (a slot that
// runs a nested event loop); hence the QPointer and the state held by value.
void ServeConnection(BusListener& listener, QPointer<QLocalSocket> socket,
                     std::shared_ptr<ConnectionState> held) {
  ConnectionState& state = *held;
  if (state.serving) return;
  state.serving = true;
  for (;;) {
    Status status;
    std::optional<BusFrame> frame = TakeBusFrame(state.buffer, &status);
    if (!status.ok()) {
      if (socket) Drop(*socket, status.ToString());
      break;
    }
    if (!frame) {
      if (!socket || !socket->isOpen() || socket->bytesAvailable() == 0) break;
      const QByteArray bytes = socket->readAll();
      state.buffer.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
      continue;
    }
    switch (frame->kind) {
      case BusFrame::Kind::kSend:
        listener.Deliver({frame->fields[0], frame->fields[1], frame->fields[2]});
        Answer(socket);
        break;
      case BusFrame::Kind::kPost:
        listener.Deliver({frame->fields[0], frame->fields[1], frame->fields[2]});
        break;
      case BusFrame::Kind::kActivate:
        listener.DeliverActivation(frame->fields[0]);
        Answer(socket);
        break;
      case BusFrame::Kind::kHandled:
      case BusFrame::Kind::kIdentity:
        if (socket) Drop(*socket, "an answer sent as a request");
        state.buffer.clear();
        break;
    }
  }
  state.serving = false;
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
      instanceId_(NewBusInstanceId()),
      server_(this) {  // a child, so that moving the listener to a thread moves its socket
  identity_.pid = ::getpid();
}

BusListener::~BusListener() {
  if (!listening_) return;
  UnregisterLocalListener(instanceId_);
  server_.close();
  directory_.Withdraw(instanceId_);
}

Status BusListener::Listen() {
  if (Status folder = EnsurePrivateFolder(directory_.folder()); !folder.ok()) return folder;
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
    auto serve = [this, guarded, state] { ServeConnection(*this, guarded, state); };
    connect(socket, &QLocalSocket::readyRead, this, serve);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // Bytes may have arrived before the connections above were made.
    if (socket->bytesAvailable() > 0) serve();
  }
}

}  // namespace cw
