/*
 * Runs the game from text commands on a virtual clock: run() looks up a line's first word in a
 * table of handlers and returns the handler's JSON answer. The clock advances in steps(), so a
 * command whose effect should show at once runs a step before it answers. playWith() builds on
 * this with a loop that captures the screen, lets a player act on it and runs one step. The
 * constructor installs the session's own clock, event sink, host and alert probe for the whole
 * process and the destructor removes them, so two sessions must not overlap.
 */
#include "Session.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <deque>
#include <filesystem>
#include <set>
#include <sstream>

#include <time.h>  // NOLINT(modernize-deprecated-headers): clock_gettime is POSIX, declared here

#include "Look.h"
#include "app/GameApplication.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/platform/Runtime.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/store/KeyValueStore.h"
#include "play/StageTypes.h"

namespace playtest {

namespace {

using json = nlohmann::json;

// shot() hands these numbers to the director after drawing, so they must equal the frame size set
// in the constructor; otherwise taking a picture would change the frame for the rest of the
// session.
constexpr int kShotWidth = 640, kShotHeight = 1066;

json error(const std::string& why) {
    return {{"error", why}};
}

std::vector<std::string> splitWords(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The text after the first `count` words, as typed.
std::string restAfter(const std::string& line, std::size_t count) {
    // Each turn skips blanks and then one word. With count 3, "set name text a  b" gives "a  b"
    // with both inner spaces, which joining the split words would lose. A line with too few words
    // gives an empty string.
    std::size_t pos = 0;
    for (std::size_t i = 0; i < count; ++i) {
        pos = line.find_first_not_of(" \t", pos);
        if (pos == std::string::npos) return {};
        pos = line.find_first_of(" \t", pos);
        if (pos == std::string::npos) return {};
    }
    pos = line.find_first_not_of(" \t", pos);
    return pos == std::string::npos ? std::string{} : line.substr(pos);
}

template <class T>
std::optional<T> parseNumber(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    // from_chars takes no leading blank or plus sign and stops at the first character that does
    // not fit. Comparing ptr with end therefore rejects "12x", where it stops after the 2. Empty
    // text and numbers out of range for T come back as an error code.
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    // from_chars also reads "inf" and "nan". A nan would slip through range checks such as the one
    // in `wait`, since both of its comparisons are false for nan.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::string packageDir() {
    // The package lies beside the playtest program in the build tree.
    std::error_code ec;
    // The link names the running program on Linux. If it can't be read, the path is empty and the
    // result is the relative folder "package".
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (self.parent_path() / "package").string();
}

}  // namespace

// The virtual clock starts on a day of its own for each seed: the game seeds its generator with the
// time at launch, so the seed picks the game's draws as well as the players'.
constexpr double kClockStart = 1.7e9;
// Seed 3 starts the clock 259200 seconds after kClockStart. The remainder taken in the constructor
// makes seeds 5 and 100005 start at the same time, though the random generator and the players
// still get the full seed.
constexpr double kSecondsPerSeed = 86400;

// clock_ is computed from options_, not from the moved parameter, so options_ has to be declared
// before clock_ in the class: members are initialised in the order of their declaration.
Session::Session(SessionOptions options)
    : options_(std::move(options)), clock_(kClockStart + kSecondsPerSeed * double(options_.seed % 100000)) {
    std::string saveDir = options_.saveDir;
    if (saveDir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "playtest-XXXXXX").string();
        // mkdtemp writes the final name into the pattern itself, hence the changeable buffer.
        // tempDir_ is set only for a folder made here, because the destructor deletes whatever it
        // names; a folder given by the caller must not be put there.
        if (const char* made = mkdtemp(pattern.data())) tempDir_ = made;
        saveDir = tempDir_;
    }
    eng::Clock::install(&clock_);
    // sessionTime() counts from this moment, so the clock must be installed and the start set
    // before anything reads the session's time.
    setSessionStart(clock_.now());
    eng::EventSink::install(&events_);
    jiffy::HostBridge::install(&host_);
    // The probe holds `this` and reads host_, so it has to be cleared before the session is gone.
    setAlertProbe([this] { return host_.openAlert(); });
    eng::Random::shared().seed(options_.seed);
    // A save folder of its own is removed at the end: its writes need not wait for the disk.
    const auto start = eng::startRuntime({options_.packageDir.empty() ? packageDir() : options_.packageDir,
                                          saveDir, /*silent=*/true, /*offline=*/true,
                                          /*throwawaySave=*/!tempDir_.empty()});
    if (!start.ok) eng::logLine(eng::LogLevel::Error, "playtest", start.problem);
    if (!start.notice.empty()) eng::logLine(eng::LogLevel::Warning, "playtest", start.notice);
    eng::Director::shared().setFramePixels(640, 1066);
    // The device lies level, whatever tilt an earlier session of this process left held.
    eng::Director::shared().input().setAcceleration(0, 0, -1);
    // Most runs take no picture: sizes are all the game reads, until a shot draws.
    eng::TextureCache::shared().setDecodeOnDemand(!options_.decodePictures);
    addCommands();
}

// The runtime stops and the game ends while the clock, sink and host are still installed, so calls
// made on the way down still reach them. Only then are the pointers to this session's members
// withdrawn, and the save folder goes last, when the runtime no longer uses it.
Session::~Session() {
    eng::stopRuntime();
    GameApplication::shared().end();
    setAlertProbe(nullptr);
    jiffy::HostBridge::install(nullptr);
    eng::EventSink::install(nullptr);
    eng::Clock::install(nullptr);
    if (!tempDir_.empty()) {
        // The overload with an error code does not throw; an exception leaving a destructor would
        // end the program.
        std::error_code ec;
        std::filesystem::remove_all(tempDir_, ec);
    }
}

double Session::time() const {
    return sessionTime();
}

namespace {

// Demonstration, count-in, between rounds, playing: the states in which a hitch is felt.
bool isLiveRound(int state) {
    // A range test, so it depends on these states having consecutive numbers in the enum.
    return state >= GAME_STATUS_DEMO && state <= GAME_STATUS_PLAYING;
}

// The processor time of this thread: a step's own work, whatever else the machine runs.
double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

}  // namespace

void Session::steps(int count) {
    eng::NullRenderer none;
    for (int i = 0; i < count; ++i) {
        // The clock moves even when the director is paused or not animating. The game then takes
        // no step and no timing is recorded, but session time still passes, which is how a `wait`
        // in the background works.
        clock_.advance(eng::Director::kStep);
        if (eng::Director::shared().isAnimating() && !eng::Director::shared().isPaused()) {
            // The virtual clock outruns real time: let the loading thread keep up, as it does with
            // a real clock, so that what it decodes arrives in the same step on every run.
            const auto waitStarted = std::chrono::steady_clock::now();
            eng::TextureCache::shared().waitForLoads();
            // Time spent waiting for the loader is summed separately and stays out of the step's
            // own timing; `stats` reports it as load_wait_ms.
            loadWaitSeconds_ +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - waitStarted).count();
            // The state is read before and after the step, so a step that enters or leaves a live
            // round counts as live too. The work of the change itself is thus included.
            const bool liveBefore = isLiveRound(stageOnScreen().state);
            const double cpuStarted = threadCpuSeconds();
            eng::Director::shared().step(none);
            timedSteps_.push_back({eng::Director::shared().lastStepSeconds(), threadCpuSeconds() - cpuStarted,
                                   liveBefore || isLiveRound(stageOnScreen().state)});
        }
    }
}

