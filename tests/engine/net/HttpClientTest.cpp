/*
 * Runs the HTTP client against a real server on the loopback address. A request goes out through
 * send, and its callback runs later, when the test calls dispatchCompleted, which stands in for
 * the main loop. The server and its counters are static and shared by the suite, while each test
 * gets a new client with a short timeout and a small body limit. The tests cover answers,
 * failures, the lifetime of a request's target, offline mode and shutdown.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "../TestSupport.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// One loopback server for the whole suite.
class HttpClientTest : public testing::Test {
  protected:
    // The port is bound before the thread starts, so port_ is known to every test. Waiting until
    // the server runs keeps the first request from arriving too early.
    static void SetUpTestSuite() {
        server_ = new httplib::Server;
        addRoutes(*server_);
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::sleep_for(1ms);
    }
    static void TearDownTestSuite() {
        // Lets a /slow handler that is still waiting return at once; otherwise stopping and
        // joining could take up to its 5 s.
        releaseSlow_ = true;
        server_->stop();
        thread_.join();
        delete server_;
    }

    static void addRoutes(httplib::Server& server) {
        server.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            // Handlers run on the server's threads while tests read the count, hence the atomic.
            // /ok and /missing are the routes that count.
            ++hits_;
            res.set_content("hello", "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
        server.Get("/redirect",
                   [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
        // Redirects to itself, so the client has to give up by its own limit.
        server.Get("/loop",
                   [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        server.Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("ftp://127.0.0.1/file");
        });
        // Ten times the body limit, with the length announced in the header.
        server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(100000, 'b'), "text/plain");
        });
        server.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            // The same 100000 bytes without an announced length, so the excess shows only while
            // the data comes in. The offset is what has been sent so far: 100 pieces of 1000 bytes
            // go out, then the call at offset 100000 ends the body.
            res.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
                const std::string piece(1000, 'c');
                if (offset >= 100000) {
                    sink.done();
                    return true;
                }
                return sink.write(piece.data(), piece.size());
            });
        });
        server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // Far longer than the client's usual 0.5 s timeout, but bounded in case nobody sets
            // releaseSlow_.
            const auto until = Clock::now() + 5s;
            while (!releaseSlow_ && Clock::now() < until) std::this_thread::sleep_for(10ms);
            res.set_content("late", "text/plain");
        });
        server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("X-Stage") + ":" + req.body, "text/plain");
        });
    }

    void SetUp() override {
        client.setTimeout(0.5);
        client.setMaxBodyBytes(10000);
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Sends and runs the main loop's dispatch until the answer comes, at most 5 s.
    eng::HttpResponse fetch(eng::HttpRequest request) {
        // Callbacks run inside dispatchCompleted, so waiting without calling it would never fill
        // the answer.
        std::optional<eng::HttpResponse> answer;
        // Replaces any callback the caller has set.
        request.callback = [&](const eng::HttpResponse& response) { answer = response; };
        client.send(std::move(request));
        for (const auto until = Clock::now() + 5s; !answer && Clock::now() < until;) {
            std::this_thread::sleep_for(2ms);
            client.dispatchCompleted();
        }
        // An ASSERT cannot be used in a function that returns a value, so a missing answer is
        // recorded and a default response returned.
        EXPECT_TRUE(answer) << "no answer";
        return answer.value_or(eng::HttpResponse{});
    }

    eng::HttpClient client;

    static inline httplib::Server* server_ = nullptr;
    static inline std::thread thread_;
    static inline int port_ = 0;
    static inline std::atomic<int> hits_{0};
    static inline std::atomic<bool> releaseSlow_{false};
};

// One request and what its response must hold. A status of 0 means that no HTTP answer was
// received.
struct Case {
    const char* path;  // below the server, or a whole address when it has a scheme
    bool succeeded;
    long status;
    const char* body;
    const char* errorPart;
};

TEST_F(HttpClientTest, AnswersFailuresAndBounds) {
    // A failed request can still carry a status: 302 when a redirect was not followed to an end,
    // 200 when the body outgrew the limit. In both cases the body is empty, while a 404 keeps the
    // text the server sent.
    const Case cases[] = {
        {"/ok", true, 200, "hello", ""},
        {"/missing", false, 404, "nope", "404"},
        {"/redirect", true, 200, "hello", ""},
        {"/loop", false, 302, "", "redirect"},
        {"/to-ftp", false, 302, "", ""},
        {"/big", false, 200, "", "larger than 10000 bytes"},
        {"/big-chunked", false, 200, "", "larger than 10000 bytes"},
        {"/slow", false, 0, "", "timed out"},
        {"ftp://127.0.0.1/file", false, 0, "", "only http and https"},
        {"file:///game/save.db", false, 0, "", "only http and https"},
        {"httpx://127.0.0.1/", false, 0, "", "only http and https"},
    };
    for (const Case& c : cases) {
        test::EventRecorder events;
        const std::string address = c.path[0] == '/' ? url(c.path) : c.path;
        eng::HttpRequest request;
        request.url = address;
        request.tag = c.path;
        const auto started = Clock::now();
        const eng::HttpResponse response = fetch(request);
        SCOPED_TRACE(c.path);
        EXPECT_EQ(response.tag, c.path);
        EXPECT_EQ(response.succeeded, c.succeeded) << response.error;
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.text(), c.body);
        EXPECT_NE(response.error.find(c.errorPart), std::string::npos) << response.error;
        if (c.succeeded) {
            EXPECT_EQ(response.error, "");
        }
        // With a timeout of 0.5 s this shows that /slow was cut off and not waited out for 5 s.
        EXPECT_LT(Clock::now() - started, 2s);
        // Refused schemes must raise no Http event. A followed redirect still raises one, with the
        // address first asked for: /redirect is listed, /ok is not.
        const bool web = c.path[0] == '/';
        EXPECT_EQ(events.namesOf(eng::EventKind::Http),
                  web ? std::vector{address} : std::vector<std::string>{});
    }
}

TEST_F(HttpClientTest, PostSendsBodyAndHeaders) {
    eng::HttpRequest request;
    request.method = eng::HttpRequest::Method::Post;
    request.url = url("/echo");
    request.headers = {{"X-Stage", "07"}};
    // Raw UTF-8 bytes and the signs = and & must arrive as they are, without escaping.
    request.body = "score=12&name=\xe4\xb8\xad";
    const auto response = fetch(request);
    EXPECT_TRUE(response.succeeded) << response.error;
    EXPECT_EQ(response.text(), "07:score=12&name=\xe4\xb8\xad");
}

// Sets the test's flag when destroyed; the pointer must not be null and the flag must outlive the
// object.
struct Target : eng::Object {
    explicit Target(bool* dead) : dead_(dead) {}
    ~Target() override { *dead_ = true; }
    bool init() { return true; }
    bool* dead_;
};

TEST_F(HttpClientTest, CallbackRunsOnlyInDispatchOnTheCallingThreadWithItsTargetAlive) {
    bool targetDead = false;
    bool called = false;
    std::thread::id callbackThread;
    eng::HttpRequest request;
    request.url = url("/ok");
    request.target = new Target(&targetDead);
    request.target->release();  // the request holds the only reference
    request.callback = [&](const eng::HttpResponse& response) {
        called = true;
        callbackThread = std::this_thread::get_id();
        EXPECT_TRUE(response.succeeded);
        EXPECT_FALSE(targetDead);
    };
    // Read before sending, so that the loop below can tell when the server has handled this very
    // request.
    const int hitsBefore = hits_;
    client.send(std::move(request));
    for (const auto until = Clock::now() + 2s; hits_ == hitsBefore && Clock::now() < until;)
        std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(100ms);  // the answer is in by now, but nobody dispatched
    EXPECT_FALSE(called);
    EXPECT_FALSE(targetDead);
    // An answer that has come in but is not delivered still counts as pending.
    EXPECT_EQ(client.pendingCount(), 1u);
    client.dispatchCompleted();
    EXPECT_TRUE(called);
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_TRUE(targetDead);  // released once delivered
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(HttpClientTest, OfflineFailsAtNextDispatchWithoutTouchingTheNetwork) {
    client.setOffline(true);
    test::EventRecorder events;
    const int hitsBefore = hits_;
    std::optional<eng::HttpResponse> answer;
    eng::HttpRequest request;
    // The query is there to prove that the event reported below leaves it out.
    request.url = url("/ok?key=0123abcd&format=json");
    request.callback = [&](const eng::HttpResponse& response) { answer = response; };
    client.send(std::move(request));
    // Even a failure known at once waits for the dispatch, so a callback never runs inside send.
    EXPECT_FALSE(answer);
    client.dispatchCompleted();
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->succeeded);
    EXPECT_EQ(answer->error, "offline");
    // Gives a request sent by mistake the time to reach the server and raise the count.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(hits_, hitsBefore);
    // Tools see the address without its query, where a key may travel.
    EXPECT_EQ(events.namesOf(eng::EventKind::Http), std::vector{url("/ok")});
}

TEST_F(HttpClientTest, ShutdownAbortsATransferInFlightPromptly) {
    // Longer than the test allows, so a prompt end can come from the shutdown alone and not from
    // the timeout.
    client.setTimeout(10);
    bool called = false;
    eng::HttpRequest request;
    request.url = url("/slow");
    request.callback = [&](const eng::HttpResponse&) { called = true; };
    client.send(std::move(request));
    // Time for the transfer to reach the server, where /slow holds it.
    std::this_thread::sleep_for(100ms);
    const auto started = Clock::now();
    client.shutdown();
    EXPECT_LT(Clock::now() - started, 1500ms);
    // The aborted request is dropped without a callback, also in a later dispatch.
    client.dispatchCompleted();
    EXPECT_FALSE(called);
    EXPECT_EQ(client.pendingCount(), 0u);
    // And it starts again.
    eng::HttpRequest again;
    again.url = url("/ok");
    EXPECT_TRUE(fetch(again).succeeded);
}

}  // namespace
