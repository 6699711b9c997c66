// The mail hand-over: xdg-email gets every value as one argument, whatever it contains; where
// no mail program takes the mail, the .eml file written instead parses back, with python3's
// own MIME parser, to the very bytes attached.
#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>

#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/ScratchHome.h"
#include "Platform/Foundation/WorkQueue.h"
#include "Platform/Mail/MailComposeViewController.h"
#include "Platform/Mail/MailHandOver.h"
#include "Platform/Mail/MailMessage.h"
#include "Platform/Mail/MailStub.h"
#include "Platform/UI/PhotoLibrary.h"
#include "Platform/UI/UITestSupport.h"

namespace {

namespace fs = std::filesystem;

// Byte i is (i * 131 + 7) mod 256. As 131 is odd, any 256 bytes in a row after the first two hold
// every value once, line breaks and zero included. n must be at least 2 for the two marker bytes.
vx::Bytes jpegLike(std::size_t n) {
  vx::Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>((i * 131 + 7) & 0xFF);
  b[0] = 0xFF, b[1] = 0xD8;
  return b;
}

// The body has a line break inside but none at its end, so a break added while writing or parsing
// shows up in the comparison.
vx::MailMessage message(const std::string& fileName = "verbalux.jpg", std::size_t size = 5000) {
  vx::MailMessage m;
  m.subject = "Check out my Verbalux!";
  m.body = "Image created with Verbalux for Linux.\nhttps://verbalux.example/";
  m.attachments.push_back({jpegLike(size), "image/jpeg", fileName});
  return m;
}

// The same with a body whose last line ends, and non-ASCII text.
vx::MailMessage messageEndingInNewline() {
  vx::MailMessage m = message();
  // The literal is split because a hex escape takes in every hex digit that follows, and the e
  // after \x9F would be one.
  m.subject =
      "Sch\xC3\xB6ne Gr\xC3\xBC\xC3\x9F"
      "e";
  m.body = "Zeilen\n\xE2\x80\x94 mit Umlaut \xC3\xA4\n";
  return m;
}

// Turns the callback into a return value by running the main loop until the result arrives or the
// wait of 20 runs out. After a timeout the expectation fails and a default result comes back, so
// callers can still read the fields.
vx::MailHandOverResult handOver(const vx::MailMessage& m) {
  std::optional<vx::MailHandOverResult> result;
  vx::MailHandOver::handOver(m, [&](const vx::MailHandOverResult& r) { result = r; });
  EXPECT_TRUE(vx::runMainLoopUntil([&] { return result.has_value(); }, 20));
  return result.value_or(vx::MailHandOverResult{});
}

struct Parsed {
  std::string summary;  // "subject|content type|file name|body"
  vx::Bytes attachment;
};

// python3's email package reads the file back; the attachment's decoded bytes go to a file.
Parsed parseWithPython(const std::string& eml) {
  // Text comes back on standard output and the attachment through a file, which keeps its bytes
  // out of any text decoding. The folder lasts until the return, after the file has been read.
  // python3 is looked up on PATH, so no NoMailProgram may be alive here.
  vxtest::ScratchDir out;
  const char* script =
      "import email, email.policy, sys\n"
      "m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)\n"
      "body = m.get_body(('plain',)).get_content()\n"
      "att = next(m.iter_attachments())\n"
      "open(sys.argv[2], 'wb').write(att.get_content())\n"
      "print(m['subject'] + '|' + att.get_content_type() + '|' + att.get_filename() + '|' + body,"
      " end='')\n";
  QProcess python;
  python.start("python3", {"-c", script, QString::fromStdString(eml),
                           QString::fromStdString(out.file("attachment"))});
  EXPECT_TRUE(python.waitForFinished(20000));
  EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  // The script prints with an empty end, so a final line break in the summary can only come from
  // the mail's own body.
  Parsed p{python.readAllStandardOutput().toStdString(), {}};
  // If the script wrote no file, the attachment stays empty and the caller's comparison fails.
  if (auto bytes = vx::readFile(out.file("attachment"))) p.attachment = *bytes;
  return p;
}

std::vector<std::string> emlFiles() {
  std::vector<std::string> found;
  // With the error code, a folder that does not exist gives an empty list instead of an exception.
  // SetUp() removes the folder, so this is the usual case when nothing was saved.
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(vx::PhotoLibrary::folder(), ec))
    if (e.path().extension() == ".eml") found.push_back(e.path().string());
  return found;
}