json Session::run(const std::string& line) {
    const Words words = splitWords(line);
    if (words.empty()) return error("empty command");
    auto it = commands_.find(words[0]);
    if (it == commands_.end()) return error("unknown command: " + words[0]);
    // The handler also gets the raw line, because `set` needs its value as typed and the split
    // words have lost the spacing.
    return it->second(words, line);
}

void Session::addCommands() {
    commands_["set"] = [this](const Words& w, const std::string& line) {
        return setKey(w, restAfter(line, 3));
    };
    commands_["get"] = [this](const Words& w, const std::string&) { return getKey(w); };
    commands_["launch"] = [this](const Words& w, const std::string&) {
        return w.size() == 1 ? launch() : error("launch takes no arguments");
    };
    commands_["wait"] = [this](const Words& w, const std::string&) {
        const auto seconds = w.size() == 2 ? parseNumber<double>(w[1]) : std::nullopt;
        if (!seconds || *seconds < 0 || *seconds > 3600) return error("wait SECONDS, from 0 to 3600");
        // Sixty steps make a second: 0.5 gives 30 steps, 0.02 gives 1.2 and so one step, and 0.008
        // gives 0.48 and so none. The limit of 3600 seconds gives 216000 steps, well within an
        // int.
        steps(int(std::lround(*seconds * 60)));
        return json::object();
    };
    addDeviceCommands();
    commands_["look"] = [](const Words& w, const std::string&) {
        if (w.size() != 1) return error("look takes no arguments");
        return screenToJson(captureScreen());
    };
    commands_["answer"] = [this](const Words& w, const std::string&) { return answerAlert(w); };
    commands_["events"] = [this](const Words& w, const std::string&) {
        if (w.size() != 1) return error("events takes no arguments");
        return json{{"events", events_.take()}};
    };
    commands_["shot"] = [this](const Words& w, const std::string&) { return shot(w); };
    commands_["play"] = [this](const Words& w, const std::string&) { return play(w); };
    commands_["roam"] = [this](const Words& w, const std::string&) {
        const auto seconds = w.size() == 2 ? parseNumber<double>(w[1]) : std::nullopt;
        return seconds ? roam(*seconds) : error("roam SECONDS");
    };
    // The timing of the steps since the last `stats` (see takeStepStats).
    commands_["stats"] = [this](const Words& w, const std::string&) {
        if (w.size() != 1) return error("stats takes no arguments");
        return takeStepStats();
    };
    commands_["open"] = [this](const Words& w, const std::string&) { return open(w); };
    commands_["begin"] = [this](const Words& w, const std::string&) { return begin(w); };
}

