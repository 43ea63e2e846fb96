// What the desktop host asks of the operating system: its link opener and its network.
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "desktop/DesktopHost.h"

namespace jiffy::desktop {

namespace {

bool startsWithScheme(std::string_view url, std::string_view scheme) {
    if (url.size() < scheme.size()) return false;
    return std::equal(scheme.begin(), scheme.end(), url.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// Openers that have finished are reaped at the next link, so none stays a zombie for long.
std::vector<pid_t>& runningOpeners() {
    static std::vector<pid_t> pids;
    return pids;
}

void reapFinishedOpeners() {
    // With WNOHANG, waitpid gives 0 while the child still runs. A finished child gives its pid and
    // a failed call -1, and both drop the entry.
    std::erase_if(runningOpeners(), [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

// The host part of "scheme://host[:port]/...".
std::string hostOf(std::string_view url) {
    const auto start = url.find("://");
    if (start == std::string_view::npos) return {};
    url.remove_prefix(start + 3);
    const auto end = url.find_first_of(":/?#");
    return std::string(url.substr(0, end));
}

}  // namespace

bool isOpenableLink(std::string_view url) {
    const bool web = startsWithScheme(url, "http://") || startsWithScheme(url, "https://");
    // Control characters, line breaks among them, rule a link out, and so does an empty host after
    // the scheme.
    const bool plain = std::none_of(url.begin(), url.end(),
                                    [](char c) { return std::iscntrl(static_cast<unsigned char>(c)); });
    return web && plain && !hostOf(url).empty();
}

bool openWithSystem(const std::string& url) {
    reapFinishedOpeners();
    // Copies, because argv needs writable char pointers. The link travels as a single argument
    // with no shell between, so its characters are not interpreted on the way. True means that the
    // opener started, not that a page opened.
    std::string program = "xdg-open", link = url;
    std::vector<char*> argv{program.data(), link.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    runningOpeners().push_back(pid);
    return true;
}

// True when some interface other than loopback is up, running and has an IPv4 or IPv6 address. It
// does not show that a server can be reached.
bool hasNetwork() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (const ifaddrs* a = list; a && !found; a = a->ifa_next) {
        const bool up =
            (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK);
        // getifaddrs may list an interface without an address, so the pointer is tested before its
        // family is read.
        const bool ip =
            a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6);
        found = up && ip;
    }
    freeifaddrs(list);
    return found;
}

// Blocks until the resolver answers and makes no connection. The hints leave the address family
// open, so either kind of address counts.
bool serverResolves(std::string_view url) {
    const std::string host = hostOf(url);
    if (host.empty()) return false;
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const bool ok = getaddrinfo(host.c_str(), nullptr, &hints, &found) == 0;
    if (found) freeaddrinfo(found);
    return ok;
}

}  // namespace jiffy::desktop
