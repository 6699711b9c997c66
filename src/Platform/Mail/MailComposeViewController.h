// The mail composer: given a subject, a body and attachments, it hands the mail to the
// desktop's mail program when it appears (MailHandOver), and tells its delegate the outcome.
// Its own view only says what is happening meanwhile.
#pragma once

#include <string>

#include "Platform/Mail/MailHandOver.h"
#include "Platform/UI/ViewController.h"

namespace vx {

class MailComposeViewController;

enum class MailComposeResult { Cancelled, Saved, Sent, Failed };

class MailComposeViewControllerDelegate {
 public:
  virtual ~MailComposeViewControllerDelegate() = default;
  // Sent: handed to the mail program; Saved: written as a file (message says where); Failed:
  // message says why.
  virtual void didFinishWithResult(MailComposeViewController* controller, MailComposeResult result,
                                   const std::string& message) = 0;
};

class MailComposeViewController : public ViewController {
 public:
  MailComposeViewController();
  ~MailComposeViewController() override;

  MailComposeViewControllerDelegate* mailComposeDelegate() const { return delegate_; }
  void setMailComposeDelegate(MailComposeViewControllerDelegate* delegate) { delegate_ = delegate; }
  void setSubject(std::string subject) { message_.subject = std::move(subject); }
  void setMessageBody(std::string body, bool isHTML);
  void addAttachmentData(Bytes data, std::string mimeType, std::string fileName);
  const MailMessage& message() const { return message_; }
  // True once the hand-over has been started (it starts when the view first appears).
  bool isHandingOver() const { return started_; }
  void startHandOver();

 protected:
  void loadView() override;
  void viewDidAppear(bool animated) override;

 private:
  MailMessage message_;
  MailComposeViewControllerDelegate* delegate_ = nullptr;
  bool started_ = false;
};

}  // namespace vx
