#pragma once

#include <functional>
#include <string>

#include "engine/base/Object.h"
#include "engine/net/HttpClient.h"

// What the shared answer handler needs of the social bridge, which lives in a higher layer: the
// bridge fills these at start-up (HttpManager::setSocialHooks). Unset hooks do nothing and read false.
struct SocialHooks {
    std::function<void()> checkFBAppIdChange;
    std::function<void()> releaseDownloadFriendIdAry;
    std::function<bool()> isContinueDownloadFriendsRecord;
    std::function<void(bool)> setIsContinueDownloadFriendsRecord;
    std::function<bool()> getIsAppResume;
    std::function<void(bool)> setIsAppResume;
};

// One GET or POST with a tag. Without a handler the answer goes to onHttpRequestCompleted, which
// dispatches on the tag and writes the results into the saved state; the object then lives until
// that has run. With a target and handler, the target is kept alive until its handler has run.
// Answers arrive on the main thread, in the director's input phase.
class HttpManager : public eng::Object {
  public:
    using Handler = std::function<void(const eng::HttpResponse&)>;

    bool init() { return true; }
    static HttpManager* create() { return eng::makeAutoreleased<HttpManager>(); }

    void requestWithGetMethod(const std::string& url, const std::string& tag, eng::Object* target = nullptr,
                              Handler handler = {});
    void requestWithPostMethod(const std::string& url, const std::string& body, const std::string& tag,
                               eng::Object* target = nullptr, Handler handler = {});
    // The shared handler. A null response is ignored.
    void onHttpRequestCompleted(eng::Object* sender, const eng::HttpResponse* response);

    static void setSocialHooks(SocialHooks installed);
    static const SocialHooks& socialHooks();

  private:
    void send(eng::HttpRequest request, eng::Object* target, Handler handler);
};
