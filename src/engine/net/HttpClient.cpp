/*
 * Fetches web requests one at a time on a worker thread and hands the answers back on the thread
 * that calls dispatchCompleted(). send() keeps the callback and target in waiting_ under an id and
 * queues a Job with the rest; the worker takes jobs_ in order and puts answers in completed_. The
 * mutex guards the two queues and the stopping flag, while send() and dispatchCompleted() use
 * waiting_ without it, so both belong on the same thread. After shutdown() the next send() that
 * passes its checks starts a new worker.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/base/Events.h"
#include "engine/base/Log.h"

namespace eng {

namespace {

constexpr long kMaxRedirects = 5;

// Compares the scheme without regard to case. The address must be longer than the prefix, which
// refuses a bare scheme and keeps std::equal from reading past the end.
bool hasWebScheme(const std::string& url) {
    auto startsWith = [&](std::string_view prefix) {
        return url.size() > prefix.size() &&
               std::equal(prefix.begin(), prefix.end(), url.begin(), [](char p, char c) {
                   return p == char(std::tolower(static_cast<unsigned char>(c)));
               });
    };
    return startsWith("http://") || startsWith("https://");
}

// What collectBody() needs for one transfer. overLimit lets perform() tell a body that grew too
// large from other write errors.
struct BodySink {
    std::vector<std::uint8_t>* body = nullptr;
    std::size_t limit = 0;
    bool overLimit = false;
};

std::size_t collectBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    const std::size_t bytes = size * count;
    // A chunk is taken whole or not at all: with a limit of 100 and 90 bytes held, 10 more fit,
    // while 20 end the transfer.
    if (sink->body->size() + bytes > sink->limit) {
        sink->overLimit = true;
        return 0;  // makes curl stop with a write error
    }
    sink->body->insert(sink->body->end(), data, data + bytes);
    return bytes;
}

// Any result but 0 makes curl give up the transfer, which is how shutdown() gets out of a slow
// one.
int checkAbort(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

void initCurlOnce() {
    // The static runs curl's global start once, before the client can start a worker; later calls
    // only reuse the result.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised) log(LogLevel::Error, "http", "the HTTP library failed to start");
}

// The rules every transfer follows: web schemes only, bounded redirects, time and size, checked
// certificates, and an abort switch polled while it runs.
void setTransferOptions(CURL* handle, const std::string& url, double timeoutSeconds, std::size_t maxBodyBytes,
                        BodySink* sink, char* detail, const std::atomic<bool>* abort) {
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects);
    // Covers the whole transfer, redirects included; 2.5 s becomes 2500 ms.
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, long(timeoutSeconds * 1000.0));
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);  // signals would reach the whole game
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    // Stops early when the server announces its size. A body of unannounced length is held to the
    // same limit by collectBody().
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maxBodyBytes));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, sink);
    // Without this curl never calls checkAbort().
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, checkAbort);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, abort);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, detail);
}

}  // namespace

HttpClient::HttpClient() {
    initCurlOnce();
}

HttpClient::~HttpClient() {
    shutdown();
}

// What tools are told of a request: the address without its query, which may carry a key.
std::string addressWithoutQuery(const std::string& url) {
    // Cuts at the first question mark or hash sign; with neither, npos keeps the whole address.
    return url.substr(0, url.find_first_of("?#"));
}

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

void HttpClient::send(HttpRequest request) {
    const std::uint64_t id = nextId_++;
    // Registered before anything can complete, so that every answer, early failures included,
    // finds its callback.
    waiting_[id] = Waiting{request.tag, std::move(request.callback), std::move(request.target)};
    if (!hasWebScheme(request.url)) return failSoon(id, "only http and https addresses are fetched");
    reportEvent(EventKind::Http, addressWithoutQuery(request.url));
    if (offline_) return failSoon(id, "offline");
    startWorker();
    std::lock_guard lock(mutex_);
    // The job carries the present time and size limits as its own copies, so later changes do not
    // reach requests already queued.
    jobs_.push_back(Job{id, request.method, std::move(request.url), std::move(request.headers),
                        std::move(request.body), timeoutSeconds_, maxBodyBytes_});
    wake_.notify_one();
}

// Queues the failure like any other answer, so the callback never runs inside send() and the
// caller sees one order of events.
void HttpClient::failSoon(std::uint64_t id, std::string error) {
    HttpResponse response;
    response.error = std::move(error);
    complete(id, std::move(response));
}

void HttpClient::complete(std::uint64_t id, HttpResponse response) {
    std::lock_guard lock(mutex_);
    completed_.emplace_back(id, std::move(response));
}

void HttpClient::dispatchCompleted() {
    std::vector<std::pair<std::uint64_t, HttpResponse>> ready;
    {
        std::lock_guard lock(mutex_);
        // The answers are swapped out and the lock released before any callback runs: a callback
        // may call send(), which takes the same mutex. What it adds waits for the next call.
        ready.swap(completed_);
    }
    for (auto& [id, response] : ready) {
        auto it = waiting_.find(id);
        // A callback that calls shutdown() empties waiting_; the answers left in this batch are
        // then skipped.
        if (it == waiting_.end()) continue;
        Waiting waiting = std::move(it->second);  // keeps the target alive through the callback
        // Erased before the callback, which may itself change waiting_.
        waiting_.erase(it);
        response.tag = waiting.tag;
        if (waiting.callback) waiting.callback(response);
    }
}

void HttpClient::startWorker() {
    // A thread not yet joined is still in use. Otherwise both flags are reset first, or the new
    // worker would leave at once.
    if (worker_.joinable()) return;
    stopping_ = false;
    abort_ = false;
    worker_ = std::thread([this] { run(); });
}

void HttpClient::shutdown() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the worker cannot miss it between testing the condition and going
        // to sleep.
        stopping_ = true;
        jobs_.clear();
    }
    abort_ = true;
    wake_.notify_all();
    // Joined without the lock, which the worker needs in order to see stopping_. Only after this
    // is nothing added to completed_, so the final clearing holds. Callbacks of dropped requests
    // are not called.
    if (worker_.joinable()) worker_.join();
    std::lock_guard lock(mutex_);
    completed_.clear();
    waiting_.clear();
}

void HttpClient::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs without the lock, so send() and dispatchCompleted() do not wait for a transfer.
        HttpResponse response = perform(job);
        // An answer that arrives during shutdown is dropped.
        if (abort_) return;
        complete(job.id, std::move(response));
    }
}

HttpResponse HttpClient::perform(const Job& job) const {
    HttpResponse response;
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        response.error = "cannot start a transfer";
        return response;
    }
    CURL* handle = curl.get();
    BodySink sink{&response.body, job.maxBodyBytes};
    char detail[CURL_ERROR_SIZE] = {};
    setTransferOptions(handle, job.url, job.timeoutSeconds, job.maxBodyBytes, &sink, detail, &abort_);
    if (job.method == HttpRequest::Method::Post) {
        // The size must be set before the copy: otherwise curl measures the body as a C string and
        // cuts it at the first zero byte.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(job.body.size()));
        curl_easy_setopt(handle, CURLOPT_COPYPOSTFIELDS, job.body.c_str());
    }
    curl_slist* list = nullptr;
    for (const auto& [name, value] : job.headers) {
        std::string line = name;
        line += ": ";
        line += value;
        list = curl_slist_append(list, line.c_str());
    }
    // curl does not copy the list, so it has to live until the transfer is done; this owner frees
    // it on return.
    std::unique_ptr<curl_slist, CurlDeleter> headers(list);
    if (list) curl_easy_setopt(handle, CURLOPT_HTTPHEADER, list);

    const CURLcode code = curl_easy_perform(handle);
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.status);
    // A finished transfer can still fail by status: 404 gives succeeded = false and an error text,
    // but keeps the body the server sent. Both ways of passing the size limit, announced or
    // counted, share one message. Other failures use curl's detailed text, or its general one when
    // the buffer stayed empty.
    if (code == CURLE_OK) {
        response.succeeded = response.status >= 200 && response.status < 300;
        if (!response.succeeded) response.error = fmt::format("HTTP status {}", response.status);
    } else if (sink.overLimit || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = fmt::format("body larger than {} bytes", job.maxBodyBytes);
    } else {
        response.error = detail[0] ? std::string(detail) : std::string(curl_easy_strerror(code));
    }
    if (code != CURLE_OK) response.body.clear();  // a cut-off body is no body
    return response;
}

}  // namespace eng
