// Hands a mail to the desktop's mail program through xdg-email, started with an argument list
// (never a shell), the attachments written to a private folder of our caches. Where no mail
// program can be started, the mail is written as an .eml file into the photo library instead.
#pragma once

#include <functional>
#include <string>

#include "Platform/Mail/MailMessage.h"

namespace vx {

struct MailHandOverResult {
  enum class Outcome { HandedOver, SavedAsFile, Failed };
  Outcome outcome = Outcome::Failed;
  std::string path;     // the .eml file when saved as one
  std::string message;  // for the user when saved as a file or failed
};

class MailHandOver {
 public:
  static constexpr const char* kProgram = "xdg-email";
  // xdg-email that has not ended by then is taken to have opened the mail program.
  static constexpr int kWaitMs = 15000;

  // The private folder the attachments are written to.
  static std::string attachmentFolder();
  // The arguments xdg-email gets for the message and the written attachment files.
  static std::vector<std::string> arguments(const MailMessage& message,
                                            const std::vector<std::string>& attachmentPaths);
  // Starts the hand-over; done is called once on the main thread.
  static void handOver(const MailMessage& message, std::function<void(MailHandOverResult)> done);
  // The .eml fallback alone (also used when xdg-email fails).
  static MailHandOverResult saveAsFile(const MailMessage& message, const std::string& why);
};

}  // namespace vx