// What the player's device does: fingers, tilt, the back key, the app leaving and coming back.
void Session::addDeviceCommands() {
    // The five verbs share one handler, which tells them apart by the first word.
    for (const char* finger : {"down", "move", "up", "cancel", "tap"})
        commands_[finger] = [this](const Words& w, const std::string&) { return fingers(w); };
    commands_["tilt"] = [](const Words& w, const std::string&) {
        if (w.size() != 4) return error("tilt X Y Z");
        const auto x = parseNumber<double>(w[1]), y = parseNumber<double>(w[2]),
                   z = parseNumber<double>(w[3]);
        if (!x || !y || !z) return error("tilt takes three numbers, in g");
        eng::Director::shared().input().setAcceleration(*x, *y, *z);
        return json::object();
    };
    commands_["back"] = [this](const Words& w, const std::string&) {
        if (w.size() != 1) return error("back takes no arguments");
        eng::Director::shared().input().backKey();
        steps(1);
        return json::object();
    };
    commands_["background"] = [this](const Words& w, const std::string&) {
        if (w.size() != 1 || !launched_) return error("background needs a launched game and no arguments");
        // The touches are cancelled and one step is run while the app is still in front, so the
        // game can handle the lifted fingers before it is told to leave.
        eng::Director::shared().input().cancelAllTouches();
        steps(1);
        GameApplication::shared().enterBackground();
        steps(1);
        return json::object();
    };
    commands_["foreground"] = [this](const Words& w, const std::string&) {
        if (w.size() != 1 || !launched_) return error("foreground needs a launched game and no arguments");
        GameApplication::shared().enterForeground();
        steps(1);
        return json::object();
    };
}

