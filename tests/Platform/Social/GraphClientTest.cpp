// The social network client against a local mock server: the login in the "browser" (the
// test answers the loopback address itself), the token exchange with its PKCE proof, the
// photo's multipart POST, and every way a login or an upload can go wrong.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/ScratchHome.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/WorkQueue.h"
#include "Platform/Social/GraphClient.h"
#include "Platform/Social/LoopbackRedirectListener.h"
#include "Platform/Social/MockSocialServer.h"
#include "Platform/Social/Pkce.h"
#include "Platform/Social/SocialConfig.h"
#include "Platform/Social/TokenStore.h"
#include "Platform/UI/BackgroundTasks.h"
#include "Platform/UI/UITestSupport.h"
#include "ShareController/SocialUpload.h"

namespace {

namespace fs = std::filesystem;
using vxtest::HttpRequest;
using vxtest::HttpResponse;

// No desktop keyring for the tests: the token must then live in memory only.
const bool kNoKeyring = [] {
  // This runs while the program's static objects are set up, before main() and so before any test
  // could connect to the session bus.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
  return true;
}();

// Decodes percent escapes fully, so an address passed as a parameter can be used as it is. A
// missing key gives an empty string.
std::string queryValue(const std::string& url, const char* key) {
  return QUrlQuery(QUrl(QString::fromStdString(url)))
      .queryItemValue(key, QUrl::FullyDecoded)
      .toStdString();
}

// What the loopback address answered the browser.
std::vector<std::string> browserPages;

// Sends the browser's request to the loopback address, as the browser does after the login.
void browserGet(const std::string& url) {
  QUrl u(QString::fromStdString(url));
  // The socket has no parent and outlives this function. It deletes itself once the connection has
  // closed, and it needs a running event loop to get that far.
  auto* socket = new QTcpSocket;
  QObject::connect(socket, &QTcpSocket::connected, socket, [socket, u] {
    // Path and query go out still encoded. Decoded characters such as a space would break the
    // request line.
    socket->write("GET " + u.path(QUrl::FullyEncoded).toUtf8() + "?" +
                  u.query(QUrl::FullyEncoded).toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  });
  // Shared by both handlers below, because the answer arrives in pieces after this function has
  // returned.
  auto page = std::make_shared<std::string>();
  QObject::connect(socket, &QTcpSocket::readyRead, socket,
                   [socket, page] { *page += socket->readAll().toStdString(); });
  QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, page] {
    *page += socket->readAll().toStdString();
    // A page is stored once, when the connection closes, so tests can take the number of entries
    // as the number of answers.
    browserPages.push_back(*page);
    socket->deleteLater();
  });
  socket->connectToHost(u.host(), static_cast<quint16>(u.port()));
}

bool anyFileHolds(const std::string& root, const std::string& secret) {
  std::error_code ec;
  // Opening the root with an error code makes a missing folder count as holding nothing.
  for (const auto& e : fs::recursive_directory_iterator(root, ec)) {
    if (!e.is_regular_file()) continue;
    // Binary mode and a search over the whole content find the text in any kind of file, even
    // across line breaks or zero bytes.
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    if (all.str().find(secret) != std::string::npos) return true;
  }
  return false;
}

// What the browser does with the login page: answers with a code and the state it was given,
// or with something else.
enum class Browser { Consents, WrongState, NoState, Refuses, Silent, Fails };

// Plays both the browser and the network for one upload. The client opens a login address, which
// reaches openLoginPage() instead of a real browser; that answers the client's loopback address
// through browserGet(); the client then trades the code at token() and posts the picture to
// photo(). All of this runs on the main loop, so a test starts an upload and then calls
// waitForOutcome().
struct SocialFlow : ::testing::Test {
  vx::test::UIHarness ui;
  vxtest::MockSocialServer server;
  vx::SocialUpload upload;
  // Messages shown to the user, in order. Waiting and checking both go by its length, so a test
  // that repeats an upload in a loop clears it first.
  std::vector<std::string> told;
  std::vector<std::string> loginPages;
  Browser browser = Browser::Consents;
  int tokensIssued = 0;
  // The one token photo() accepts. Each new login replaces it, which makes earlier tokens invalid.
  std::string lastToken;
  std::map<std::string, std::string> challenges;  // code -> challenge it was issued against
  // 401 and 190 refuse a single post and then go back to 200; any other value stays. 190 is an
  // error code sent in the body of a 400 answer, not an HTTP status.
  int graphStatus = 200;