// Starts each test without a photo folder, because the tests take any .eml file found there as the
// result of their own hand-over.
struct Mail : ::testing::Test {
  vx::test::UIHarness ui;
  void SetUp() override {
    std::error_code ec;
    fs::remove_all(vx::PhotoLibrary::folder(), ec);
  }
};

TEST_F(Mail, EveryValueReachesTheMailProgramAsOneArgument) {
  vxtest::MailStub stub;
  vxtest::ScratchDir marker;
  // A file name carries no folder, so its command writes into the working folder if run.
  const std::string hostile = "my \"best\" photo $(touch vx-mail-pwned) `id`;.jpg";
  vx::MailMessage m = message(hostile);
  // This command would write into the marker folder, while the one in the file name would write
  // into the working folder. Both places are checked below.
  m.subject = "It's \"mine\" $(touch " + marker.file("subject") + ")";
  vx::MailHandOverResult r = handOver(m);
  EXPECT_EQ(r.outcome, vx::MailHandOverResult::Outcome::HandedOver) << r.message;
  const std::vector<std::string> args = stub.arguments();
  const std::string attached = vx::paths::join(vx::MailHandOver::attachmentFolder(), hostile);
  const std::vector<std::string> expected{"--utf8", "--subject", m.subject, "--body",
                                          m.body,   "--attach",  attached};
  // Comparing the whole list catches a value that was split, quoted or expanded on the way, as
  // well as a missing or extra option.
  EXPECT_EQ(args, expected);
  EXPECT_FALSE(fs::exists("vx-mail-pwned"));
  EXPECT_FALSE(fs::exists(marker.file("subject")));
  EXPECT_EQ(stub.attachment(), m.attachments[0].data);
  // The mask keeps the nine access bits, which must be exactly 0700.
  EXPECT_EQ(fs::status(vx::MailHandOver::attachmentFolder()).permissions() & fs::perms::all,
            fs::perms::owner_all)
      << "the attachment folder is private";
  EXPECT_TRUE(emlFiles().empty());
}

TEST_F(Mail, AnAttachmentNameCannotLeaveItsFolder) {
  vxtest::MailStub stub;
  handOver(message("../../escaped.jpg"));
  const std::vector<std::string> args = stub.arguments();
  ASSERT_FALSE(args.empty());
  // --attach and its value end the argument list, so the last argument is the attachment's path.
  EXPECT_EQ(fs::path(args.back()).parent_path(), vx::MailHandOver::attachmentFolder());
  EXPECT_EQ(fs::path(args.back()).filename(), "escaped.jpg");
}

TEST_F(Mail, WithoutAMailProgramTheMailIsSavedAndParsesBackToTheSameBytes) {
  struct Case {
    const char* name;
    int stubStatus;  // -1: no xdg-email on PATH at all
    std::size_t size;
  };
  // clang-format off
  const Case cases[] = {
      {"no xdg-email",            -1, 5000},
      {"xdg-email finds no tool",  3, 5000},
      {"xdg-email fails",          4, 57},   // fewer bytes than one base64 line
      {"a line exactly full",      3, 57 * 4},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // GoogleTest runs SetUp() once per test, not per row. Without this call the previous row's
    // file would still be there and the list below would hold two names.
    SetUp();
    // One of the two is set in each row. Both end with the row, which puts PATH back before the
    // next one starts.
    std::unique_ptr<vxtest::MailStub> stub;
    std::unique_ptr<vxtest::NoMailProgram> none;
    if (c.stubStatus < 0)
      none = std::make_unique<vxtest::NoMailProgram>();
    else
      stub = std::make_unique<vxtest::MailStub>(c.stubStatus);
    const vx::MailMessage m = message("verbalux.jpg", c.size);
    vx::MailHandOverResult r = handOver(m);
    ASSERT_EQ(r.outcome, vx::MailHandOverResult::Outcome::SavedAsFile) << r.message;
    // Exactly one file may exist, and it must be the one the result names.
    ASSERT_EQ(emlFiles(), std::vector<std::string>{r.path});
    EXPECT_NE(r.message.find(r.path), std::string::npos) << "the user is told where it is";
    none.reset();  // python3 must be found again
    Parsed p = parseWithPython(r.path);
    EXPECT_EQ(p.summary, "Check out my Verbalux!|image/jpeg|verbalux.jpg|" + m.body);
    EXPECT_EQ(p.attachment, m.attachments[0].data);
  }
}