// How long the game's steps took since the last `stats`: for the budgets, never for tests.
json Session::takeStepStats() {
    // Taking the list leaves an empty one behind, so the next `stats` covers only later steps. The
    // load wait is reset the same way below.
    const std::vector<TimedStep> taken = std::exchange(timedSteps_, {});
    std::vector<double> all, cpu, liveCpu;
    double worstLive = 0;
    for (const TimedStep& step : taken) {
        all.push_back(step.seconds * 1000);
        cpu.push_back(step.cpuSeconds * 1000);
        if (step.live) {
            liveCpu.push_back(step.cpuSeconds * 1000);
            worstLive = std::max(worstLive, step.seconds * 1000);
        }
    }
    json answer = {{"steps", all.size()},
                   {"live_steps", liveCpu.size()},
                   {"load_wait_ms", std::exchange(loadWaitSeconds_, 0) * 1000}};
    // Needs a sorted list that is not empty. For 200 values the index is 200 * 99 / 100 = 198, the
    // second largest; for 100 values or fewer it is the last, so p99 equals the worst.
    auto p99 = [](const std::vector<double>& v) { return v[std::min(v.size() - 1, v.size() * 99 / 100)]; };
    // After sorting, back() is the worst value. The worst live step by wall time was found in the
    // loop above, since no list of those times is kept.
    for (auto* values : {&all, &cpu, &liveCpu}) std::sort(values->begin(), values->end());
    // Without steps the worst and p99 keys are left out of the answer instead of being zero, and
    // likewise for the live keys below.
    if (!all.empty()) {
        answer["worst_step_ms"] = all.back();
        answer["p99_step_ms"] = p99(all);
        answer["worst_step_cpu_ms"] = cpu.back();
        answer["p99_step_cpu_ms"] = p99(cpu);
    }
    if (!liveCpu.empty()) {
        answer["worst_live_step_ms"] = worstLive;
        answer["worst_live_step_cpu_ms"] = liveCpu.back();
    }
    return answer;
}

// Screens on which a play is under way, and how a play can end.
constexpr const char* kPlayScreens[] = {"GameScene", "ArcadeScene"};
// Compared with Screen::screen, the class name of the running scene's first layer, so renaming one
// of these classes needs the same change here.
constexpr const char* kResultScreen = "ResultScene";
constexpr const char* kFailScreen = "FailLayer";
// Measured in session time, not real time: about 36000 steps, after which playWith() answers
// "stuck".
constexpr double kPlayLimitSeconds = 600;
// Players' fingers get ids of their own, clear of those typed in commands.
constexpr int kPlayerFingerBase = 1 << 21;

bool isPlayScreen(const std::string& screen) {
    for (const char* name : kPlayScreens)
        if (screen == name) return true;
    return false;
}

// `play PLAYER until STATE` stops, fingers lifted, in the first step that shows the stage in
// that state (6 passed, 7 failed), so that a picture can be taken of the moment.
json Session::play(const Words& w) {
    if (w.size() != 2 && !(w.size() == 4 && w[2] == "until")) return error("play PLAYER [until STATE]");
    std::optional<int> until;
    if (w.size() == 4) {
        until = parseNumber<int>(w[3]);
        if (!until) return error("play PLAYER until STATE: STATE is a stage state, 0 to 8");
    }
    Screen seen = captureScreen();
    if (!isPlayScreen(seen.screen)) return error("play starts from the banner or later, on a play's screen");
    std::unique_ptr<Player> player = makePlayer(w[1], seen.stageNumber, options_.seed);
    if (!player) return error("no player " + w[1] + " for stage " + std::to_string(seen.stageNumber));
    return playWith(std::move(player), until);
}

