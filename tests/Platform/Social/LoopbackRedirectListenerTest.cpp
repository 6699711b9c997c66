// The login's loopback listener: 127.0.0.1 only, one answer on its callback path, then closed.
#include <gtest/gtest.h>

#include <QTcpSocket>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

#include "Platform/Foundation/ScratchHome.h"
#include "Platform/Foundation/WorkQueue.h"
#include "Platform/Social/LoopbackRedirectListener.h"
#include "Platform/UI/UITestSupport.h"

namespace {

// Sends raw bytes to the listener and returns what came back before it closed.
std::string exchange(quint16 port, const QByteArray& request) {
  QTcpSocket socket;
  socket.connectToHost("127.0.0.1", port);
  // A failed connection comes back as this fixed text rather than as a test failure, so a caller
  // can compare against it to prove that the port is closed.
  if (!socket.waitForConnected(2000)) return "(no connection)";
  socket.write(request);
  std::string answer;
  bool closed = false;
  QObject::connect(&socket, &QTcpSocket::disconnected, [&] { closed = true; });
  // The listener answers from this same thread, so a blocking wait on the socket would stop it
  // from accepting. Running the main loop lets both ends make progress; each turn gathers what has
  // arrived so far.
  vx::runMainLoopUntil(
      [&] {
        answer += socket.readAll().toStdString();
        return closed;
      },
      5);
  // Picks up bytes that came in after the last poll. If the wait gave up first, the caller gets
  // the partial answer.
  return answer + socket.readAll().toStdString();
}

quint16 portOf(const vx::LoopbackRedirectListener& l) {
  const std::string uri = l.redirectURI();
  return static_cast<quint16>(std::stoi(uri.substr(uri.rfind(':') + 1)));
}

// The local addresses listening on a TCP port, as the kernel lists them (hex, IPv4 and IPv6).
std::vector<std::string> listenersOn(quint16 port) {
  std::vector<std::string> found;
  char want[8];
  // The kernel's tables write ports as four upper-case hex digits, so port 8080 has to be looked
  // up as "1F90".
  std::snprintf(want, sizeof want, "%04X", port);
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    // A table that does not exist leaves the stream failed and the read loop empty, so a machine
    // without IPv6 adds no entries.
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string slot, local, remote, state;
      fields >> slot >> local >> remote >> state;
      const std::size_t colon = local.find(':');
      // State 0A is LISTEN. A local field of "0100007F:1F90" is split at the colon: the port is
      // compared and the address is kept. Connections in other states on the same port are passed
      // over.
      if (state == "0A" && local.substr(colon + 1) == want) found.push_back(local.substr(0, colon));
    }
  }
  return found;
}

TEST(LoopbackRedirectListenerTest, ListensOnTheLoopbackAddressOnly) {
  vx::test::UIHarness ui;
  vx::LoopbackRedirectListener listener;
  ASSERT_TRUE(listener.start(
      10, [](const vx::QueryItems&, bool) {}, nullptr));
  if (!std::ifstream("/proc/net/tcp")) GTEST_SKIP() << "no /proc/net/tcp here";
  EXPECT_EQ(listenersOn(portOf(listener)), std::vector<std::string>{"0100007F"});
}

TEST(LoopbackRedirectListenerTest, TakesOneAnswerOnItsPathAndCloses) {
  vx::test::UIHarness ui;
  vx::LoopbackRedirectListener listener;
  // Empty until the callback runs, which tells "no answer yet" from an answer without any items.
  std::optional<vx::QueryItems> got;
  std::string error;
  ASSERT_TRUE(listener.start(
      10, [&](const vx::QueryItems& items, bool) { got = items; }, &error))
      << error;
  EXPECT_EQ(listener.redirectURI().rfind("http://127.0.0.1:", 0), 0u);
  // Read while the listener is open, because the last check below needs the port after it has
  // closed.
  const quint16 port = portOf(listener);

  // clang-format off
  const std::pair<const char*, const char*> strays[] = {
      {"GET /favicon.ico HTTP/1.1\r\nHost: x\r\n\r\n",            "404"},
      {"POST /callback?code=1&state=2 HTTP/1.1\r\nHost: x\r\n\r\n", "400"},
      {"nonsense\r\n\r\n",                                        "400"},
  };
  // clang-format on
  for (const auto& [request, status] : strays) {
    // Each stray request must also leave the listener open: had it closed, the next exchange would
    // return "(no connection)", which contains no status.
    EXPECT_NE(exchange(port, request).find(status), std::string::npos) << request;
    EXPECT_FALSE(got) << "a stray request is not the answer";
  }
  // This input has no line end at all, so it must be refused for its size rather than kept waiting
  // for the rest of its headers.
  EXPECT_NE(exchange(port, QByteArray(20000, 'x')).find("400"), std::string::npos);

  // The escaped plus, %2B, must arrive as a real "+". A decoder that ran twice or treated plus as
  // a space would give "a b".
  const std::string page =
      exchange(port, "GET /callback?code=a%2Bb&state=s1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  EXPECT_NE(page.find("200 OK"), std::string::npos);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->at("code"), "a+b");
  EXPECT_EQ(got->at("state"), "s1");
  EXPECT_FALSE(listener.isListening());
  EXPECT_EQ(exchange(port, "GET /callback?code=2 HTTP/1.1\r\n\r\n"), "(no connection)");
}

TEST(LoopbackRedirectListenerTest, ClosesAfterTheTimeoutAndTakesAnAnswerFromAnOpenedAddress) {
  vx::test::UIHarness ui;
  vx::LoopbackRedirectListener listener;
  bool timedOut = false;
  ASSERT_TRUE(listener.start(
      0.2, [&](const vx::QueryItems&, bool t) { timedOut = t; }, nullptr));
  // Taken before the wait, since the timeout closes the listener and the port is tried again
  // afterwards.
  const quint16 port = portOf(listener);
  ASSERT_TRUE(vx::runMainLoopUntil([&] { return timedOut; }, 5));
  EXPECT_FALSE(listener.isListening());
  EXPECT_EQ(exchange(port, "GET /callback HTTP/1.1\r\n\r\n"), "(no connection)");

  std::optional<vx::QueryItems> got;
  // The same object is started a second time, so a timeout must leave it fit for another login.
  ASSERT_TRUE(listener.start(
      10, [&](const vx::QueryItems& items, bool) { got = items; }, nullptr));
  EXPECT_TRUE(listener.matches(listener.redirectURI() + "?code=c&state=s"));
  // Host and path are right here but the port is not, so the match has to cover the port too.
  EXPECT_FALSE(listener.matches("http://127.0.0.1:1/callback?code=c"));
  EXPECT_FALSE(listener.matches("https://example.com/callback"));
  // No socket is involved and the main loop does not run before the check, so deliver must call
  // the callback before it returns.
  listener.deliver(vx::LoopbackRedirectListener::queryItemsOf(listener.redirectURI() + "?code=c"));
  ASSERT_TRUE(got);
  EXPECT_EQ(got->at("code"), "c");
}

}  // namespace
