// The upload's bookkeeping against a scripted client: when the login is asked for, which bytes
// are posted, the request and background task pairs, and what the user is told.
#include <gtest/gtest.h>

#include "Platform/Foundation/ScratchHome.h"
#include "Platform/UI/BackgroundTasks.h"
#include "ShareController/FakeSocialClient.h"
#include "ShareController/SocialUpload.h"

namespace {

using vxtest::FakeSocialClient;

// Pictures are one-letter strings in these tests, so posted and waiting bytes can be compared as
// text.
vx::Bytes bytes(const std::string& text) { return vx::Bytes(text.begin(), text.end()); }
std::string text(const vx::Bytes& b) { return std::string(b.begin(), b.end()); }

enum class Op { Upload, UploadNothing, Login, Load, Fail, Refuse, EndUnknown };
// One scripted action. The default empty data suits the operations that need none; where an index
// is read from it, it parses as 0.
struct Step {
  Op op;
  const char* data = "";  // Upload: the picture; Load, Fail, Refuse: the request's index
};

// The first three fields set up and drive a case; the fields after them are the state expected
// once the last step has run, not after each step.
struct Case {
  const char* name;
  bool sessionValid;
  std::vector<Step> steps;
  // What follows.
  std::vector<const char*> posted;  // the bytes of every request, in order
  int authorizations;
  // The picture held back until a login succeeds. It is empty again once the bytes have been
  // posted or dropped.
  const char* waiting;  // fbUploadImageData
  // Pairs and tasks agree in every row of the table: a request still under way keeps one pair and
  // one running task, and a finished one keeps neither.
  std::size_t pairs;    // entries of bgTasks
  std::size_t tasks;    // background tasks running
  std::size_t messages;
};

// clang-format off
const Case kCases[] = {
  {"valid session posts at once",        true,  {{Op::Upload, "A"}},                                   {"A"},      0, "",  1, 1, 0},
  {"no session only logs in",            false, {{Op::Upload, "A"}},                                   {},         1, "A", 0, 0, 0},
  {"the login posts the waiting bytes",  false, {{Op::Upload, "A"}, {Op::Login}},                      {"A"},      1, "",  1, 1, 0},
  {"a second picture replaces the first",false, {{Op::Upload, "A"}, {Op::Upload, "B"}, {Op::Login}},   {"B"},      2, "",  1, 1, 0},
  {"no bytes drop the waiting ones",     false, {{Op::Upload, "A"}, {Op::UploadNothing}},              {},         1, "",  0, 0, 0},
  {"no bytes with a session do nothing", true,  {{Op::UploadNothing}},                                 {},         0, "",  0, 0, 0},
  {"a loaded request ends its task",     true,  {{Op::Upload, "A"}, {Op::Load, "0"}},                  {"A"},      0, "",  0, 0, 1},
  {"a failed request ends its task",     true,  {{Op::Upload, "A"}, {Op::Fail, "0"}},                  {"A"},      0, "",  0, 0, 1},
  {"two uploads keep two pairs",         true,  {{Op::Upload, "A"}, {Op::Upload, "B"}, {Op::Load, "0"}},{"A", "B"}, 0, "",  1, 1, 1},
  {"an unknown request is ignored",      true,  {{Op::Upload, "A"}, {Op::EndUnknown}},                 {"A"},      0, "",  1, 1, 0},
  {"a refused login logs in again",      true,  {{Op::Upload, "A"}, {Op::Refuse, "0"}},                {"A"},      1, "A", 0, 0, 0},
  {"and posts the same picture again",   true,  {{Op::Upload, "A"}, {Op::Refuse, "0"}, {Op::Login}},   {"A", "A"}, 1, "",  1, 1, 0},
  {"a second refusal is told",           true,  {{Op::Upload, "A"}, {Op::Refuse, "0"}, {Op::Login}, {Op::Refuse, "1"}}, {"A", "A"}, 1, "", 0, 0, 1},
};
// clang-format on

TEST(SocialUploadTest, Bookkeeping) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    vx::SocialUpload upload;
    // Stays null until the upload calls the factory, which a case may never cause. The upload owns
    // the client; this plain pointer only lets the steps play the service's part, so Login, Load,
    // Fail and Refuse need an Upload step before them.
    FakeSocialClient* client = nullptr;
    upload.setClientFactory([&](const std::string&) {
      auto made = std::make_unique<FakeSocialClient>(c.sessionValid);
      client = made.get();
      return made;
    });
    std::vector<std::string> told;
    upload.setMessagePresenter([&](const std::string& m) { told.push_back(m); });
    // Counting from this baseline keeps a case's figure independent of tasks that were already
    // running.
    const std::size_t tasksBefore = vx::BackgroundTasks::runningCount();
    for (const Step& s : c.steps) {
      // Parsed for every step but used only by Load, Fail and Refuse; for a picture such as "A" it
      // yields 0 and is ignored.
      const std::size_t i = std::strtoul(s.data, nullptr, 10);
      switch (s.op) {
        case Op::Upload:
          upload.uploadImageToFacebook(bytes(s.data));
          break;
        case Op::UploadNothing:
          upload.uploadImageToFacebook({});
          break;
        case Op::Login:
          client->login();
          break;
        case Op::Load:
          client->load(i);
          break;
        case Op::Fail:
          // An error with only a message ends the request and is told to the user; it does not
          // start a login.
          client->fail(i, {"the network is down."});
          break;
        case Op::Refuse:
          // This error carries 401 and a set flag, and the upload answers it with one new login.
          // Traced through the last table row: "A" is posted as request 0, its refusal puts "A"
          // back as waiting and asks for a login, the login posts it as request 1, and the refusal
          // of that one is told instead of starting another login.
          client->fail(i, {"expired", 401, true});
          break;
        case Op::EndUnknown: {
          // A request the upload never posted. Ending its task must find no pair and leave the
          // pair of the real request alone.
          vx::SocialRequest stranger("/me/photos", {}, "POST");
          upload.endBackgroundTaskForRequest(&stranger);
          break;
        }
      }
    }
    std::vector<std::string> posted;
    if (client)
      for (const auto& r : client->requests) {
        EXPECT_EQ(r.graphPath, "/me/photos");
        EXPECT_EQ(r.method, "POST");
        posted.push_back(text(r.params.at("source").data));
      }
    EXPECT_EQ(posted, std::vector<std::string>(c.posted.begin(), c.posted.end()));
    // A client that was never made counts as no login asked for.
    EXPECT_EQ(client ? client->authorizations : 0, c.authorizations);
    if (client && client->authorizations)
      EXPECT_EQ(client->permissions, std::vector<std::string>{"publish_stream"});
    EXPECT_EQ(text(upload.fbUploadImageData()), c.waiting);
    EXPECT_EQ(upload.bgTasks().size(), c.pairs);
    EXPECT_EQ(vx::BackgroundTasks::runningCount() - tasksBefore, c.tasks);
    // Together with the two counts above, this shows that each remaining pair belongs to a task
    // that still runs, so no pair outlives its task.
    for (const auto& pair : upload.bgTasks())
      EXPECT_TRUE(vx::BackgroundTasks::isRunning(pair.task));
    EXPECT_EQ(told.size(), c.messages);
  }
  // Several cases finish with a request still open, the very first one among them. Their uploads
  // were destroyed at the end of each loop pass, so a count of zero here means that destroying an
  // upload also ends the tasks it still holds.
  EXPECT_EQ(vx::BackgroundTasks::runningCount(), 0u) << "every upload's task ends with it";
}

