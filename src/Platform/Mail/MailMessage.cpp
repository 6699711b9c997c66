/*
 * Builds the content of an .eml file in memory. emlForMessage writes the headers, then one part
 * for the body and one per attachment, each opened by a boundary line, and ends with a closing
 * boundary. A subject or body that is not plain ASCII goes out as base64, and so does the data of
 * each attachment.
 */
#include "Platform/Mail/MailMessage.h"

#include <pwd.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <QSysInfo>

namespace vx {

namespace {

constexpr int kBase64LineLength = 76;

// Control characters below 0x20 other than line feed and tab fail the test too, so a body
// containing a carriage return is sent as base64.
bool isAscii(const std::string& text) {
  for (unsigned char c : text)
    if (c >= 0x80 || (c < 0x20 && c != '\n' && c != '\t')) return false;
  return true;
}

// A header value: as it is when plain ASCII, else an RFC 2047 encoded word.
std::string headerText(const std::string& text) {
  // A line feed passes isAscii but would end the header line and let the rest count as a new
  // header, so such text is encoded as well.
  if (isAscii(text) && text.find('\n') == std::string::npos) return text;
  return "=?UTF-8?B?" + QByteArray::fromStdString(text).toBase64().toStdString() + "?=";
}

std::string withCRLF(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Dropping CR first keeps an existing CRLF from becoming CR CR LF: "a\r\nb" comes out
    // unchanged and "a\nb" gains its CR.
    if (c == '\r') continue;
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string rfc5322Date(std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  char buf[64];
  std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S %z", &local);
  return buf;
}

// A file name parameter that cannot break out of its quotes.
std::string quotedFileName(const std::string& name) {
  std::string out;
  for (char c : name)
    if (c != '"' && c != '\\' && c != '\r' && c != '\n') out += c;
  return out;
}

std::string textPart(const MailMessage& message) {
  std::string type = message.bodyIsHTML ? "text/html" : "text/plain";
  std::string part = "Content-Type: " + type + "; charset=utf-8\r\n";
  if (isAscii(message.body))
    // The CRLF before the next boundary belongs to the boundary, not to the text.
    return part + "Content-Transfer-Encoding: 7bit\r\n\r\n" + withCRLF(message.body) + "\r\n";
  Bytes bytes(message.body.begin(), message.body.end());
  return part + "Content-Transfer-Encoding: base64\r\n\r\n" + base64Lines(bytes);
}

std::string attachmentPart(const MailAttachment& a) {
  const std::string name = quotedFileName(a.fileName);
  return "Content-Type: " + a.mimeType + "; name=\"" + name +
         "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; "
         "filename=\"" +
         name + "\"\r\n\r\n" + base64Lines(a.data);
}

}  // namespace

std::string base64Lines(const Bytes& data) {
  const QByteArray encoded =
      QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()))
          .toBase64();
  std::string out;
  // Two more characters per 76, rounded down, plus 2 for a short last line. For example, 58 bytes
  // encode to 80 characters; 80 * 78 / 76 gives 82, and 2 more make the 84 needed.
  out.reserve(static_cast<std::size_t>(encoded.size()) * 78 / 76 + 2);
  for (qsizetype i = 0; i < encoded.size(); i += kBase64LineLength) {
    out.append(encoded.constData() + i, std::min<qsizetype>(kBase64LineLength, encoded.size() - i));
    out += "\r\n";
  }
  return out;
}

std::string localSenderAddress() {
  std::string user;
  // getpwuid returns null when the user has no entry; otherwise it points to static storage, so
  // the name is copied at once.
  if (const passwd* pw = ::getpwuid(::getuid())) user = pw->pw_name;
  if (user.empty()) user = "user";
  std::string host = QSysInfo::machineHostName().toStdString();
  if (host.empty()) host = "localhost";
  return user + "@" + host;
}

std::string emlForMessage(const MailMessage& message, const std::string& from, std::time_t now,
                          const std::string& boundary) {
  std::string eml;
  eml += "From: " + from + "\r\n";
  eml += "Date: " + rfc5322Date(now) + "\r\n";
  eml += "Subject: " + headerText(message.subject) + "\r\n";
  // The id is only as unique as boundary, so each message needs a new one. If from has no @, npos
  // + 1 is 0 and the whole of from is used.
  eml += "Message-ID: <" + boundary + "@" + from.substr(from.find('@') + 1) + ">\r\n";
  // Mail programs open a message marked unsent as a draft, ready to address and send.
  eml += "X-Unsent: 1\r\n";
  eml += "MIME-Version: 1.0\r\n";
  eml += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
  eml += "This is a message in MIME format.\r\n";
  // A boundary counts only at the start of a line, so each part must end in CRLF, as textPart and
  // attachmentPart see to.
  eml += "--" + boundary + "\r\n" + textPart(message);
  for (const MailAttachment& a : message.attachments)
    eml += "--" + boundary + "\r\n" + attachmentPart(a);
  eml += "--" + boundary + "--\r\n";
  return eml;
}

}  // namespace vx
