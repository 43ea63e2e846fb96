#pragma once

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Screen.h"
#include "engine/base/Geometry.h"
#include "play/StageKit.h"

namespace playtest {

// The limits of a person, shared by every stage's strategy. They never change to suit a stage.
struct Limits {
    double lag;            // seconds: the screen reaches the player this late
    double thinkScale;     // a choice or a sum takes 0.1..0.6 s x this
    double tapsPerSecond;  // per finger
    double timingSd;       // seconds: error when timing something seen coming
};

inline constexpr Limits kExpertLimits{0.25, 1.0, 7.0, 0.025};
inline constexpr Limits kNoviceLimits{0.40, 2.5, 4.0, 0.070};

// The screen is 320 points wide. The centre x of lane 0, 1 or 2, over the colour buttons.
float laneX(int lane);
// The lane of x in exact thirds, each border the lane's on its right (a stage that draws other
// borders has its player say so).
int laneOfX(float x);

// The player's fingers and tilt. Every action is queued for a moment of game time; fingers keep to
// the tap rate of the limits.
class Hands {
  public:
    struct Action {
        double at = 0;
        enum class Kind { Down, Move, Up, Tilt, Back, Background, Foreground } kind = Kind::Down;
        int finger = 0;
        eng::Vec2 point;
        double tiltX = 0, tiltY = 0, tiltZ = -1;
    };

    explicit Hands(double tapsPerSecond) : tapGap_(1.0 / tapsPerSecond) {}

    // A tap of `finger` at `point`, no earlier than `at`; returns when it lands.
    double tap(int finger, eng::Vec2 point, double at, double holdSeconds = 0.05);
    // Holds `finger` down from `at` until release() is called.
    double press(int finger, eng::Vec2 point, double at);
    void move(int finger, eng::Vec2 point, double at);
    void release(int finger, double at);
    void tilt(double x, double y, double z, double at);
    // The back key, and the app leaving for the background and coming back.
    void lifeCycle(Action::Kind kind, double at);
    // The earliest moment `finger` may start another tap.
    double fingerFreeAt(int finger) const;
    bool isHeld(int finger) const;

    // Hands out what is due by `now`, in order.
    std::vector<Action> takeDue(double now);
    bool idle() const { return queue_.empty(); }
    void clear();

  private:
    void push(Action action);
    double tapGap_;
    std::vector<Action> queue_;
    std::map<int, double> freeAt_;
    std::map<int, bool> held_;
};

// A scripted person. It sees only what `look` shows, late by its lag, and acts through its hands.
// Getting through the card, the demonstration and the count-in is shared; a stage's strategy only
// plays the rounds.
class Player {
  public:
    Player(Limits limits, std::uint64_t seed);
    virtual ~Player() = default;

    // One step: `seen` is the screen as it was `lag` seconds ago; `now` is the present game time.
    virtual void step(const Screen& seen, double now);
    // The finger and life-cycle actions due by `now`. `present` is the screen as it is now: a
    // player planned them on a late one, and may drop what no longer fits.
    virtual std::vector<Hands::Action> takeDue(double now, const Screen& present) {
        (void)present;
        return hands_.takeDue(now);
    }
    Hands& hands() { return hands_; }
    const Limits& limits() const { return limits_; }
    // True while the player starts a play again whenever one ends (the monkey's random minute).
    virtual bool restartsEndedPlays() const { return false; }

  protected:
    // The rounds of the stage: called while the stage is playing (state 5) or between rounds (4).
    virtual void playRounds(const Screen& seen, double now) = 0;
    // Called while neither card, demonstration nor play is on screen (count-in, banner, overlays).
    virtual void waitBetween(const Screen&, double) {}

    // A thinking delay for a task of this difficulty, 0 (a glance) to 1 (a sum), in seconds.
    double think(double difficulty);
    // Timing error of something seen coming, in seconds (normal, the limits' deviation).
    double timingError();
    double uniform(double low, double high);
    std::mt19937_64& random() { return random_; }

    // Two thumbs drumming in turns, each at its own tap rate. True when the thumb whose turn it is
    // may tap by `now`.
    bool thumbReady(double now) const;
    // Taps with the thumb whose turn it is, no earlier than `at`, and gives the turn to the other;
    // returns when the tap lands.
    double tapNextThumb(eng::Vec2 point, double at);

    // Following something that moves between lanes: seeing it in another lane takes a glance
    // before the hands go there. seeLane() with the lane it is seen in; followedLane() is where the
    // hands are by `now` (-1 until it was first seen).
    void seeLane(int lane, double now);
    int followedLane(double now);

  private:
    bool handleCard(const Screen& seen, double now);

    Limits limits_;
    Hands hands_;
    std::mt19937_64 random_;  // the player's own: it never draws from the game's generator
    double busyUntil_ = 0;
    int nextThumb_ = 0;
    int seenLane_ = -1;
    int followedLane_ = -1;
    double followFrom_ = 0;
};

// Every stage's strategy, by stage number and player name ("expert", "novice").
using PlayerFactory = std::function<std::unique_ptr<Player>(Limits limits, std::uint64_t seed)>;
void registerStrategy(int stage, PlayerFactory factory);
// The player for a stage: "expert" and "novice" play its strategy, "idle" and "monkey" are the same
// everywhere. Null when the stage has no strategy.
std::unique_ptr<Player> makePlayer(const std::string& name, int stage, std::uint64_t seed);

// Registers a stage's strategy from its own file: `static StrategyRegistrar r(7, make<Stage07Player>);`
struct StrategyRegistrar {
    StrategyRegistrar(int stage, PlayerFactory factory) { registerStrategy(stage, std::move(factory)); }
};

}  // namespace playtest
