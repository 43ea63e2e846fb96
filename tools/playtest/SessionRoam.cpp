// `roam`: the menus under random hands, with the back key and the life cycle.
#include <cmath>
#include <random>
#include <set>

#include "Look.h"
#include "Session.h"
#include "app/GameApplication.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"

namespace playtest {

namespace {

using json = nlohmann::json;

constexpr eng::Size kFrame{320, 533};
constexpr int kRoamFinger = 1 << 22;  // clear of typed fingers and of the players'
constexpr double kMaxRoamSeconds = 3600;

}  // namespace

std::vector<std::string> Session::loopingOffPlay(const std::string& screen) {
    for (const char* play : {"GameScene", "ArcadeScene"})
        if (screen == play) return {};
    return eng::AudioEngine::shared().loopingEffects();
}

// Taps buttons and random points, drags, answers alerts, presses back and leaves for the background
// for SECONDS of game time, wherever that leads (plays included). Answers the screens it saw and
// any looping effect heard on a screen that is no play.
json Session::roam(double seconds) {
    if (seconds <= 0 || seconds > kMaxRoamSeconds) return {{"error", "roam SECONDS, up to 3600"}};
    if (!launched_) return {{"error", "roam comes after launch"}};
    std::mt19937_64 random(options_.seed * 7919 + 17);
    auto uniform = [&random](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    auto pick = [&random](std::size_t count) {  // 0 to count - 1
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    auto& input = eng::Director::shared().input();
    std::set<std::string> screens, looping;
    const double end = time() + seconds;
    while (time() < end) {
        const Screen seen = captureScreen();
        screens.insert(seen.screen);
        for (const std::string& file : loopingOffPlay(seen.screen)) looping.insert(file);
        if (!GameApplication::shared().isLaunched()) break;
        const int dice = int(uniform(0, 100));
        if (seen.alert && !seen.alert->buttons.empty()) {
            host_.answer(int(pick(seen.alert->buttons.size())));
        } else if (dice < 55 && !seen.nodes.empty()) {
            const SeenNode& node = seen.nodes[pick(seen.nodes.size())];
            input.touchDown(kRoamFinger, node.center());
            steps(int(uniform(1, 8)));
            input.touchUp(kRoamFinger);
        } else if (dice < 75) {
            const eng::Vec2 from{float(uniform(0, kFrame.width)), float(uniform(0, kFrame.height))};
            const eng::Vec2 to{float(uniform(0, kFrame.width)), float(uniform(0, kFrame.height))};
            input.touchDown(kRoamFinger, from);
            for (int i = 1; i <= 6; ++i) {
                steps(1);
                input.touchMove(kRoamFinger, from + (to - from) * (float(i) / 6));
            }
            input.touchUp(kRoamFinger);
        } else if (dice < 88) {
            input.backKey();
        } else if (dice < 96) {
            input.cancelAllTouches();
            GameApplication::shared().enterBackground();
            steps(int(uniform(1, 60)));
            GameApplication::shared().enterForeground();
        } else {
            steps(int(uniform(30, 240)));  // a look around
        }
        steps(int(uniform(6, 30)));
    }
    return {{"screens", std::vector<std::string>(screens.begin(), screens.end())},
            {"looping", std::vector<std::string>(looping.begin(), looping.end())},
            {"launched", GameApplication::shared().isLaunched()},
            {"seconds", std::round(time() * 10) / 10}};
}

}  // namespace playtest
