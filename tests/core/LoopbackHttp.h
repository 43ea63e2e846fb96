#pragma once

#include <fmt/format.h>
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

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

}  // namespace test
