#include "Platform/Social/Pkce.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>

namespace vx {

namespace {

std::string base64url(const QByteArray& bytes) {
  return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
      .toStdString();
}

}  // namespace

std::string randomURLSafeToken(int bytes) {
  QByteArray raw(bytes, Qt::Uninitialized);
  // system() draws from the operating system's cryptographic source.
  for (char& c : raw) c = static_cast<char>(QRandomGenerator::system()->bounded(256));
  return base64url(raw);
}

Pkce Pkce::make() {
  Pkce p;
  p.verifier = randomURLSafeToken(32);
  p.challenge = challengeFor(p.verifier);
  return p;
}

std::string Pkce::challengeFor(const std::string& verifier) {
  return base64url(
      QCryptographicHash::hash(QByteArray::fromStdString(verifier), QCryptographicHash::Sha256));
}

}  // namespace vx
