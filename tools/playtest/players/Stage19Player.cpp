// Stage 19: once the man stops yelling, slap him 37 times with both thumbs in turn on the left
// button, counting along, and press done on the right straight after the last slap.
#include "players/Player.h"

namespace playtest {

namespace {

constexpr const char* kShout = "19_beforegame.jpeg";
constexpr int kSlaps = 37;  // painted on the board above him
constexpr float kButtonRowY = 40;
constexpr float kSlapX[] = {60, 100};  // two thumbs on the left big button
constexpr float kDoneX = 240;
constexpr int kDoneFinger = 2;
constexpr double kYellOverSeconds = 1.0;  // the yell stands 0.5 s

class Stage19Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        if (seen.stageState != GAME_STATUS_PLAYING) {
            shoutSeen_ = planned_ = false;
            playingSince_ = -1;
            return;
        }
        if (playingSince_ < 0) playingSince_ = now;
        // Slaps count once his yell is over. Come in after it (an arcade play handed over), the
        // player slaps all the same once the yell would surely be over.
        if (seen.find(kShout)) shoutSeen_ = true;
        const bool yellMissed = now - playingSince_ >= kYellOverSeconds;
        if (planned_ || (!shoutSeen_ && !yellMissed) || seen.find(kShout)) return;
        planned_ = true;
        double at = now + think(0);
        double landed = at;
        for (int slap = 0; slap < kSlaps; ++slap) {
            const int thumb = slap % 2;
            landed = hands().tap(thumb, {kSlapX[thumb], kButtonRowY}, at);
            at = landed + 0.5 / limits().tapsPerSecond;  // the other thumb comes half a tap later
        }
        // The count was kept along the way: done follows as the next beat.
        hands().tap(kDoneFinger, {kDoneX, kButtonRowY}, landed + 0.5 / limits().tapsPerSecond);
    }
    void waitBetween(const Screen&, double) override {
        shoutSeen_ = planned_ = false;
        playingSince_ = -1;
    }

  private:
    bool shoutSeen_ = false;
    bool planned_ = false;
    double playingSince_ = -1;
};

const StrategyRegistrar registrar(19, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage19Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