  void SetUp() override {
    vx::UserDefaults& d = vx::UserDefaults::standard();
    d.setObject(vx::SocialConfig::kAppIdKey, "test-app");
    d.setObject(vx::SocialConfig::kAuthorizeURLKey, server.base() + "/authorize");
    d.setObject(vx::SocialConfig::kTokenURLKey, server.base() + "/token");
    d.setObject(vx::SocialConfig::kGraphURLKey, server.base());
    d.setObject(vx::SocialConfig::kLoginTimeoutKey, 5.0);
    d.setObject(vx::SocialConfig::kRequestTimeoutKey, 5.0);
    // Takes the place of the desktop's browser, so no window opens and the test decides how the
    // login ends.
    ui.app().setURLOpener([this](const std::string& url) { return openLoginPage(url); });
    upload.setMessagePresenter([this](const std::string& m) { told.push_back(m); });
    server.route("/token", [this](const HttpRequest& r) { return token(r); });
    server.route("/me/photos", [this](const HttpRequest& r) { return photo(r); });
  }
  void TearDown() override {
    vx::UserDefaults& d = vx::UserDefaults::standard();
    // The defaults are shared by the whole process, so settings left here would send later tests
    // to a server that is gone.
    for (const char* key :
         {vx::SocialConfig::kAppIdKey, vx::SocialConfig::kAuthorizeURLKey,
          vx::SocialConfig::kTokenURLKey, vx::SocialConfig::kGraphURLKey,
          vx::SocialConfig::kLoginTimeoutKey, vx::SocialConfig::kRequestTimeoutKey})
      d.removeObjectForKey(key);
    // Writes the defaults out before the search below, so a token kept among them would be found
    // on disk.
    EXPECT_TRUE(d.synchronize());
    // Without a login there is no token to look for, and an empty text would match the first file
    // read.
    if (!lastToken.empty())
      EXPECT_FALSE(anyFileHolds(vxtest::scratchHome(), lastToken))
          << "the token was written to a file";
  }

  bool openLoginPage(const std::string& url) {
    loginPages.push_back(url);
    const std::string redirect = queryValue(url, "redirect_uri");
    const std::string state = queryValue(url, "state");
    // The number follows the login pages recorded, so it starts at code-1 again after a test
    // clears them. The new challenge then replaces the old one under that code.
    const std::string code = "code-" + std::to_string(loginPages.size());
    challenges[code] = queryValue(url, "code_challenge");
    std::string answer;
    switch (browser) {
      case Browser::Consents:
        answer = redirect + "?code=" + code + "&state=" + state;
        break;
      case Browser::WrongState:
        answer = redirect + "?code=" + code + "&state=forged";
        break;
      case Browser::NoState:
        answer = redirect + "?code=" + code;
        break;
      case Browser::Refuses:
        answer = redirect + "?error=access_denied&state=" + state;
        break;
      case Browser::Silent:
        // The browser counts as opened but nothing comes back, so the login can end only by its
        // time limit.
        return true;
      case Browser::Fails:
        // Tells the client that no browser could be opened.
        return false;
    }
    // Queued rather than sent here, so the answer comes after the opener has returned to the
    // client, as it would from a separate program. The address is copied because this function
    // will have ended by then.
    vx::dispatchAsyncMain([answer] { browserGet(answer); });
    return true;
  }

