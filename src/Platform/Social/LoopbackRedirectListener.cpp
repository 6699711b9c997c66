#include "Platform/Social/LoopbackRedirectListener.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace vx {

namespace {

constexpr const char* kCallbackPath = "/callback";
// A browser's request line and headers fit easily; anything longer is not our answer.
constexpr qsizetype kMaxRequestBytes = 16 * 1024;

const char kPage[] =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Verbalux</title></head>"
    "<body><p>You can close this window and return to Verbalux.</p></body></html>";

// A socket that has its answer is left to send it and close; the listener forgets it.
void reply(QTcpSocket* socket, const char* status, const QByteArray& body) {
  socket->disconnect();
  socket->setParent(nullptr);
  QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  QByteArray head = QByteArray("HTTP/1.1 ") + status +
                    "\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\n"
                    "Connection: close\r\nContent-Length: " +
                    QByteArray::number(body.size()) + "\r\n\r\n";
  socket->write(head + body);
  socket->disconnectFromHost();
  if (socket->state() == QAbstractSocket::UnconnectedState) socket->deleteLater();
}

}  // namespace

struct LoopbackRedirectListener::Impl {
  std::unique_ptr<QTcpServer> server;
  QTimer timer;
  Handler handler;
  quint16 port = 0;

  void finish(const QueryItems& items, bool timedOut) {
    if (!handler) return;
    Handler h = std::move(handler);
    handler = nullptr;
    timer.stop();
    if (server) server->close();
    h(items, timedOut);
  }

  void onConnection() {
    while (server && server->hasPendingConnections()) {
      QTcpSocket* socket = server->nextPendingConnection();
      QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
        buffers.erase(socket);
        socket->deleteLater();
      });
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { onData(socket); });
    }
  }

  void onData(QTcpSocket* socket) {
    QByteArray& buf = pending(socket);
    buf += socket->readAll();
    if (buf.size() > kMaxRequestBytes) return answer(socket, "400 Bad Request", "");
    if (!buf.contains("\r\n\r\n")) return;
    const QList<QByteArray> parts = buf.left(buf.indexOf("\r\n")).split(' ');
    buffers.erase(socket);
    if (parts.size() != 3 || parts[0] != "GET") return answer(socket, "400 Bad Request", "");
    QUrl target(QString::fromLatin1(parts[1]));
    if (target.path() != kCallbackPath) return answer(socket, "404 Not Found", "");
    answer(socket, "200 OK", kPage);
    finish(queryItemsOf("http://127.0.0.1" + parts[1].toStdString()), false);
  }

  QByteArray& pending(QTcpSocket* socket) { return buffers[socket]; }
  void answer(QTcpSocket* socket, const char* status, const QByteArray& body) {
    buffers.erase(socket);
    reply(socket, status, body);
  }
  std::map<QTcpSocket*, QByteArray> buffers;
};

LoopbackRedirectListener::LoopbackRedirectListener() : d(std::make_unique<Impl>()) {
  d->timer.setSingleShot(true);
  QObject::connect(&d->timer, &QTimer::timeout, [this] { d->finish({}, true); });
}

LoopbackRedirectListener::~LoopbackRedirectListener() { close(); }

bool LoopbackRedirectListener::start(double timeoutSeconds, Handler handler, std::string* error) {
  close();
  d->server = std::make_unique<QTcpServer>();
  if (!d->server->listen(QHostAddress(QHostAddress::LocalHost), 0)) {
    if (error) *error = d->server->errorString().toStdString();
    d->server.reset();
    return false;
  }
  d->port = d->server->serverPort();
  d->handler = std::move(handler);
  QObject::connect(d->server.get(), &QTcpServer::newConnection, [this] { d->onConnection(); });
  d->timer.start(static_cast<int>(timeoutSeconds * 1000));
  return true;
}

bool LoopbackRedirectListener::isListening() const { return d->server && d->server->isListening(); }

std::string LoopbackRedirectListener::redirectURI() const {
  return "http://127.0.0.1:" + std::to_string(d->port) + kCallbackPath;
}

bool LoopbackRedirectListener::matches(const std::string& url) const {
  if (!d->handler) return false;
  QUrl u(QString::fromStdString(url));
  return u.scheme() == "http" && u.host() == "127.0.0.1" && u.port() == d->port &&
         u.path() == kCallbackPath;
}

void LoopbackRedirectListener::deliver(const QueryItems& items) { d->finish(items, false); }

void LoopbackRedirectListener::close() {
  d->handler = nullptr;
  d->timer.stop();
  d->buffers.clear();
  if (d->server) {
    d->server->close();
    // Requests still coming in are cut off; answered sockets are no longer the server's.
    for (QTcpSocket* socket : d->server->findChildren<QTcpSocket*>()) {
      socket->disconnect();
      socket->abort();
    }
    d->server.release()->deleteLater();
  }
}

QueryItems LoopbackRedirectListener::queryItemsOf(const std::string& url) {
  QueryItems items;
  const QUrlQuery query(QUrl(QString::fromStdString(url)));
  for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded))
    items.emplace(key.toStdString(), value.toStdString());
  return items;
}

}  // namespace vx
