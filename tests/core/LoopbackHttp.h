#pragma once

#include <fmt/format.h>
#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/net/HttpClient.h"

namespace test {

// An HTTP server on a free loopback port, listening on its own thread from construction (routes
// added by the owner before `start`) to destruction.
class LoopbackHttp {
  public:
    httplib::Server& server() { return server_; }
    void start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackHttp() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    std::string address() const { return fmt::format("http://127.0.0.1:{}", port_); }

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// Runs the answer phase of the main loop until every request has been handled (10 s at most).
inline void awaitHttpAnswers() {
    auto& client = eng::HttpClient::shared();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (client.pendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        client.dispatchCompleted();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(client.pendingCount(), 0u);
}

}  // namespace test