  // Accepts a code only with the verifier whose hash was sent as the challenge when that code's
  // login page was opened. A mismatch in any field gives the same 400 answer.
  HttpResponse token(const HttpRequest& r) {
    QUrlQuery form(QString::fromStdString(r.body));
    auto field = [&](const char* k) {
      return form.queryItemValue(k, QUrl::FullyDecoded).toStdString();
    };
    const std::string code = field("code");
    // The code is looked up with count() before the index operator is used, since indexing an
    // unknown code would add an empty entry for it.
    if (field("grant_type") != "authorization_code" || field("client_id") != "test-app" ||
        !challenges.count(code) ||
        vx::Pkce::challengeFor(field("code_verifier")) != challenges[code])
      return {400, R"({"error":"invalid_grant"})"};
    // The counter makes each login's token different, and the random part keeps the search through
    // the files from matching some other text.
    lastToken = "secret-token-" + std::to_string(++tokensIssued) + "-" + vx::randomURLSafeToken(8);
    return {200, "{\"access_token\":\"" + lastToken + "\",\"token_type\":\"bearer\"}"};
  }

  HttpResponse photo(const HttpRequest& r) {
    // Comes before the simulated refusals, so a wrong token fails in every mode. An expired login
    // is played with a token that passes here and is refused below.
    if (r.header("authorization") != "Bearer " + lastToken)
      return {401, R"({"error":{"message":"bad token"}})"};
    if (graphStatus == 401) {
      graphStatus = 200;  // the next login's token is accepted
      return {401, R"({"error":{"message":"Session has expired"}})"};
    }
    if (graphStatus == 190) {
      graphStatus = 200;
      return {400, R"({"error":{"message":"Error validating access token","code":190}})"};
    }
    return {graphStatus, R"({"id":"1234"})"};
  }

  vx::Bytes picture() {
    vx::Bytes b(5000);
    // The bytes depend on the index alone, so each call gives the same picture and a test can
    // compare what arrived with a fresh one. As 7 is odd, every byte value occurs.
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 7 + 3);
    b[0] = 0xFF, b[1] = 0xD8;
    return b;
  }

  bool waitForOutcome(std::size_t messages = 1) {
    // Waits for the message and for the end of the background work, since either may come first.
    // The count is the total in told, not the number of new messages: after a second upload it has
    // to be 2.
    return ui.runUntil(
        [&] { return told.size() >= messages && vx::BackgroundTasks::runningCount() == 0; }, 15);
  }
};

