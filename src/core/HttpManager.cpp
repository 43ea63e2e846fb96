/*
 * Turns a GET or POST into one engine request and sends its answer either to the caller's handler
 * or to the shared one. Both request methods end in send, which picks the route. On the shared
 * route, onHttpRequestCompleted has answerProblem judge the content and then ends in
 * handleFailedAnswer or handleAnswer. Those answer functions read the social hooks held here.
 */
#include "core/HttpManager.h"

#include "core/HttpManagerAnswers.h"
#include "core/ServerConfig.h"
#include "engine/base/Log.h"

namespace {

constexpr const char* kLogTag = "http";

// Built on first use, so hooks can be set or read even while other globals are still being
// initialised.
SocialHooks& hooks() {
    static SocialHooks installed;
    return installed;
}

}  // namespace

void HttpManager::setSocialHooks(SocialHooks installed) {
    hooks() = std::move(installed);
}

const SocialHooks& HttpManager::socialHooks() {
    return hooks();
}

void HttpManager::requestWithGetMethod(const std::string& url, const std::string& tag, eng::Object* target,
                                       Handler handler) {
    eng::HttpRequest request;
    request.method = eng::HttpRequest::Method::Get;
    request.url = url;
    request.tag = tag;
    send(std::move(request), target, std::move(handler));
}

void HttpManager::requestWithPostMethod(const std::string& url, const std::string& body,
                                        const std::string& tag, eng::Object* target, Handler handler) {
    eng::HttpRequest request;
    request.method = eng::HttpRequest::Method::Post;
    request.url = url;
    request.body = body;
    request.tag = tag;
    send(std::move(request), target, std::move(handler));
}

void HttpManager::send(eng::HttpRequest request, eng::Object* target, Handler handler) {
    // Both are needed for the caller's route: a handler given without a target is dropped, and the
    // answer goes to the shared handler.
    if (target && handler) {
        request.target = target;
        request.callback = std::move(handler);
    } else {
        // The client holds this object until the answer has been handled.
        request.target = this;
        request.callback = [this](const eng::HttpResponse& response) {
            onHttpRequestCompleted(this, &response);
        };
    }
    eng::HttpClient::shared().send(std::move(request));
}

void HttpManager::onHttpRequestCompleted(eng::Object*, const eng::HttpResponse* response) {
    if (!response) return;
    eng::log(eng::LogLevel::Info, kLogTag, "response code: {}", response->status);
    const std::string& tag = response->tag;
    // A failed transfer brings its own error text. A successful one can still count as failed
    // here, as when tag 999 brings something other than a settings document.
    std::string problem = response->succeeded ? jiffy::answerProblem(tag, *response) : response->error;
    if (!response->succeeded || !problem.empty()) {
        eng::log(eng::LogLevel::Info, kLogTag, "response failed");
        if (!tag.empty()) {
            eng::log(eng::LogLevel::Info, kLogTag, "{} fail tag", tag);
            jiffy::handleFailedAnswer(tag);
        }
        // The text may quote the request's URL, and detectCountry puts the geolocation key into
        // its query.
        eng::log(eng::LogLevel::Info, kLogTag, "error buffer: {}", jiffy::ServerConfig::maskSecrets(problem));
        return;
    }
    if (tag.empty()) return;
    eng::log(eng::LogLevel::Info, kLogTag, "{} completed", tag);
    // An empty body ends here even on success, so tag 901 resets the upload count only when the
    // answer carries some text.
    if (response->body.empty()) return;
    jiffy::handleAnswer(tag, response->text());
}
