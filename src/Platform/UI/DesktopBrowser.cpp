#include "Platform/UI/DesktopBrowser.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace vx {

bool openInDesktopBrowser(const std::string& url) {
  // Tolerant: a page's link may hold a space or other characters that need encoding.
  QUrl address(QString::fromStdString(url), QUrl::TolerantMode);
  if (!address.isValid()) return false;
  if (QDesktopServices::openUrl(address)) return true;
  // No shell in between: the address cannot become part of a command.
  return QProcess::startDetached(QStringLiteral("xdg-open"),
                                 {address.toString(QUrl::FullyEncoded)});
}

}  // namespace vx
