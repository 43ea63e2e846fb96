// What the host tells the game, as texts: social flows, contact lists and invitation results,
// alert answers under any tag, each followed by a few steps of the real game on the invite page or
// the ranking (its first byte picks which). Up to eight callbacks an input.
#include <cstdlib>

#include "FuzzSupport.h"
#include "Session.h"
#include "host/NativeCallbacks.h"
#include "social/SocialCallbacks.h"

namespace {

constexpr const char* kScreens[] = {"open invite", "open ranking", "open ranking friends", "open developer"};

// One game for the whole process, never ended: its scenes would outlive services that static
// destruction has already taken down. Still reachable, so it is no leak.
playtest::Session& session() {
    static playtest::Session* const made = [] {
        playtest::SessionOptions options;
        if (const char* package = std::getenv("JIFFY_PACKAGE_DIR")) options.packageDir = package;
        auto* session = new playtest::Session(options);
        session->run("launch");
        return session;
    }();
    return *made;
}

int number(const std::string& piece, std::size_t at, int count) {
    return piece.size() > at ? std::uint8_t(piece[at]) % count : 0;
}

void callback(const std::string& piece) {
    namespace native = jiffy::native;
    const std::string text = piece.size() > 2 ? piece.substr(2) : std::string{};
    const int small = number(piece, 1, 8) - 1;  // -1 to 6: every code a host sends, and some more
    switch (number(piece, 0, 9)) {
        case 0:
            native::fbFlow(small, text);
            break;
        case 1:
            native::qihooContactList(text);
            break;
        case 2:
            native::qihooInviteResult(text, small);
            break;
        case 3:
            doShowInviteAlert(small, text);
            break;
        case 4:
            native::alertClicked(text, small);
            break;
        case 5:
            native::qihooLoginResult(small);
            break;
        case 6:
            native::fbLoadingLayerCommand(small);
            break;
        case 7:
            native::qihooCheckAutoLogin(small > 0);
            break;
        default:
            native::qihooInviteNoInternet();
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    playtest::Session& game = session();
    game.run(kScreens[data[0] % std::size(kScreens)]);
    for (const std::string& piece :
         fuzz::pieces({reinterpret_cast<const char*>(data) + 1, size - 1}, '\0', 8)) {
        callback(piece);
        game.steps(3);
    }
    for (int i = 0; i < 10 && !game.run("answer 0").contains("error"); ++i) {
    }  // no alert stays open into the next input
    game.steps(30);
    return 0;
}
