#pragma once

#include <string_view>

// Asks the host whether the network is there. A host without a connectivity checker answers false.
class ConnectCheckManager {
  public:
    ConnectCheckManager() = default;
    virtual ~ConnectCheckManager() = default;

    // Starts the host's checker; once, at launch.
    static void initConnectCheckManager();
    // Whether the internet is reachable; asked before downloads and the social flows.
    static bool isInternetWorking();
    // Whether the server behind `url` is reachable.
    static bool isServerWorking(std::string_view url);
};