TEST_F(SocialFlow, TheLoginAndTheUploadDeliverThePictureByteForByte) {
  upload.uploadImageToFacebook(picture());
  ASSERT_TRUE(waitForOutcome());
  ASSERT_EQ(loginPages.size(), 1u);
  const std::string page = loginPages[0];
  EXPECT_EQ(queryValue(page, "client_id"), "test-app");
  EXPECT_EQ(queryValue(page, "response_type"), "code");
  EXPECT_EQ(queryValue(page, "scope"), "publish_stream");
  EXPECT_EQ(queryValue(page, "code_challenge_method"), "S256");
  // Asks for a minimum length because the value is new for each login and cannot be compared with
  // a fixed one.
  EXPECT_GE(queryValue(page, "state").size(), 20u);
  const QUrl redirect(QString::fromStdString(queryValue(page, "redirect_uri")));
  EXPECT_EQ(redirect.host(), "127.0.0.1");
  // The address must name a real port, because the browser's answer is sent there.
  EXPECT_GT(redirect.port(), 0);

  ASSERT_EQ(server.count("/me/photos"), 1u);
  // The picture's post is the last request of the flow, after the token exchange.
  const HttpRequest& post = server.requests().back();
  EXPECT_EQ(post.method, "POST");
  vxtest::FormPart source = vxtest::formPart(post, "source");
  ASSERT_TRUE(source.found);
  const vx::Bytes sent = picture();
  // Compared as strings of equal length, so zero bytes and line breaks inside the picture count
  // too.
  EXPECT_EQ(source.data, std::string(sent.begin(), sent.end()));
  EXPECT_NE(source.headers.find("filename=\"verbalux.jpg\""), std::string::npos) << source.headers;
  EXPECT_NE(source.headers.find("image/jpeg"), std::string::npos) << source.headers;
  EXPECT_EQ(post.target.find("token"), std::string::npos) << "the token stays out of the address";
  EXPECT_EQ(told, std::vector<std::string>{vx::SocialUpload::kUploadedMessage});
  ASSERT_FALSE(browserPages.empty());
  // A search from the end limited to position 0 succeeds only when the text starts with these
  // words.
  EXPECT_EQ(browserPages.back().rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
  EXPECT_NE(browserPages.back().find("You can close this window"), std::string::npos);

  // The listener took its one answer and is gone.
  QTcpSocket probe;
  // Tries the port the login used. A connection now would mean that the listener outlived its
  // answer.
  probe.connectToHost("127.0.0.1", static_cast<quint16>(redirect.port()));
  EXPECT_FALSE(probe.waitForConnected(1000));
}

TEST_F(SocialFlow, ASecondUploadWithTheStoredLoginSkipsTheLogin) {
  // A graph address written with a final slash means the same server.
  vx::UserDefaults::standard().setObject(vx::SocialConfig::kGraphURLKey, server.base() + "/");
  upload.uploadImageToFacebook(picture());
  ASSERT_TRUE(waitForOutcome(1));
  upload.uploadImageToFacebook(picture());
  ASSERT_TRUE(waitForOutcome(2));
  EXPECT_EQ(loginPages.size(), 1u);
  // One exchange for two posts shows that the second upload used the token kept from the first.
  EXPECT_EQ(server.count("/token"), 1u);
  EXPECT_EQ(server.count("/me/photos"), 2u);
  EXPECT_EQ(told[1], vx::SocialUpload::kUploadedMessage);
}

TEST_F(SocialFlow, AnExpiredLoginLeadsToANewLoginAndThePictureIsPostedAgain) {
  for (int refusal : {401, 190}) {
    SCOPED_TRACE(refusal);
    // A new object has no login yet, so each row begins with one. Both uploads of a row must go
    // through the same object, or the second would have no stored login to expire.
    vx::SocialUpload fresh;
    fresh.setMessagePresenter([this](const std::string& m) { told.push_back(m); });
    told.clear();
    loginPages.clear();
    // The server's count keeps growing over the rows, so each row measures from where it starts.
    const std::size_t posts = server.count("/me/photos");
    fresh.uploadImageToFacebook(picture());
    ASSERT_TRUE(waitForOutcome(1));
    // Set after the first upload has ended, so the refusal meets the second one.
    graphStatus = refusal;
    fresh.uploadImageToFacebook(picture());
    ASSERT_TRUE(waitForOutcome(2));
    EXPECT_EQ(loginPages.size(), 2u);
    // One post for the first upload, one that is refused, and one repeated after the new login.
    EXPECT_EQ(server.count("/me/photos"), posts + 3);
    EXPECT_EQ(told[1], vx::SocialUpload::kUploadedMessage);
    vxtest::FormPart source = vxtest::formPart(server.requests().back(), "source");
    // The repeated post must carry the whole picture again, not an empty or partly read body.
    EXPECT_EQ(source.data.size(), picture().size());
  }
}

TEST_F(SocialFlow, AFailedLoginEndsCleanlyWithAMessageAndNoRequest) {
  struct Case {
    Browser browser;
    const char* words;  // in the message
  };
  // clang-format off
  const Case cases[] = {
      {Browser::WrongState, "did not belong to this login"},
      {Browser::NoState,    "did not belong to this login"},
      {Browser::Refuses,    "refused"},
      {Browser::Silent,     "no answer in time"},
      {Browser::Fails,      "no web browser"},
  };
  // clang-format on
  vx::UserDefaults::standard().setObject(vx::SocialConfig::kLoginTimeoutKey, 0.5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    vx::SocialUpload fresh;
    fresh.setMessagePresenter([this](const std::string& m) { told.push_back(m); });
    told.clear();
    loginPages.clear();
    browserPages.clear();
    browser = c.browser;
    fresh.uploadImageToFacebook(picture());
    ASSERT_TRUE(waitForOutcome());
    // The condition is never true, so this simply runs the main loop for the given time.
    ui.runUntil([] { return false; }, 0.3);  // a late request would arrive now
    // Counted again after the extra wait, so a second message for the same failure would be
    // noticed.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(c.words), std::string::npos) << told[0];
    // Zero over all rows so far: none of these logins may get as far as the token exchange.
    EXPECT_EQ(server.count("/token"), 0u);
    EXPECT_EQ(server.count("/me/photos"), 0u);
    // In the other two cases openLoginPage() sends no answer, so there is no page to receive.
    if (c.browser != Browser::Silent && c.browser != Browser::Fails) {
      ASSERT_EQ(browserPages.size(), 1u);
      EXPECT_NE(browserPages[0].find("200 OK"), std::string::npos) << "the browser gets its page";
    }
    // openLoginPage() records the address before it decides how to answer, so the row without a
    // browser is checked here as well.
    if (!loginPages.empty()) {
      QTcpSocket probe;
      probe.connectToHost(
          "127.0.0.1",
          static_cast<quint16>(
              QUrl(QString::fromStdString(queryValue(loginPages[0], "redirect_uri"))).port()));
      EXPECT_FALSE(probe.waitForConnected(1000)) << "the listener is closed";
    }
  }
}

TEST_F(SocialFlow, TheServerGoingAwayMidRequestGivesAMessageAndNoHang) {
  // The login still works; the connection is lost when the picture is posted.
  server.dropOn("/me/photos");
  upload.uploadImageToFacebook(picture());
  ASSERT_TRUE(waitForOutcome());
  ASSERT_EQ(told.size(), 1u);
  // The start of the message is fixed. What follows is the reason from the network layer, which
  // the test leaves open.
  EXPECT_EQ(told[0].rfind("The picture could not be uploaded to Facebook: ", 0), 0u) << told[0];
  // The finished upload must also leave the list of background tasks, not just show its message.
  EXPECT_TRUE(upload.bgTasks().empty());
}

TEST_F(SocialFlow, AServerErrorIsToldWithTheServersReason) {
  // Not one of the values that reset themselves, so a repeated post would fail as well.
  graphStatus = 500;
  upload.uploadImageToFacebook(picture());
  ASSERT_TRUE(waitForOutcome());
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("could not be uploaded"), std::string::npos) << told[0];
}

