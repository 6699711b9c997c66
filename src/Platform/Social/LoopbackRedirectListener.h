// The login's way back from the browser: a one-shot HTTP listener on 127.0.0.1 at a port the
// system picks. It takes one answer on its callback path, replies with a short page and closes;
// without an answer it closes after a timeout. Nothing listens on any other address.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace vx {

using QueryItems = std::map<std::string, std::string>;

class LoopbackRedirectListener {
 public:
  // Called once: with the answer's query items, or with timedOut set (items empty).
  using Handler = std::function<void(const QueryItems& items, bool timedOut)>;

  LoopbackRedirectListener();
  ~LoopbackRedirectListener();
  LoopbackRedirectListener(const LoopbackRedirectListener&) = delete;
  LoopbackRedirectListener& operator=(const LoopbackRedirectListener&) = delete;

  bool start(double timeoutSeconds, Handler handler, std::string* error);
  bool isListening() const;
  // "http://127.0.0.1:PORT/callback".
  std::string redirectURI() const;
  // True when url is this listener's redirect address (with any query).
  bool matches(const std::string& url) const;
  // Delivers an answer that came another way (the application reopened with the address).
  void deliver(const QueryItems& items);
  void close();

  static QueryItems queryItemsOf(const std::string& url);

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace vx
