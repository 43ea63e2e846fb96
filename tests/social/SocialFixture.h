/*
 * Sets up tests of the social screens so that host calls and photo downloads are answered locally.
 * SocialTest installs a fake host, whose answers a test fills in, and puts the address of a
 * loopback PhotoServer in the environment, where the code under test can find it. A test usually
 * gives the server its bodies first, then drives a screen, lets awaitAnswers handle the requests,
 * and checks request counts, files or posted texts. The server is shared by the tests of a suite,
 * while the host and the writable folder are new for each test.
 */
#pragma once

#include <fmt/format.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../core/LoopbackHttp.h"
#include "../host/HostTestSupport.h"
#include "../play/ScreenFixture.h"
#include "engine/base/Boxed.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Image.h"
#include "social/FBManager.h"

namespace socialtest {

using namespace std::chrono_literals;

// A PNG of w x h pixels in one colour, as a photo server sends it.
inline std::string pngBytes(int w, int h, const std::filesystem::path& scratch) {
    // The encoder writes to a file, so the picture goes through photo.png in the scratch folder
    // and is read back as bytes. That folder must exist, and a second call overwrites the file.
    eng::Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            p[0] = 200, p[1] = 40, p[2] = 90, p[3] = 255;
        }
    const std::string path = (scratch / "photo.png").string();
    image.savePng(path);
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Photos and avatars on loopback: each path answers what the test set (404 when nothing), and
// every request is counted.
class PhotoServer {
  public:
    PhotoServer() {
        // The pattern matches every path, so this one handler sees all GET requests. It runs on
        // the server's side while the test's thread calls serve and asked, hence the lock around
        // both maps.
        http_.server().Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            // Counted before the lookup, so a request that ends in 404 counts too; the
            // missing-photo test relies on this.
            ++asked_[req.path];
            const auto found = bodies_.find(req.path);
            if (found == bodies_.end()) {
                res.status = 404;
                return;
            }
            res.set_content(found->second, "image/png");
        });
        http_.start();
    }
    std::string address() const { return http_.address(); }
    // A second body for the same path replaces the first, and it stays for later tests of the
    // suite.
    void serve(const std::string& path, std::string body) {
        std::lock_guard lock(mutex_);
        bodies_[path] = std::move(body);
    }
    // Counts run on through the suite, so a test that shares a path with others compares against a
    // count taken beforehand. A path never requested gives 0.
    int asked(const std::string& path) {
        std::lock_guard lock(mutex_);
        return asked_[path];
    }

  private:
    test::LoopbackHttp http_;
    std::mutex mutex_;
    std::map<std::string, std::string> bodies_;
    std::map<std::string, int> asked_;
};

// Records the texts posted under a notification's name.
struct Posts {
    // The observers capture this object and the name pointers, so a Posts must stay where it was
    // built, and the names should be string literals.
    explicit Posts(std::initializer_list<const char*> names) {
        for (const char* name : names)
            eng::NotificationCenter::shared().addObserver(owner.get(), name, [this, name](eng::Object* o) {
                const auto* text = dynamic_cast<eng::String*>(o);
                // With "811" observed, a posted text FB_LOGIN_FLOW_CANCEL is kept as "811
                // FB_LOGIN_FLOW_CANCEL"; an object that is no string, or null, gives "811 ?".
                seen.push_back(std::string(name) + " " + (text ? text->text() : std::string("?")));
            });
    }
    ~Posts() { eng::NotificationCenter::shared().removeAllObservers(owner.get()); }
    eng::Ref<eng::Object> owner = eng::makeAutoreleased<eng::String>("posts");
    std::vector<std::string> seen;
};

