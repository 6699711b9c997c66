// Proof keys for the login's authorisation code: a random verifier kept here and its SHA-256
// challenge sent with the login, so a code caught on the way is useless to anyone else.
#pragma once

#include <string>

namespace vx {

struct Pkce {
  std::string verifier;   // 43 characters of base64url
  std::string challenge;  // base64url(SHA-256(verifier)), no padding
  static Pkce make();
  static std::string challengeFor(const std::string& verifier);
};

// bytes from the system's secure random source, base64url without padding (login state).
std::string randomURLSafeToken(int bytes);

}  // namespace vx
