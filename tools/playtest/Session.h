#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EventLog.h"
#include "RecordingHost.h"
#include "engine/base/Clock.h"
#include "players/Player.h"

namespace playtest {

struct SessionOptions {
    std::string saveDir;  // empty: a temporary folder, removed at the end
    std::uint64_t seed = 1;
    bool window = false;
    std::string packageDir;  // empty: the package beside the program
    // Decode every picture when it loads, as the game does, instead of when a shot first draws it
    // (memory measurements).
    bool decodePictures = false;
};

// One run of the game on a virtual clock. Each command line gets one JSON answer.
class Session {
  public:
    explicit Session(SessionOptions options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Runs one command line; malformed or ill-timed commands answer {"error": ...} and change nothing.
    nlohmann::json run(const std::string& line);

    // Plays with a player of the caller's making (tests' scripted players), as `play` does. With
    // `liftFingers` false, a play stopped at `untilState` keeps the player's fingers down and runs no
    // further step: a round that goes on only while it is held (stage 48) stays live.
    nlohmann::json playWith(std::unique_ptr<Player> player, std::optional<int> untilState = {},
                            bool liftFingers = true);
    // The same, stopped in the first step whose screen `reached` accepts, on a play's screen.
    nlohmann::json playWith(std::unique_ptr<Player> player, const std::function<bool(const Screen&)>& reached,
                            bool liftFingers = true);

    // Advances the game by whole steps on the virtual clock.
    void steps(int count);
    double time() const;

  private:
    using Words = std::vector<std::string>;
    using Handler = std::function<nlohmann::json(const Words& words, const std::string& rest)>;
    void addCommands();
    void addDeviceCommands();
    nlohmann::json fingers(const Words& words);
    nlohmann::json setKey(const Words& w, const std::string& value);
    nlohmann::json getKey(const Words& words);
    nlohmann::json shot(const Words& words);
    nlohmann::json launch();
    nlohmann::json play(const Words& words);
    nlohmann::json roam(double seconds);
    // Looping effects still on while `screen` is no play's screen (paused ones included).
    static std::vector<std::string> loopingOffPlay(const std::string& screen);
    nlohmann::json open(const Words& words);
    nlohmann::json openStage(int stage, bool arcade);
    nlohmann::json openRanking(bool withFriends);
    nlohmann::json openInvite();
    nlohmann::json openCleared(const std::string& word);
    nlohmann::json begin(const Words& words);
    void perform(const std::vector<Hands::Action>& actions);
    void logAction(const Hands::Action& action) const;
    void logChange(const Screen& before, const Screen& now) const;
    nlohmann::json answerAlert(const Words& words);
    nlohmann::json takeStepStats();

    SessionOptions options_;
    std::string tempDir_;
    eng::ManualClock clock_;
    EventLog events_;
    RecordingHost host_;
    std::map<std::string, Handler> commands_;
    bool launched_ = false;
    struct TimedStep {
        double seconds;     // wall time of the step's logic
        double cpuSeconds;  // processor time of the same, which other programs do not stretch
        bool live;          // a round was under way: demonstration, count-in, between rounds or playing
    };
    std::vector<TimedStep> timedSteps_;  // since the last `stats`
    double loadWaitSeconds_ = 0;         // real time spent letting the loading thread catch up
};

}  // namespace playtest
