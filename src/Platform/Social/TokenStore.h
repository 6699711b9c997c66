// Where the social network login lives: the system keyring (Secret Service, through
// QtKeychain), else only this process's memory. The token is never written anywhere in plain
// text: not in settings, caches or logs.
#pragma once

#include <string>

namespace vx {

class TokenStore {
 public:
  static constexpr const char* kService = "Verbalux";
  static constexpr const char* kKey = "social-network-login";

  // The stored token, or empty. The keyring is asked once per process (waiting a bounded time
  // for it); later calls answer from memory.
  std::string read();
  // Keeps the token in memory and hands it to the keyring, when there is one.
  void write(const std::string& token);
  // Forgets the token here and in the keyring.
  void erase();
  // False when the keyring refused or was missing: the token then lives in memory only.
  bool usesKeyring() const { return keyring_; }

 private:
  std::string token_;
  bool loaded_ = false;
  bool keyring_ = true;
};

}  // namespace vx