json Session::playWith(std::unique_ptr<Player> player, std::optional<int> untilState, bool liftFingers) {
    // Spelling out the empty std::function selects the overload below. That one tests it before
    // calling, so empty means there is no goal.
    if (!untilState) return playWith(std::move(player), std::function<bool(const Screen&)>(), liftFingers);
    return playWith(
        std::move(player), [state = *untilState](const Screen& seen) { return seen.stageState == state; },
        liftFingers);
}

// Takes over the player and loops until the goal, the end of the play or the time limit. The
// outcome is "reached", "result", "failed", "left" or "stuck", and the goal is checked before the
// end.
json Session::playWith(std::unique_ptr<Player> player, const std::function<bool(const Screen&)>& reached,
                       bool liftFingers) {
    const double start = time();
    std::deque<Screen> history;
    std::set<std::string> looping;  // effects left looping once a play had ended
    while (time() - start < kPlayLimitSeconds) {
        history.push_back(captureScreen());
        // This reference stays valid while old screens are popped from the front: a deque keeps
        // references to its other elements, and the loop below always leaves the newest one.
        const Screen& now = history.back();
        for (const std::string& file : loopingOffPlay(now.screen)) looping.insert(file);
        if (reached && isPlayScreen(now.screen) && reached(now)) {
            // The extra step lets the game handle the cancelled touches before the answer. With
            // liftFingers false, the fingers stay down for whoever drives the game next.
            if (liftFingers) {
                eng::Director::shared().input().cancelAllTouches();
                steps(1);
            }
            // Rounded to tenths: 12.34 becomes 123.4, then 123, then 12.3.
            return {{"outcome", "reached"}, {"seconds", std::round((time() - start) * 10) / 10}};
        }
        if (history.size() > 1) logChange(history[history.size() - 2], now);
        // The monkey starts again whenever a play ends; the others end with it.
        const bool ended = now.screen == kResultScreen || now.screen == kFailScreen;
        // A player that restarts ended plays stays in the loop on the result and fail screens, but
        // any other screen outside a play still ends the run as "left".
        if (!isPlayScreen(now.screen) && !(ended && player->restartsEndedPlays())) {
            json outcome = {{"outcome", now.screen == kResultScreen ? "result"
                                        : now.screen == kFailScreen ? "failed"
                                                                    : "left"},
                            {"seconds", std::round((time() - start) * 10) / 10},
                            {"looping", std::vector<std::string>(looping.begin(), looping.end())}};
            // The probe may not be set, and calling an empty std::function throws.
            if (now.screen == kResultScreen && resultProbe()) {
                const ResultProbe result = resultProbe()();
                outcome["score"] = result.score;
                outcome["stars"] = result.stars;
            }
            return outcome;
        }
        const double lag = player->limits().lag;
        while (history.size() > 1 && history[1].time <= now.time - lag) history.pop_front();
        // The player sees the delayed screen, as a person with a reaction time would, while
        // takeDue gets the current time and screen.
        player->step(history.front(), time());
        const auto due = player->takeDue(time(), now);
        for (const Hands::Action& action : due) logAction(action);
        perform(due);
        steps(1);
    }
    return {{"outcome", "stuck"},
            {"seconds", std::round((time() - start) * 10) / 10},
            {"looping", std::vector<std::string>(looping.begin(), looping.end())}};
}

void Session::logChange(const Screen& before, const Screen& now) const {
    // A change of screen is logged alone, even if the stage number or state changed in the same
    // step.
    if (before.screen != now.screen)
        eng::log(eng::LogLevel::Debug, "playtest", "{:.2f} s: {} -> {}", now.time, before.screen, now.screen);
    else if (before.stageState != now.stageState || before.stageNumber != now.stageNumber)
        eng::log(eng::LogLevel::Debug, "playtest", "{:.2f} s: stage {} state {}", now.time, now.stageNumber,
                 now.stageState);
}

