/*
 * Logs a user in through the web browser with the OAuth 2.0 authorisation code flow and sends
 * requests with the token gained. authorize opens the listener and the browser; the answer goes
 * through onAnswer to requestToken, and onTokenReply stores the token and ends the login.
 * requestWithGraphPath reads that token and sends the parameters as a multipart form, and
 * onRequestReply passes the result to the delegate. Only one login runs at a time, while requests
 * may overlap, each held in a map under its reply. A refused token is erased, so later requests
 * need a new login.
 */
#include "Platform/Social/GraphClient.h"

#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QUrlQuery>
#include <map>

#include "Platform/Social/LoopbackRedirectListener.h"
#include "Platform/Social/Pkce.h"
#include "Platform/Social/TokenStore.h"
#include "Platform/UI/Application.h"

namespace vx {

namespace {

// Text from a server goes into an alert; keep it to a sentence.
constexpr qsizetype kMaxServerText = 200;

// Handles two shapes: an error object with a message, and an OAuth error string with an
// error_description beside it, which is preferred to the bare string. A body that is not JSON
// parses to an empty object and gives an empty result, for which the callers put in a sentence of
// their own.
std::string serverMessage(const QByteArray& body) {
  const QJsonObject root = QJsonDocument::fromJson(body).object();
  QJsonValue error = root.value("error");
  QString text = error.isObject() ? error.toObject().value("message").toString()
                                  : root.value("error_description").toString();
  if (text.isEmpty()) text = error.toString();
  return text.left(kMaxServerText).toStdString();
}

// A refused token: 401, or the graph's own "invalid access token" code 190, which it sends with
// status 400.
bool refusesToken(int status, const QByteArray& body) {
  // A 400 with any other code, say 100, is an ordinary failure and must not cost the user the
  // login.
  if (status == 401) return true;
  const QJsonValue error = QJsonDocument::fromJson(body).object().value("error");
  return status == 400 && error.isObject() && error.toObject().value("code").toInt() == 190;
}

std::string joined(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : ",") + item;
  return out;
}

QNetworkRequest requestFor(const QUrl& url, double timeoutSeconds) {
  QNetworkRequest request(url);
  // Redirects are not followed, so the code, verifier or token in a request is not passed on to
  // another address. A 3xx answer then ends up as a failure.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::ManualRedirectPolicy);
  // Qt takes milliseconds: 2.5 seconds become 2500.
  request.setTransferTimeout(static_cast<int>(timeoutSeconds * 1000));
  return request;
}

}  // namespace

struct GraphClient::Impl {
  std::string appId;
  SocialConfig config;
  TokenStore tokens;
  QNetworkAccessManager network;

  // The login under way.
  SocialSessionDelegate* loginDelegate = nullptr;
  std::unique_ptr<LoopbackRedirectListener> listener;
  Pkce pkce;
  std::string state, lastAuthorizationURL;
  QNetworkReply* tokenReply = nullptr;

  // The shared pointer keeps the request alive until its callback has run. The delegate is a plain
  // pointer, called without a null check, so it must be set and must outlive the request.
  struct Pending {
    std::shared_ptr<SocialRequest> request;
    SocialRequestDelegate* delegate;
  };
  std::map<QNetworkReply*, Pending> requests;

  void loginFailed(const std::string& reason) {
    // endLogin clears loginDelegate, hence the copy. Ending the login before the call means the
    // delegate finds isLoggingIn() false and can start another login from within didNotLogin.
    SocialSessionDelegate* delegate = loginDelegate;
    endLogin();
    if (delegate) delegate->didNotLogin(reason);
  }

  // Forgets the login without telling the delegate; callers that have to report do so themselves.
  // It does no harm when no login is under way.
  void endLogin() {
    loginDelegate = nullptr;
    state.clear();
    pkce = {};
    // Closed but not destroyed, because endLogin can run inside the callback that the listener was
    // given.
    if (listener) listener->close();
    if (tokenReply) {
      // abort() emits finished, which would run onTokenReply for a login that is being dropped, so
      // the signal is cut first.
      tokenReply->disconnect();
      tokenReply->abort();
      tokenReply->deleteLater();
      tokenReply = nullptr;
    }
  }

  void onAnswer(const QueryItems& items, bool timedOut);
  void requestToken(const std::string& code);
  void onTokenReply();
  void onRequestReply(QNetworkReply* reply);
};

// Runs once the browser has answered or the time is up. The state is checked before anything else
// in the answer is used. An empty stored state is refused on its own account: after endLogin it
// would otherwise equal the empty value of an answer that carries no state.
void GraphClient::Impl::onAnswer(const QueryItems& items, bool timedOut) {
  if (timedOut) return loginFailed("the browser gave no answer in time.");
  auto value = [&](const char* key) {
    auto it = items.find(key);
    return it == items.end() ? std::string() : it->second;
  };
  // An answer without our state may come from any page the user visited; it must not count.
  if (state.empty() || value("state") != state)
    return loginFailed("the answer did not belong to this login.");
  if (!value("error").empty()) {
    std::string why = value("error_description");
    return loginFailed(why.empty() ? "the login was refused (" + value("error") + ")." : why);
  }
  const std::string code = value("code");
  if (code.empty()) return loginFailed("the answer carried no authorisation.");
  requestToken(code);
}

