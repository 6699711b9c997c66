/*
 * Passes a mail to xdg-email and falls back to an .eml file when that does not work. handOver
 * writes the attachments to disk, starts the process and waits for whichever comes first: a failed
 * start, the end of the process or a timeout. A shared flag lets only the first of these through
 * to finish, which calls done, going through saveAsFile if the start or the run failed. Signals
 * and timer arrive through the Qt event loop, so one must be running.
 */
#include "Platform/Mail/MailHandOver.h"

#include <sys/stat.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUuid>
#include <memory>

#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/WorkQueue.h"
#include "Platform/UI/PhotoLibrary.h"

namespace vx {

namespace {

// Only the file name's last component, so an attachment cannot leave its folder.
std::string safeFileName(const std::string& name) {
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept.
  // "a/b.jpg" gives "b.jpg"; "a/" gives an empty name and so "attachment".
  std::string base = name.substr(name.find_last_of('/') + 1);
  if (base.empty() || base == "." || base == "..") base = "attachment";
  return base;
}

bool writeAttachments(const MailMessage& message, std::vector<std::string>* paths,
                      std::string* error) {
  const std::string dir = MailHandOver::attachmentFolder();
  // Mode 0700 shuts other users of the machine out of the folder before the first attachment is
  // written.
  if (!makeDirectories(dir) || ::chmod(dir.c_str(), 0700) != 0) {
    *error = "The folder " + dir + " could not be created.";
    return false;
  }
  for (const MailAttachment& a : message.attachments) {
    std::string path = paths::join(dir, safeFileName(a.fileName));
    if (!writeFileAtomically(path, a.data, error)) return false;
    ::chmod(path.c_str(), 0600);
    paths->push_back(path);
  }
  return true;
}

void finish(QProcess* process, const MailMessage& message,
            const std::function<void(MailHandOverResult)>& done, bool handedOver) {
  // Cuts the signal connections made in handOver, so the later end of a process that is still
  // running does not reach them. The timer may still fire; the shared flag stops it.
  process->disconnect();
  if (process->state() == QProcess::NotRunning)
    process->deleteLater();
  else  // still showing the mail program: let it be, and tidy up once it ends
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
  if (handedOver)
    done({MailHandOverResult::Outcome::HandedOver, {}, {}});
  else
    done(MailHandOver::saveAsFile(message, "No mail program could be started."));
}

}  // namespace

std::string MailHandOver::attachmentFolder() {
  return paths::join(paths::cachesDirectory(), "mail");
}

std::vector<std::string> MailHandOver::arguments(const MailMessage& message,
                                                 const std::vector<std::string>& attachmentPaths) {
  // Each value is an element of its own, so spaces and quotes need no escaping. Two attachments
  // give 5 + 2 * 2 = 9 elements.
  std::vector<std::string> args{"--utf8", "--subject", message.subject, "--body", message.body};
  for (const std::string& path : attachmentPaths) {
    args.push_back("--attach");
    args.push_back(path);
  }
  return args;
}

void MailHandOver::handOver(const MailMessage& message,
                            std::function<void(MailHandOverResult)> done) {
  std::vector<std::string> files;
  std::string error;
  const QString program = QStandardPaths::findExecutable(kProgram);
  if (program.isEmpty() || !writeAttachments(message, &files, &error)) {
    MailHandOverResult result =
        saveAsFile(message, program.isEmpty() ? "No mail program was found." : error);
    dispatchAsyncMain([done, result] { done(result); });
    return;
  }
  QStringList args;
  for (const std::string& a : arguments(message, files)) args << QString::fromStdString(a);
  auto* process = new QProcess;
  auto shared = std::make_shared<bool>(false);  // set once done has been called
  // message and done are captured by copy, as the caller's objects may be gone by the time a
  // signal arrives.
  auto once = [process, message, done, shared](bool handedOver) {
    if (*shared) return;
    *shared = true;
    finish(process, message, done, handedOver);
  };
  // Other errors are passed over here: a crash also emits finished, where its exit status leads to
  // once(false).
  QObject::connect(process, &QProcess::errorOccurred, process, [once](QProcess::ProcessError err) {
    if (err == QProcess::FailedToStart) once(false);
  });
  QObject::connect(process, &QProcess::finished, process,
                   [once](int code, QProcess::ExitStatus status) {
                     once(status == QProcess::NormalExit && code == 0);
                   });
  // With process as its context, the timer is dropped if process is deleted first.
  QTimer::singleShot(kWaitMs, process, [once] { once(true); });
  process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process->setStandardInputFile(QProcess::nullDevice());
  process->start(program, args);
}

MailHandOverResult MailHandOver::saveAsFile(const MailMessage& message, const std::string& why) {
  // The 9 characters of the prefix and the 32 hex digits of the UUID make 41, within the 70 that
  // MIME allows for a boundary. A fresh UUID per mail also keeps it from turning up in the text.
  const std::string boundary =
      "verbalux-" + QUuid::createUuid().toString(QUuid::Id128).toStdString();
  const std::string eml =
      emlForMessage(message, localSenderAddress(), std::time(nullptr), boundary);
  PhotoLibrarySaveResult saved = PhotoLibrary::saveData(Bytes(eml.begin(), eml.end()), ".eml");
  if (!saved)
    return {MailHandOverResult::Outcome::Failed,
            {},
            why + " The mail could not be saved either: " + saved.error};
  return {MailHandOverResult::Outcome::SavedAsFile, saved.path,
          why + " The mail was saved as \"" + saved.path +
              "\"; open it with your mail program to send it."};
}

}  // namespace vx