TEST_F(Mail, TextBeyondAsciiAndAFinalLineBreakSurviveTheFile) {
  const vx::MailMessage m = messageEndingInNewline();
  // Declared outside the block so that it outlives the PATH change, which has to be over before
  // python3 is started.
  vx::MailHandOverResult r;
  {
    vxtest::NoMailProgram none;
    r = handOver(m);
  }
  ASSERT_EQ(r.outcome, vx::MailHandOverResult::Outcome::SavedAsFile) << r.message;
  Parsed p = parseWithPython(r.path);
  EXPECT_EQ(p.summary, m.subject + "|image/jpeg|verbalux.jpg|" + m.body);
  EXPECT_EQ(p.attachment, m.attachments[0].data);
}

TEST_F(Mail, TheFileKeepsTheLineRules) {
  const std::string eml = vx::emlForMessage(message("verbalux.jpg", 1000), "user@host", 0, "b-1");
  // Walks the line ends. At a '\n' on index i the line's text runs from start to the '\r' at i -
  // 1, so its length is i - 1 - start, without the CRLF.
  std::size_t start = 0, longest = 0, bareLF = 0;
  for (std::size_t i = 0; i < eml.size(); ++i) {
    if (eml[i] != '\n') continue;
    if (i == 0 || eml[i - 1] != '\r') ++bareLF;
    longest = std::max(longest, i - 1 - start);
    start = i + 1;
  }
  EXPECT_EQ(bareLF, 0u);
  EXPECT_LE(longest, 76u);
  EXPECT_NE(eml.find("\r\nContent-Type: image/jpeg; name=\"verbalux.jpg\"\r\n"), std::string::npos);
  EXPECT_NE(eml.find("MIME-Version: 1.0\r\n"), std::string::npos);
  EXPECT_NE(eml.find("From: user@host\r\n"), std::string::npos);
  EXPECT_NE(eml.find("Date: "), std::string::npos);
  // The closing boundary is 7 characters plus CRLF, so it must begin 9 from the end, with nothing
  // after it.
  EXPECT_EQ(eml.rfind("--b-1--\r\n"), eml.size() - 9);
  // 57 bytes are 19 groups of 3, and each group becomes 4 characters: 76.
  EXPECT_EQ(vx::base64Lines(vx::Bytes(57, 'a')).size(), 78u) << "76 characters and CRLF";
}

TEST_F(Mail, AMailThatCanNeitherBeHandedOverNorSavedFails) {
  vxtest::NoMailProgram none;
  // A write that reports 0 bytes makes no progress, so saving has to end in a failure rather than
  // go on trying.
  vx::ScopedFileWriteOps full({[](int, const void*, std::size_t) { return 0L; }, {}});
  vx::MailHandOverResult r = handOver(message());
  EXPECT_EQ(r.outcome, vx::MailHandOverResult::Outcome::Failed);
  EXPECT_NE(r.message.find("could not be saved"), std::string::npos) << r.message;
  EXPECT_TRUE(emlFiles().empty());
}

// Keeps every result in a list, so a second report for the same mail would show as an extra entry.
struct RecordingDelegate : vx::MailComposeViewControllerDelegate {
  std::vector<vx::MailComposeResult> results;
  void didFinishWithResult(vx::MailComposeViewController*, vx::MailComposeResult result,
                           const std::string&) override {
    results.push_back(result);
  }
};

TEST_F(Mail, TheComposerHandsOverWhenItAppears) {
  vxtest::MailStub stub;
  RecordingDelegate delegate;
  auto composer = std::make_shared<vx::MailComposeViewController>();
  composer->setMailComposeDelegate(&delegate);
  composer->setSubject("S");
  composer->setMessageBody("B\n", false);
  composer->addAttachmentData(jpegLike(10), "image/jpeg", "verbalux.jpg");
  EXPECT_FALSE(composer->isHandingOver());
  ui.rootController().presentModalViewController(composer, false);
  // The hand-over begins inside the present call, but its result arrives later through the main
  // loop, which has to run before the delegate hears of it.
  EXPECT_TRUE(composer->isHandingOver());
  ASSERT_TRUE(ui.runUntil([&] { return !delegate.results.empty(); }, 20));
  EXPECT_EQ(delegate.results, std::vector<vx::MailComposeResult>{vx::MailComposeResult::Sent});
  // The subject follows --utf8 and --subject, so it is at index 2.
  EXPECT_EQ(stub.arguments()[2], "S");
}

}  // namespace