void GraphClient::Impl::requestToken(const std::string& code) {
  QUrlQuery form;
  form.addQueryItem("grant_type", "authorization_code");
  form.addQueryItem("code", QString::fromStdString(code));
  // OAuth wants the same redirect address here as in the browser request, so the listener must
  // still exist at this point.
  form.addQueryItem("redirect_uri", QString::fromStdString(listener->redirectURI()));
  form.addQueryItem("client_id", QString::fromStdString(appId));
  // The verifier leaves the program only here; the browser address carried just the challenge made
  // from it, so an intercepted code is of no use by itself.
  form.addQueryItem("code_verifier", QString::fromStdString(pkce.verifier));
  QNetworkRequest request =
      requestFor(QUrl(QString::fromStdString(config.tokenURL)), config.requestTimeoutSeconds);
  request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
  tokenReply = network.post(request, form.toString(QUrl::FullyEncoded).toUtf8());
  // The connection has no context object to end it with this Impl, so endLogin has to disconnect
  // the reply before Impl goes away.
  QObject::connect(tokenReply, &QNetworkReply::finished, [this] { onTokenReply(); });
}

void GraphClient::Impl::onTokenReply() {
  QNetworkReply* reply = tokenReply;
  // Cleared first, so that the endLogin calls below do not abort the reply that is being read.
  // deleteLater leaves it readable until control returns to the event loop.
  tokenReply = nullptr;
  reply->deleteLater();
  const QByteArray body = reply->readAll();
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // Status 0 means that no HTTP answer came, so Qt's own error text is all there is. An answer
  // such as 400 also sets error(), but its body may explain more and is read below.
  if (reply->error() != QNetworkReply::NoError && status == 0)
    return loginFailed(reply->errorString().toStdString() + ".");
  const std::string token =
      QJsonDocument::fromJson(body).object().value("access_token").toString().toStdString();
  // Integer division accepts 200 to 299. A 302 gives 3 and fails, though Qt reports no error for a
  // redirect that is not followed.
  if (status / 100 != 2 || token.empty()) {
    std::string why = serverMessage(body);
    return loginFailed(why.empty() ? "the server did not grant access." : why);
  }
  tokens.write(token);
  // Same order as in loginFailed: the token is stored and the login ended before the delegate
  // hears of it, so it can send a request straight away.
  SocialSessionDelegate* delegate = loginDelegate;
  endLogin();
  if (delegate) delegate->didLogin();
}

void GraphClient::Impl::onRequestReply(QNetworkReply* reply) {
  auto it = requests.find(reply);
  if (it == requests.end()) return;
  // Taken out of the map before the delegate is called, since the delegate may start a new request
  // and so change the map. The local copy keeps the request alive during the call.
  Pending pending = std::move(it->second);
  requests.erase(it);
  reply->deleteLater();
  const QByteArray body = reply->readAll();
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (reply->error() == QNetworkReply::NoError && status / 100 == 2)
    return pending.delegate->didLoad(pending.request.get(), body.toStdString());
  SocialError error;
  error.httpStatus = status;
  if (refusesToken(status, body)) {
    // Erased before the delegate is told, so isSessionValid() is already false when it reacts.
    tokens.erase();
    error.sessionInvalid = true;
    error.message = "Facebook no longer accepts the login.";
  } else if (status != 0) {
    std::string why = serverMessage(body);
    error.message = why.empty() ? "the server answered " + std::to_string(status) + "." : why;
  } else {
    error.message = reply->errorString().toStdString() + ".";
  }
  pending.delegate->didFailWithError(pending.request.get(), error);
}

