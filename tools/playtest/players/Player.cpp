/*
 * Schedules a player's touches, tilts and life-cycle events on a time-ordered queue, and makes
 * players by name and stage. Each step first gets past the card and demonstration, then goes to
 * playRounds() or waitBetween(), whose moves wait in Hands until takeDue() gives them out. Queuing
 * a tap or press books its finger at once, so later requests for that finger are pushed back
 * rather than overlapped.
 */
#include "players/Player.h"

#include <algorithm>

namespace playtest {

// Lanes 0, 1 and 2 have their centres at about 53.3, 160 and 266.7 of the 320 points.
float laneX(int lane) {
    return 320.0f * float(2 * lane + 1) / 6;
}

int laneOfX(float x) {
    return jiffy::laneBetween(x, 320.0f / 3, 640.0f / 3, jiffy::OnBorder::Right);
}

namespace {

// The card's play button; a tap on it starts the play.
constexpr const char* kCardPlayButton = "title_btplay.png";
// Pictures of the control demonstrations; any tap ends one.
constexpr const char* kDemoFrames[] = {"01-1.png", "01-2.png", "02-1.png", "02-2.png",
                                       "02-4.png", "02-5.png", "03-1.png", "03-2.png"};
// Kept apart from thumbs 0 and 1 of tapNextThumb(), so navigation never books them.
constexpr int kNavigationFinger = 9;

// Built on first use, so registerStrategy() works even during another file's static
// initialisation.
std::map<int, PlayerFactory>& strategies() {
    static std::map<int, PlayerFactory> table;
    return table;
}

}  // namespace

// --- hands

void Hands::push(Action action) {
    // Goes behind entries of the same time, so simultaneous actions keep the order they were
    // queued in.
    auto at = std::upper_bound(queue_.begin(), queue_.end(), action.at,
                               [](double t, const Action& a) { return t < a.at; });
    queue_.insert(at, action);
}

double Hands::fingerFreeAt(int finger) const {
    auto it = freeAt_.find(finger);
    return it == freeAt_.end() ? 0 : it->second;
}

// True from the moment a press is queued, even before its Down is due; taps never count.
bool Hands::isHeld(int finger) const {
    auto it = held_.find(finger);
    return it != held_.end() && it->second;
}

double Hands::tap(int finger, eng::Vec2 point, double at, double holdSeconds) {
    const double start = std::max(at, fingerFreeAt(finger));
    push({start, Action::Kind::Down, finger, point});
    push({start + holdSeconds, Action::Kind::Up, finger, point});
    // The extra 1/60 s keeps the next Down off this Up's time: held 0.5 s from 2.0, the finger is
    // free no sooner than about 2.517.
    freeAt_[finger] = start + std::max(tapGap_, holdSeconds + 1.0 / 60);
    return start;
}

double Hands::press(int finger, eng::Vec2 point, double at) {
    const double start = std::max(at, fingerFreeAt(finger));
    push({start, Action::Kind::Down, finger, point});
    held_[finger] = true;
    // A tap or press queued before release() would be put off to this time and never come due.
    freeAt_[finger] = 1e30;  // busy until released
    return start;
}

void Hands::move(int finger, eng::Vec2 point, double at) {
    push({at, Action::Kind::Move, finger, point});
}

// `at` must not precede the start press() returned, or the Up sorts before its Down.
void Hands::release(int finger, double at) {
    push({at, Action::Kind::Up, finger, {}});
    held_[finger] = false;
    freeAt_[finger] = at + tapGap_;
}

void Hands::tilt(double x, double y, double z, double at) {
    Action action{at, Action::Kind::Tilt, 0, {}};
    action.tiltX = x, action.tiltY = y, action.tiltZ = z;
    push(action);
}

void Hands::lifeCycle(Action::Kind kind, double at) {
    push({at, kind, 0, {}});
}

std::vector<Hands::Action> Hands::takeDue(double now) {
    // The tolerance keeps rounding in the clock from delaying an action by a step.
    auto end = std::upper_bound(queue_.begin(), queue_.end(), now + 1e-9,
                                [](double t, const Action& a) { return t < a.at; });
    std::vector<Action> due(queue_.begin(), end);
    queue_.erase(queue_.begin(), end);
    return due;
}

void Hands::clear() {
    queue_.clear();
    freeAt_.clear();
    held_.clear();
}

// --- player

Player::Player(Limits limits, std::uint64_t seed)
    : limits_(limits), hands_(limits.tapsPerSecond), random_(seed) {}

// Seconds before reacting: at scale 1, difficulty 0 gives 0.1, 0.3 gives 0.19 + 0.06 = 0.25, and 1
// gives 0.6.
double Player::think(double difficulty) {
    const double d = std::clamp(difficulty, 0.0, 1.0);
    return (0.1 + 0.5 * d) * limits_.thinkScale;
}

double Player::timingError() {
    std::normal_distribution<double> error(0, limits_.timingSd);
    return error(random_);
}

// Shares one generator with timingError(), so an added draw changes every later one for the same
// seed.
double Player::uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
}

bool Player::handleCard(const Screen& seen, double now) {
    // The button may still show after the tap is queued; waiting here prevents a second tap.
    if (now < busyUntil_) return true;
    if (const SeenNode* play = seen.find(kCardPlayButton)) {
        busyUntil_ = hands_.tap(kNavigationFinger, play->center(), now + think(0.3)) + 0.3;
        return true;
    }
    if (seen.stageState == GAME_STATUS_DEMO) {
        for (const char* frame : kDemoFrames)
            if (seen.find(frame)) {
                busyUntil_ = hands_.tap(kNavigationFinger, {160, 300}, now + think(0.3)) + 0.3;
                return true;
            }
    }
    return false;
}

void Player::step(const Screen& seen, double now) {
    if (handleCard(seen, now)) return;
    if (seen.stageState == GAME_STATUS_PLAYING || seen.stageState == GAME_STATUS_READY)
        playRounds(seen, now);
    else
        waitBetween(seen, now);
}

// --- registry

void registerStrategy(int stage, PlayerFactory factory) {
    strategies()[stage] = std::move(factory);
}

std::unique_ptr<Player> makeIdlePlayer(std::uint64_t seed);
std::unique_ptr<Player> makeMonkeyPlayer(int stage, std::uint64_t seed);

// Null means no strategy for the stage or an unknown name; idle and monkey need no strategy.
std::unique_ptr<Player> makePlayer(const std::string& name, int stage, std::uint64_t seed) {
    if (name == "idle") return makeIdlePlayer(seed);
    if (name == "monkey") return makeMonkeyPlayer(stage, seed);
    auto it = strategies().find(stage);
    if (it == strategies().end()) return nullptr;
    if (name == "expert") return it->second(kExpertLimits, seed);
    if (name == "novice") return it->second(kNoviceLimits, seed);
    return nullptr;
}

bool Player::thumbReady(double now) const {
    return hands_.fingerFreeAt(nextThumb_) <= now;
}

double Player::tapNextThumb(eng::Vec2 point, double at) {
    const double landed = hands_.tap(nextThumb_, point, at);
    nextThumb_ = (nextThumb_ + 1) % 2;
    return landed;
}

void Player::seeLane(int lane, double now) {
    // Repeated sightings must not restart the delay, or the lane would never be followed.
    if (lane == seenLane_) return;
    seenLane_ = lane;
    followFrom_ = now + think(0);
}

int Player::followedLane(double now) {
    // Until the delay is over the old lane stands; a lane replaced before then is skipped.
    if (now >= followFrom_) followedLane_ = seenLane_;
    return followedLane_;
}

}  // namespace playtest
