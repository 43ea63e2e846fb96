#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/Object.h"

namespace eng {

struct HttpResponse {
    std::string tag;
    bool succeeded = false;          // a 2xx answer, body complete
    long status = 0;                 // the last answer's HTTP status; 0 when none came
    std::vector<std::uint8_t> body;  // also kept for non-2xx answers; empty when the transfer failed
    std::string error;               // empty when succeeded
    std::string text() const { return {body.begin(), body.end()}; }
};

struct HttpRequest {
    enum class Method { Get, Post };
    Method method = Method::Get;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string tag;
    std::function<void(const HttpResponse&)> callback;
    // Retained until the callback has run (or the client shuts down), so the callback may use it.
    Ref<Object> target;
};

// HTTP requests on one worker thread, answers on the main thread.
//
// Rules users rely on:
// - Callbacks run only inside dispatchCompleted(), on the thread that calls it (the main loop, once
//   per step), in the order the requests completed. Nothing about a request touches engine objects
//   off the main thread.
// - Only http:// and https:// addresses are fetched; anything else fails at the next dispatch
//   without a request. Certificates are checked. Redirects are followed, at most 5, and only to
//   http or https.
// - A request fails if it takes longer than the time bound (default 20 s, the whole exchange) or its
//   body exceeds the size bound (default 8 MiB). Bounds apply to requests sent after setting them.
// - Every http(s) request is reported as EventKind::Http with its address when it is sent.
// - Offline (setOffline(true)), every request fails at the next dispatch and the network is never
//   touched; it is still reported, as the game did send it.
// - shutdown() (also run by the destructor) stops the worker, aborting a transfer in flight, and drops
//   undelivered callbacks. A later send() starts the worker again. Fronts call it before main returns,
//   so that targets are released while the engine is still whole.
// The address as tools see it: without the query or fragment, where keys may travel.
std::string addressWithoutQuery(const std::string& url);

class HttpClient {
  public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    static HttpClient& shared();

    void send(HttpRequest request);
    void dispatchCompleted();
    // Requests sent whose callbacks have not run yet.
    std::size_t pendingCount() const { return waiting_.size(); }

    void setOffline(bool offline) { offline_ = offline; }
    bool isOffline() const { return offline_; }
    void setTimeout(double seconds) { timeoutSeconds_ = seconds; }
    void setMaxBodyBytes(std::size_t bytes) { maxBodyBytes_ = bytes; }

    void shutdown();

  private:
    struct Job {
        std::uint64_t id = 0;
        HttpRequest::Method method = HttpRequest::Method::Get;
        std::string url;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        double timeoutSeconds = 0;
        std::size_t maxBodyBytes = 0;
    };
    struct Waiting {
        std::string tag;
        std::function<void(const HttpResponse&)> callback;
        Ref<Object> target;
    };

    void failSoon(std::uint64_t id, std::string error);
    void complete(std::uint64_t id, HttpResponse response);
    void startWorker();
    void run();
    HttpResponse perform(const Job& job) const;

    // Main thread only.
    std::map<std::uint64_t, Waiting> waiting_;
    std::uint64_t nextId_ = 1;
    bool offline_ = false;
    double timeoutSeconds_ = 20.0;
    std::size_t maxBodyBytes_ = 8u << 20;

    // Shared with the worker, under mutex_.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<std::pair<std::uint64_t, HttpResponse>> completed_;
    bool stopping_ = false;
    std::atomic<bool> abort_{false};
    std::thread worker_;
};

}  // namespace eng