// A running scene with the social pictures, a host whose methods each test chooses (with the
// internet on and nobody logged in), settings holding an application id, and a photo server.
class SocialTest : public screentest::ScreenTest {
  protected:
    static void SetUpTestSuite() { server_ = new PhotoServer; }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        ScreenTest::SetUp();
        // Saved before the switch to this test's folder, because TearDown puts it back.
        previousWritable_ = eng::FileUtils::shared().getWritablePath();
        ASSERT_TRUE(eng::FileUtils::shared().setWritablePath(writable.path()));
        package.write("settings.txt", R"({"FB_APP_ID":"app-7","STAGE_01_MAX":"58","STAGE_01_MIN":"10"})");
        for (const auto& [name, w, h] : std::initializer_list<std::tuple<const char*, int, int>>{
                 {"loading_bg.jpg", 320, 533},     {"loading_bt.png", 124, 50},
                 {"FBrank_bg.jpg", 320, 533},      {"ranking_button01.png", 56, 50},
                 {"ranking_button02.png", 36, 46}, {"select_stage01.png", 150, 156},
                 {"select_image24.png", 96, 96},   {"select_digital.png", 34, 24},
                 {"select_lock03.png", 40, 48},    {"ranking_champion.png", 56, 48},
                 {"FBrank_button04.png", 124, 48}, {"FBrank_button05.png", 150, 50},
                 {"FBrank_button06.png", 76, 46},  {"FBrank_button07.png", 124, 48},
                 {"FBrank_ranked01.png", 300, 56}, {"FBrank_ranked03.png", 300, 56},
                 {"FBrank_ranked04.png", 300, 56}, {"FBrank_ranked05.png", 300, 56},
                 {"FBrank_head01.png", 54, 54},    {"FBrank_head02.png", 50, 50},
                 {"FBrank_me.png", 36, 24},        {"ranking_stage.png", 96, 26},
                 {"ranking_ranked.png", 96, 26},   {"home_btn03-zh.png", 96, 44},
                 {"select_button02.png", 52, 44}})
            picture(name, w, h);
        jiffy::HostBridge::install(&host);
        host.answers["isInternetWorking"] = true;
        host.answers["isLogin"] = false;
        setenv("JIFFY_PHOTO_SERVER", server_->address().c_str(), 1);
    }
    void TearDown() override {
        unsetenv("JIFFY_PHOTO_SERVER");
        // Requests still under way are finished while the fake host and the test's writable folder
        // are in place.
        awaitAnswers();
        FBManager::closeLoadingLayer();
        FBManager::clearCurrentPhotoId();
        // The bridge must let go of the host before the fixture, which owns it, is destroyed.
        jiffy::HostBridge::install(nullptr);
        ScreenTest::TearDown();
        eng::FileUtils::shared().setWritablePath(previousWritable_);
    }
    // The host's methods of a logged-in flow.
    void hostCanLogIn() {
        // Only makes these methods answer, with an empty value; isLogin stays false until the test
        // changes it.
        for (const char* m : {"loginAndCheckFBAppId", "logout", "inviteFriends", "inviteMaxNumFriends",
                              "dialogFeed", "publishScore", "detectLike", "openFanPage", "initFB"})
            host.answers[m] = jiffy::HostValue{};
    }
    const hosttest::FakeHost::Call* lastCall(const std::string& method) const {
        // The newest call of that method.
        const auto it = std::find_if(host.calls.rbegin(), host.calls.rend(),
                                     [&method](const auto& call) { return call.method == method; });
        // Null when the method was never called. Otherwise it points into host.calls, so it is
        // good only while that entry stays there.
        return it == host.calls.rend() ? nullptr : &*it;
    }
    // Runs the answer phase of the main loop until every request has been handled.
    void awaitAnswers() { test::awaitHttpAnswers(); }
    // For u1 this is the writable path followed by u1FBPicture.png. No separator is added, so the
    // path has to end with one.
    std::string photoPath(const std::string& id) const {
        return eng::FileUtils::shared().getWritablePath() + id + "FBPicture.png";
    }

    hosttest::FakeHost host;
    test::TempDir writable;  // photos and avatars of this test only
    std::string previousWritable_;
    static PhotoServer* server_;
};

// Inline, so that several test files can include this header without defining the pointer twice.
inline PhotoServer* SocialTest::server_ = nullptr;

}  // namespace socialtest
