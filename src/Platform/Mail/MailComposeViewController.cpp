/*
 * Shows a plain notice while a mail is handed to the desktop's mail program, then reports the
 * outcome to the delegate. Subject, body and attachments must be set before the hand-over starts,
 * which viewDidAppear sees to: it works on the message as it stands at that moment. A controller
 * hands over at most one mail.
 */
#include "Platform/Mail/MailComposeViewController.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

namespace vx {

MailComposeViewController::MailComposeViewController() = default;
MailComposeViewController::~MailComposeViewController() = default;

void MailComposeViewController::setMessageBody(std::string body, bool isHTML) {
  message_.body = std::move(body);
  message_.bodyIsHTML = isHTML;
}

void MailComposeViewController::addAttachmentData(Bytes data, std::string mimeType,
                                                  std::string fileName) {
  message_.attachments.push_back({std::move(data), std::move(mimeType), std::move(fileName)});
}

void MailComposeViewController::loadView() {
  auto view = std::make_shared<View>(Rect{0, 0, 320, 480});
  view->setBackgroundColor(Color::black());
  auto label = std::make_shared<Label>(Rect{20, 200, 280, 60});
  label->setText("Opening your mail program ...");
  label->setTextColor(Color::white());
  label->setTextAlignment(TextAlignment::Center);
  view->addSubview(label);
  setView(view);
}

void MailComposeViewController::viewDidAppear(bool /*animated*/) { startHandOver(); }

void MailComposeViewController::startHandOver() {
  // A view can appear more than once; started_ is never reset, so a second appearance sends
  // nothing.
  if (started_) return;
  started_ = true;
  // The composer may be dismissed and dropped before the mail program answers.
  std::weak_ptr<ViewController> weak = weak_from_this();
  // weak is tested before delegate_, since delegate_ is read through this, which is gone once weak
  // has expired.
  MailHandOver::handOver(message_, [weak, this](const MailHandOverResult& r) {
    if (weak.expired() || !delegate_) return;
    MailComposeResult result =
        r.outcome == MailHandOverResult::Outcome::HandedOver    ? MailComposeResult::Sent
        : r.outcome == MailHandOverResult::Outcome::SavedAsFile ? MailComposeResult::Saved
                                                                : MailComposeResult::Failed;
    delegate_->didFinishWithResult(this, result, r.message);
  });
}

}  // namespace vx