TEST_F(SocialFlow, OnlyHttpsOrTheLoopbackAddressCarriesALogin) {
  // clang-format off
  const std::pair<const char*, bool> urls[] = {
      {"https://graph.example.com",       true},
      {"http://127.0.0.1:8080/x",          true},
      {"http://graph.example.com",        false},
      {"http://localhost:8080",           false},
      {"http://127.0.0.2:8080",           false},
      {"https://user:pw@graph.example.com", false},
      {"ftp://graph.example.com",         false},
      {"graph.example.com",               false},
  };
  // clang-format on
  for (const auto& [url, ok] : urls) EXPECT_EQ(vx::SocialConfig::isAcceptableURL(url), ok) << url;

  // Only the token address is changed. That no login page opens shows that it is checked before
  // the browser is started, not when the code is traded.
  vx::UserDefaults::standard().setObject(vx::SocialConfig::kTokenURLKey,
                                         "http://example.com/token");
  upload.uploadImageToFacebook(picture());
  ASSERT_TRUE(waitForOutcome());
  EXPECT_TRUE(loginPages.empty()) << "no login starts towards a plain http address";
  EXPECT_NE(told[0].find("secure"), std::string::npos) << told[0];
}

// A self-signed certificate for 127.0.0.1, made by openssl for this test.
bool makeCertificate(const vxtest::ScratchDir& dir) {
  QProcess openssl;
  // The certificate names the address itself, so the host matches and the missing trust is what
  // remains to refuse it. -nodes leaves the key without a passphrase, so it can be loaded below
  // without one.
  openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                            "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                            QString::fromStdString(dir.file("key.pem")), "-out",
                            QString::fromStdString(dir.file("cert.pem"))});
  // False when openssl is not installed, takes too long or reports an error. The caller then skips
  // the test rather than failing it.
  return openssl.waitForFinished(30000) && openssl.exitCode() == 0;
}