GraphClient::GraphClient(std::string appId, SocialConfig config) : d(std::make_unique<Impl>()) {
  d->appId = std::move(appId);
  d->config = std::move(config);
  d->network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

// Requests still open end without a callback. Each reply is disconnected before abort(), whose
// finished signal would otherwise run onRequestReply and erase entries from the map during this
// loop.
GraphClient::~GraphClient() {
  d->endLogin();
  for (auto& [reply, pending] : d->requests) {
    reply->disconnect();
    reply->abort();
    reply->deleteLater();
  }
}

// Tells only that a token is stored. Whether the server still takes it shows with the next
// request, which erases it if refused.
bool GraphClient::isSessionValid() { return !d->tokens.read().empty(); }

bool GraphClient::isLoggingIn() const { return d->loginDelegate != nullptr; }

const std::string& GraphClient::lastAuthorizationURL() const { return d->lastAuthorizationURL; }

void GraphClient::authorize(const std::vector<std::string>& permissions,
                            SocialSessionDelegate* delegate) {
  // A login already under way is dropped silently: its delegate gets no call. Failures further
  // down reach the new delegate before authorize returns, whereas success comes later through
  // onAnswer.
  d->endLogin();
  d->loginDelegate = delegate;
  if (d->appId.empty()) return d->loginFailed("no application id is set up for the upload.");
  if (!SocialConfig::isAcceptableURL(d->config.authorizeURL) ||
      !SocialConfig::isAcceptableURL(d->config.tokenURL))
    return d->loginFailed("the login address is not a secure (https) address.");
  d->listener = std::make_unique<LoopbackRedirectListener>();
  std::string error;
  // The listener has to be running before the address is built, because its redirectURI goes into
  // the query.
  if (!d->listener->start(
          d->config.loginTimeoutSeconds,
          [this](const QueryItems& items, bool timedOut) { d->onAnswer(items, timedOut); }, &error))
    return d->loginFailed("no local answer address could be opened (" + error + ").");
  d->pkce = Pkce::make();
  d->state = randomURLSafeToken(24);
  QUrl url(QString::fromStdString(d->config.authorizeURL));
  // Starting from the address's own query keeps parameters that the configured address already
  // has.
  QUrlQuery query(url);
  query.addQueryItem("client_id", QString::fromStdString(d->appId));
  query.addQueryItem("redirect_uri", QString::fromStdString(d->listener->redirectURI()));
  query.addQueryItem("response_type", "code");
  query.addQueryItem("scope", QString::fromStdString(joined(permissions)));
  query.addQueryItem("state", QString::fromStdString(d->state));
  query.addQueryItem("code_challenge", QString::fromStdString(d->pkce.challenge));
  query.addQueryItem("code_challenge_method", "S256");
  url.setQuery(query);
  d->lastAuthorizationURL = url.toString(QUrl::FullyEncoded).toStdString();
  if (!Application::exists() || !Application::shared().openURL(d->lastAuthorizationURL))
    return d->loginFailed("no web browser could be opened for the login.");
}

// Takes in a login answer that arrives as an opened URL and feeds it to the listener, as if the
// browser had called it. False means that the URL is not a login answer and the caller may use it
// otherwise.
bool GraphClient::handleOpenURL(const std::string& url) {
  if (!d->listener || !d->listener->matches(url)) return false;
  d->listener->deliver(LoopbackRedirectListener::queryItemsOf(url));
  return true;
}

std::shared_ptr<SocialRequest> GraphClient::requestWithGraphPath(const std::string& graphPath,
                                                                 SocialParams params,
                                                                 const std::string& method,
                                                                 SocialRequestDelegate* delegate) {
  auto request = std::make_shared<SocialRequest>(graphPath, std::move(params), method);
  std::string base = d->config.graphURL;
  while (!base.empty() && base.back() == '/') base.pop_back();
  // No slash is added, so graphPath must begin with one. A base "host//" and the path "/me" give
  // "host/me".
  const std::string address = base + graphPath;
  // The queued call holds its own copies of the delegate pointer, request and error, as the locals
  // are gone when it runs. With network as its context it is dropped if the client is destroyed
  // first.
  auto fail = [&](std::string message) {
    SocialError error{std::move(message)};
    // Exactly one callback, and never before the caller has the request in hand.
    QMetaObject::invokeMethod(
        &d->network,
        [delegate, request, error] { delegate->didFailWithError(request.get(), error); },
        Qt::QueuedConnection);
    return request;
  };
  if (!SocialConfig::isAcceptableURL(address))
    return fail("the upload address is not a secure (https) address.");
  const std::string token = d->tokens.read();
  if (token.empty()) return fail("you are not logged in.");

  auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
  for (const auto& [name, param] : request->params()) {
    QHttpPart part;
    QString disposition = "form-data; name=\"" + QString::fromStdString(name) + "\"";
    // A file name makes the parameter a file part with its own content type; without one it is a
    // plain form field and contentType is ignored.
    if (!param.fileName.empty()) {
      disposition += "; filename=\"" + QString::fromStdString(param.fileName) + "\"";
      part.setHeader(QNetworkRequest::ContentTypeHeader, QString::fromStdString(param.contentType));
    }
    part.setHeader(QNetworkRequest::ContentDispositionHeader, disposition);
    part.setBody(QByteArray(reinterpret_cast<const char*>(param.data.data()),
                            static_cast<qsizetype>(param.data.size())));
    multipart->append(part);
  }
  QNetworkRequest http =
      requestFor(QUrl(QString::fromStdString(address)), d->config.requestTimeoutSeconds);
  http.setRawHeader("Authorization", QByteArray("Bearer ") + QByteArray::fromStdString(token));
  QNetworkReply* reply =
      d->network.sendCustomRequest(http, QByteArray::fromStdString(method), multipart);
  // The body must exist until it has been sent; as a child of the reply it is deleted together
  // with it.
  multipart->setParent(reply);
  // onRequestReply ignores replies it does not find in the map, so the entry is made before
  // finished is connected.
  d->requests[reply] = {request, delegate};
  QObject::connect(reply, &QNetworkReply::finished, [this, reply] { d->onRequestReply(reply); });
  return request;
}

// The client keeps the configuration it gets here for its whole life; a later change takes a new
// client.
std::unique_ptr<SocialClient> makeGraphClient(const std::string& appId) {
  return std::make_unique<GraphClient>(appId, SocialConfig::current());
}

}  // namespace vx