// Requests are numbered in the order they were posted, so "A" is request 0 and "B" is request 1.
// Failure texts are a fixed opening followed by the error's own words, which therefore bring their
// own full stop.
TEST(SocialUploadTest, OutcomesAreToldInWords) {
  vx::SocialUpload upload;
  FakeSocialClient* client = nullptr;
  upload.setClientFactory([&](const std::string&) {
    auto made = std::make_unique<FakeSocialClient>(true);
    client = made.get();
    return made;
  });
  std::vector<std::string> told;
  upload.setMessagePresenter([&](const std::string& m) { told.push_back(m); });
  upload.uploadImageToFacebook(bytes("A"));
  upload.uploadImageToFacebook(bytes("B"));
  client->load(0);
  client->fail(1, {"the server answered 500."});
  upload.didNotLogin("the browser gave no answer in time.");
  ASSERT_EQ(told.size(), 3u);
  EXPECT_EQ(told[0], vx::SocialUpload::kUploadedMessage);
  EXPECT_EQ(told[1], "The picture could not be uploaded to Facebook: the server answered 500.");
  EXPECT_EQ(told[2], "You could not be logged in to Facebook: the browser gave no answer in time.");
}

TEST(SocialUploadTest, ReopeningWithAnAddressGoesToTheClient) {
  vx::SocialUpload upload;
  EXPECT_FALSE(upload.handleOpenURL("verbalux-login:answer")) << "no client yet";
  upload.setClientFactory(
      [](const std::string&) { return std::make_unique<FakeSocialClient>(false); });
  upload.setMessagePresenter([](const std::string&) {});
  // The first upload is what creates the client. With no valid session it only asks for a login,
  // the state in which an answer address is expected.
  upload.uploadImageToFacebook(bytes("A"));
  EXPECT_TRUE(upload.handleOpenURL("verbalux-login:answer"));
  // The result is the client's verdict on the address, so one that is not a login answer is
  // reported as not handled.
  EXPECT_FALSE(upload.handleOpenURL("https://elsewhere.example/"));
}

// Creating an upload makes it the current instance, even while an older one is alive.
TEST(SocialUploadTest, TheLatestObjectIsTheInstance) {
  vx::SocialUpload first;
  EXPECT_EQ(&vx::SocialUpload::instance(), &first);
  {
    vx::SocialUpload second;
    EXPECT_EQ(&vx::SocialUpload::instance(), &second);
  }
  // When the current instance is destroyed, the role does not go back to the older object: `first`
  // still exists here, yet a different object is returned.
  vx::SocialUpload& fallback = vx::SocialUpload::instance();
  EXPECT_NE(&fallback, &first) << "a destroyed delegate leaves the process default";
}

}  // namespace
