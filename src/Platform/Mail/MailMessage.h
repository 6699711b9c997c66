// A mail to hand to the desktop's mail program, and its RFC 5322 form for when there is none.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "Platform/Foundation/Files.h"

namespace vx {

struct MailAttachment {
  Bytes data;
  std::string mimeType;
  std::string fileName;
};

struct MailMessage {
  std::string subject;
  std::string body;  // plain text, lines ending in "\n"
  bool bodyIsHTML = false;
  std::vector<MailAttachment> attachments;
};

// The message as an RFC 5322 / MIME file: multipart/mixed with the text first and every
// attachment base64-encoded in lines of 76 characters; all lines end in CRLF. from is the
// sender's address; boundary must not occur in the text.
std::string emlForMessage(const MailMessage& message, const std::string& from, std::time_t now,
                          const std::string& boundary);
// The local user at this machine, as the sender of a mail written to a file.
std::string localSenderAddress();
// base64 in lines of at most 76 characters, each ending in CRLF.
std::string base64Lines(const Bytes& data);

}  // namespace vx