TEST_F(SocialFlow, AnUntrustedCertificateStopsTheUploadBeforeAnythingIsSent) {
  vxtest::ScratchDir dir;
  if (!makeCertificate(dir)) GTEST_SKIP() << "openssl could not make a certificate";
  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  tls.setLocalCertificate(
      QSslCertificate::fromPath(QString::fromStdString(dir.file("cert.pem"))).value(0));
  // The key is read from an open device, so the file has to be opened before the key is built from
  // it.
  QFile keyFile(QString::fromStdString(dir.file("key.pem")));
  ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly));
  tls.setPrivateKey(QSslKey(&keyFile, QSsl::Rsa));
  QSslServer https;
  https.setSslConfiguration(tls);
  // Port 0 lets the system pick a free one, which serverPort() then reports.
  ASSERT_TRUE(https.listen(QHostAddress(QHostAddress::LocalHost), 0));
  // started counts handshakes that began and handshakes those that finished: QSslServer announces
  // a pending connection only once encryption is in place.
  int handshakes = 0, started = 0;
  QObject::connect(&https, &QSslServer::startedEncryptionHandshake,
                   [&](QSslSocket*) { ++started; });
  QObject::connect(&https, &QSslServer::pendingConnectionAvailable, [&] { ++handshakes; });
  // The login still runs against the mock server, so the client already holds a token when it
  // turns to this one.
  vx::UserDefaults::standard().setObject(vx::SocialConfig::kGraphURLKey,
                                         "https://127.0.0.1:" + std::to_string(https.serverPort()));
  upload.uploadImageToFacebook(picture());
  ASSERT_TRUE(waitForOutcome());
  // Without this check the test would also pass if the client had not tried to connect at all.
  EXPECT_GT(started, 0) << "the client did reach the server";
  EXPECT_EQ(handshakes, 0) << "no encrypted connection, so no token and no picture went out";
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].rfind("The picture could not be uploaded to Facebook: ", 0), 0u) << told[0];
}

TEST(PkceTest, ChallengeIsTheBase64UrlSha256OfTheVerifier) {
  // The example of the PKCE standard.
  EXPECT_EQ(vx::Pkce::challengeFor("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
  vx::Pkce a = vx::Pkce::make(), b = vx::Pkce::make();
  // 43 characters are what 32 bytes give in Base64url without padding, and the shortest verifier
  // that PKCE allows.
  EXPECT_EQ(a.verifier.size(), 43u);
  EXPECT_NE(a.verifier, b.verifier);
  // These characters need no escaping in a form or an address, so the verifier arrives exactly as
  // it was hashed.
  EXPECT_EQ(a.verifier.find_first_not_of(
                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
            std::string::npos);
}

TEST(TokenStoreTest, WithoutAKeyringTheTokenStaysInMemoryOnly) {
  vx::test::UIHarness ui;
  {
    vx::TokenStore store;
    EXPECT_EQ(store.read(), "");
    store.write("memory-only-secret");
    EXPECT_EQ(store.read(), "memory-only-secret");
    EXPECT_FALSE(store.usesKeyring());
    store.erase();
    EXPECT_EQ(store.read(), "");
    // Written again after the erase, so the store ends while it still holds a token. The checks
    // below then show that nothing of it is left behind.
    store.write("memory-only-secret");
  }
  // Brings the defaults on disk up to date before the files are searched.
  EXPECT_TRUE(vx::UserDefaults::standard().synchronize());
  EXPECT_FALSE(anyFileHolds(vxtest::scratchHome(), "memory-only-secret"));
  vx::TokenStore later;
  EXPECT_EQ(later.read(), "") << "nothing survives the process's memory";
}

}  // namespace
