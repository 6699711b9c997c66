#include "Platform/Social/TokenStore.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QTimer>

namespace vx {

namespace {

// A keyring that does not answer within this time counts as missing.
constexpr int kKeyringWaitMs = 5000;

// Runs a keychain job to its end (or the time limit); true when it succeeded.
bool runJob(QKeychain::Job* job) {
  job->setAutoDelete(false);
  job->setInsecureFallback(false);
  job->setKey(TokenStore::kKey);
  QEventLoop loop;
  bool done = false;
  QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
    done = true;
    loop.quit();
  });
  QTimer::singleShot(kKeyringWaitMs, &loop, &QEventLoop::quit);
  job->start();
  if (!done) loop.exec();
  const bool ok = done && job->error() == QKeychain::NoError;
  job->deleteLater();
  return ok;
}

}  // namespace

std::string TokenStore::read() {
  if (loaded_) return token_;
  loaded_ = true;
  auto* job = new QKeychain::ReadPasswordJob(kService);
  bool ok = runJob(job);
  if (ok) {
    token_ = job->textData().toStdString();
  } else if (job->error() != QKeychain::EntryNotFound) {
    keyring_ = false;
  }
  return token_;
}

void TokenStore::write(const std::string& token) {
  token_ = token;
  loaded_ = true;
  if (!keyring_) return;
  auto* job = new QKeychain::WritePasswordJob(kService);
  job->setTextData(QString::fromStdString(token));
  keyring_ = runJob(job);
}

void TokenStore::erase() {
  token_.clear();
  loaded_ = true;
  if (!keyring_) return;
  runJob(new QKeychain::DeletePasswordJob(kService));
}

}  // namespace vx
