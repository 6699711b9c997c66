// A tiny HTTP/1.1 server on 127.0.0.1 that plays the social network's token and graph
// endpoints for the tests, recording every request it gets.
#pragma once

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vxtest {

struct HttpRequest {
  // The target keeps its query string while the path has it cut off; routes, drops and counts go
  // by the path.
  std::string method, target, path;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
  // The name must be given in lower case, as the keys are stored. A missing header and an empty
  // one both give an empty string.
  std::string header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
  }
};

struct HttpResponse {
  int status = 200;
  std::string body = "{}";
};

// Works entirely from socket signals, so a test must run the event loop for a request to be
// received and answered. Each connection carries one request: its bytes are buffered until
// complete, recorded, passed to the route's handler, and the socket is closed after the answer.
class MockSocialServer {
 public:
  using Handler = std::function<HttpResponse(const HttpRequest&)>;

  MockSocialServer() {
    // Port 0 lets the system pick a free one, which base() then reads back, so servers in parallel
    // tests do not collide.
    server_.listen(QHostAddress(QHostAddress::LocalHost), 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { onData(s); });
        // Deletion is deferred because the socket is still emitting this signal.
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
  }

  std::string base() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()); }
  // A second handler for the same path replaces the first, so a test can change the answer midway.
  void route(const std::string& path, Handler handler) { routes_[path] = std::move(handler); }
  // Requests to path are cut off once their headers are in, without an answer.
  void dropOn(const std::string& path) { drops_.insert(path); }
  // This is the live list, which grows with later requests; a reference to one of its elements may
  // dangle once another request arrives.
  const std::vector<HttpRequest>& requests() const { return requests_; }
  std::size_t count(const std::string& path) const {
    std::size_t n = 0;
    for (const auto& r : requests_) n += r.path == path;
    return n;
  }

 private:
  // Runs for each chunk that arrives. Until the request is complete it returns with the bytes
  // kept, and the next call parses the head again from the start.
  void onData(QTcpSocket* s) {
    QByteArray& buf = buffers_[s];
    buf += s->readAll();
    const qsizetype end = buf.indexOf("\r\n\r\n");
    if (end < 0) return;
    HttpRequest r = parseHead(buf.left(end));
    const std::size_t length =
        std::stoul(r.header("content-length").empty() ? "0" : r.header("content-length"));
    // The lookup is guarded so that an unknown path does not add an empty route. The handler is a
    // copy, so it may replace its own route while it runs.
    Handler handler = routes_.count(r.path) ? routes_[r.path] : Handler();
    // Tested before the wait for the body, so a dropped upload is recorded with its headers and an
    // empty body.
    if (drops_.count(r.path)) {
      requests_.push_back(r);
      buffers_.erase(s);
      s->abort();
      return;
    }
    // The 4 is the blank line that ends the head. With a head of 40 bytes and a length of 10, the
    // buffer must hold 54 bytes before the request counts as complete.
    if (static_cast<std::size_t>(buf.size() - end - 4) < length) return;
    r.body = buf.mid(end + 4, static_cast<qsizetype>(length)).toStdString();
    // buf refers to this map entry, so the body has to be copied out before the entry is erased.
    buffers_.erase(s);
    // Recorded before the handler runs, so a handler that asks for count() already sees the
    // current request. Unrouted requests are recorded too, then get a 404.
    requests_.push_back(r);
    HttpResponse response = handler ? handler(r) : HttpResponse{404, "{}"};
    QByteArray out =
        "HTTP/1.1 " + QByteArray::number(response.status) +
        " X\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
        QByteArray::number(qsizetype(response.body.size())) + "\r\n\r\n" +
        QByteArray::fromStdString(response.body);
    s->write(out);
    // Unlike abort(), this closes after the written bytes have gone out, so the client gets the
    // whole answer.
    s->disconnectFromHost();
  }

  static HttpRequest parseHead(const QByteArray& head) {
    HttpRequest r;
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes.
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> first = lines[0].trimmed().split(' ');
    // value() gives an empty array for a missing word, so a malformed first line yields empty
    // fields instead of an index out of range.
    r.method = first.value(0).toStdString();
    r.target = first.value(1).toStdString();
    r.path = r.target.substr(0, r.target.find('?'));
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const QByteArray line = lines[i].trimmed();
      const qsizetype colon = line.indexOf(':');
      if (colon > 0)
        r.headers[line.left(colon).toLower().toStdString()] =
            line.mid(colon + 1).trimmed().toStdString();
    }
    return r;
  }

  QTcpServer server_;
  std::map<std::string, Handler> routes_;
  std::map<QTcpSocket*, QByteArray> buffers_;
  std::set<std::string> drops_;
  std::vector<HttpRequest> requests_;
};

// The part of a multipart/form-data body named `name`: its headers block and its bytes.
struct FormPart {
  std::string headers, data;
  // Tells a part with no bytes from a part that is not there.
  bool found = false;
};
inline FormPart formPart(const HttpRequest& r, const std::string& name) {
  FormPart part;
  const std::string type = r.header("content-type");
  const std::size_t b = type.find("boundary=");
  if (b == std::string::npos) return part;
  std::string boundary = type.substr(b + 9);
  // A quoted boundary loses its first and last character: the five characters of "abc" with its
  // quotes become the three inside.
  if (!boundary.empty() && boundary.front() == '"')
    boundary = boundary.substr(1, boundary.size() - 2);
  const std::string delimiter = "--" + boundary;
  std::size_t pos = r.body.find(delimiter);
  while (pos != std::string::npos) {
    const std::size_t start = pos + delimiter.size() + 2;  // after CRLF
    // The line break before a delimiter belongs to the delimiter, so it is searched for together
    // with it and stays out of the part's data. The closing delimiter begins the same way and
    // therefore ends the last part.
    const std::size_t next = r.body.find("\r\n" + delimiter, start);
    if (next == std::string::npos) break;
    const std::size_t split = r.body.find("\r\n\r\n", start);
    // The blank line must lie before the next delimiter; otherwise it belongs to a later part and
    // this one has no headers block to read.
    if (split != std::string::npos && split < next) {
      std::string headers = r.body.substr(start, split - start);
      if (headers.find("name=\"" + name + "\"") != std::string::npos) {
        return {headers, r.body.substr(split + 4, next - split - 4), true};
      }
    }
    // Steps over the line break, so pos again points at the dashes of a delimiter, as on the first
    // turn.
    pos = next + 2;
  }
  return part;
}

}  // namespace vxtest