void Session::logAction(const Hands::Action& action) const {
    using Kind = Hands::Action::Kind;
    // Moves, lifts and tilts match neither branch and leave no line in the log.
    if (action.kind == Kind::Down)
        eng::log(eng::LogLevel::Debug, "playtest", "{:.2f} s: finger {} down at {:.0f} {:.0f}", time(),
                 action.finger, action.point.x, action.point.y);
    else if (action.kind == Kind::Back || action.kind == Kind::Background || action.kind == Kind::Foreground)
        eng::log(eng::LogLevel::Debug, "playtest", "{:.2f} s: {}", time(),
                 action.kind == Kind::Back         ? "back key"
                 : action.kind == Kind::Background ? "to the background"
                                                   : "to the foreground");
}

void Session::perform(const std::vector<Hands::Action>& actions) {
    auto& input = eng::Director::shared().input();
    for (const Hands::Action& action : actions) {
        // Player finger 2 becomes 2097154. Typed ids stay below 1048576 and `tap` uses exactly
        // that number, so the three groups can't collide as long as the player's own numbers are
        // not negative.
        const int id = kPlayerFingerBase + action.finger;
        switch (action.kind) {
            case Hands::Action::Kind::Down:
                // A repeated Down for a held finger is dropped, so it does not start a second
                // touch under the same id.
                if (!input.isFingerDown(id)) input.touchDown(id, action.point);
                break;
            case Hands::Action::Kind::Move:
                input.touchMove(id, action.point);
                break;
            case Hands::Action::Kind::Up:
                input.touchUp(id);
                break;
            case Hands::Action::Kind::Tilt:
                input.setAcceleration(action.tiltX, action.tiltY, action.tiltZ);
                break;
            case Hands::Action::Kind::Back:
                input.backKey();
                break;
            case Hands::Action::Kind::Background:
                // This cancels every touch, including those made by typed commands, not just the
                // player's.
                input.cancelAllTouches();
                GameApplication::shared().enterBackground();
                break;
            case Hands::Action::Kind::Foreground:
                GameApplication::shared().enterForeground();
                break;
        }
    }
}

json Session::launch() {
    if (launched_) return error("already launched");
    // From here on a second `launch` is refused, and `background` and `foreground` are accepted.
    launched_ = true;
    GameApplication::shared().launch();
    steps(1);
    return json::object();
}

json Session::answerAlert(const Words& w) {
    const auto index = w.size() == 2 ? parseNumber<int>(w[1]) : std::nullopt;
    if (!index) return error("answer INDEX, a button of the open alert from 0");
    // RecordingHost::answer returns false both for no alert and for a bad index, so the first case
    // is ruled out here to give each its own message.
    if (!host_.openAlert()) return error("no alert is open");
    if (!host_.answer(*index)) return error("the open alert has no button " + w[1]);
    steps(1);
    return json::object();
}

