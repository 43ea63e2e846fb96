#pragma once

#include <string>

#include "engine/base/Object.h"

namespace eng {
struct HttpResponse;
}

// One profile-picture download (with the id it fetches; the HTTP client holds it until its answer),
// or the observer that ends a login once the player's own picture is in (without an id; held until
// the next "814").
class FBInternetObj : public eng::Object {
  public:
    FBInternetObj() = default;
    bool init() { return true; }

    // Sends the request for `userId`'s picture (tag "817"); the answer posts "814" when the id is
    // still the current download. An id that cannot name a file fails at once, with no request.
    static void download(const std::string& userId);
    // Registers a login observer for the next "814".
    static void observeLogin();
    // The run is over: login observers still waiting stop observing and go.
    static void forgetWaitingLogins();

    void setTempIdStr(const std::string& id) { tempIdStr_ = id; }
    const std::string& tempIdStr() const { return tempIdStr_; }

    // The picture's answer: stale answers end silently; otherwise the file is saved and "814" posted.
    void onHttpRequestCompleted(eng::Object* sender, const eng::HttpResponse* response);
    // The login observer: success closes the overlay, records the login (DataManager::recordLoginFB)
    // and posts "811" FB_LOGIN_FLOW_SUCCESS; failure logs out instead and posts FB_LOGIN_FLOW_FAIL.
    void callbackListener(eng::Object* result);

  private:
    std::string tempIdStr_;
};