json Session::fingers(const Words& w) {
    const std::string& verb = w[0];
    const bool positioned = verb == "down" || verb == "move";
    if (verb == "tap") {
        if (w.size() != 3) return error("tap X Y");
        const auto x = parseNumber<float>(w[1]), y = parseNumber<float>(w[2]);
        if (!x || !y) return error("tap takes two numbers, in design points");
        // A finger id of its own, above any that a command line would use.
        constexpr int kTapFinger = 1 << 20;
        auto& input = eng::Director::shared().input();
        if (input.isFingerDown(kTapFinger)) return error("a tap is already down");
        input.touchDown(kTapFinger, {*x, *y});
        // The press and the release fall in separate steps, so the game sees the finger down for
        // one whole step. A tap therefore moves the clock by two steps.
        steps(1);
        input.touchUp(kTapFinger);
        steps(1);
        return json::object();
    }
    if (w.size() != (positioned ? 4u : 2u)) return error(verb + (positioned ? " ID X Y" : " ID"));
    const auto id = parseNumber<int>(w[1]);
    // The upper bound keeps typed ids clear of the tap's finger and the players' fingers.
    if (!id || *id < 0 || *id >= (1 << 20)) return error("a finger id is a whole number from 0");
    auto& input = eng::Director::shared().input();
    if (positioned) {
        const auto x = parseNumber<float>(w[2]), y = parseNumber<float>(w[3]);
        if (!x || !y) return error(verb + " takes two numbers, in design points");
        if (verb == "down") {
            if (input.isFingerDown(*id)) return error("finger " + w[1] + " is already down");
            input.touchDown(*id, {*x, *y});
        } else {
            if (!input.isFingerDown(*id)) return error("finger " + w[1] + " is not down");
            input.touchMove(*id, {*x, *y});
        }
        // Unlike `tap`, the single finger commands run no step. Several fingers can thus change at
        // the same moment, and the clock stands still until a command such as `wait` moves it.
        return json::object();
    }
    if (!input.isFingerDown(*id)) return error("finger " + w[1] + " is not down");
    // Only `up` and `cancel` get this far, so the else branch is `cancel`.
    if (verb == "up")
        input.touchUp(*id);
    else
        input.touchCancel(*id);
    return json::object();
}

json Session::setKey(const Words& w, const std::string& value) {
    if (w.size() < 3) return error("set KEY TYPE VALUE");
    const std::string& key = w[1];
    const std::string& type = w[2];
    auto& store = eng::KeyValueStore::shared();
    // `set KEY text` with nothing after it stores an empty string. For the other types an empty
    // value fails their check and nothing is stored.
    if (type == "text") {
        store.setString(key, value);
    } else if (type == "bool") {
        if (value != "true" && value != "false" && value != "1" && value != "0")
            return error("a bool is true or false");
        store.setBool(key, value == "true" || value == "1");
    } else if (type == "int") {
        // 2147483648 is one past the largest 32-bit value, so it is refused instead of wrapping to
        // a negative number.
        const auto v = parseNumber<std::int32_t>(value);
        if (!v) return error("not a 32-bit whole number: " + value);
        store.setInt(key, *v);
    } else if (type == "float" || type == "double") {
        const auto v = parseNumber<double>(value);
        if (!v) return error("not a number: " + value);
        if (type == "float")
            store.setFloat(key, float(*v));
        else
            store.setDouble(key, *v);
    } else {
        return error("TYPE is bool, int, float, double or text");
    }
    store.flush();
    return json::object();
}

json Session::getKey(const Words& w) {
    if (w.size() != 2) return error("get KEY");
    const auto held = eng::KeyValueStore::shared().value(w[1]);
    // A key that holds nothing answers null, not an error.
    if (!held) return {{"value", nullptr}};
    // visit passes on the value in its stored type, so a bool stays a JSON bool and a text a JSON
    // string.
    return std::visit([](const auto& v) { return json{{"value", v}}; }, *held);
}

json Session::shot(const Words& w) {
    if (w.size() != 2) return error("shot FILE");
    // Drawn on demand only: the software canvas is far too slow to draw every step.
    auto canvas = eng::Canvas::offscreen(kShotWidth, kShotHeight);
    if (!canvas) return error("cannot make a picture canvas");
    canvas->beginFrame();
    // No step is run, so the picture shows the present moment and the clock does not move. Without
    // a running scene nothing is drawn, but the file is still written.
    if (eng::Scene* scene = eng::Director::shared().runningScene())
        scene->visit(*canvas, eng::AffineTransform::identity());
    canvas->endFrame();
    const bool saved = canvas->savePng(w[1]);
    eng::Director::shared().setFramePixels(kShotWidth, kShotHeight);
    // The scene was visited outside a director step, so the pool is drained here by hand.
    eng::AutoreleasePool::drain();
    return saved ? json::object() : error("cannot write " + w[1]);
}

}  // namespace playtest
