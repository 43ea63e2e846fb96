// Stage 45: once the man stands still, read his price, split it into fives, twos and ones, and
// press the keys for it with both thumbs in turn, fives first.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr const char* kMan = "stage45_man.png";
constexpr float kManAtTheTill = 0.525f * 190;  // his centre x when he stands still
constexpr float kButtonRowY = 40;
constexpr std::array<int, 3> kKeys = {5, 2, 1};
constexpr int kThumbs = 2;

bool isNumber(const std::string& text) {
    if (text.empty() || text.size() > 2) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

class Stage45Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        const SeenNode* man = seen.find(kMan);
        if (!man || std::abs(man->center().x - kManAtTheTill) > 0.5f) {
            answered_ = false;  // he is walking in or out
            return;
        }
        if (answered_ || seen.stageState != GAME_STATUS_PLAYING) return;
        // The price: the white number beside his tag (the till's entry is green).
        int price = -1, entered = 0;
        for (const SeenNode& node : seen.nodes) {
            if (!isNumber(node.text) || node.center().y <= 100 || node.center().y >= 400) continue;
            if (node.color.g == 255 && node.color.r == 255)
                price = std::stoi(node.text);
            else if (node.color.g == 255)
                entered = std::stoi(node.text);  // the till's green entry
        }
        // A sum at or past the price waits for its judge (and, past it, for the keypad to open
        // again at 0).
        if (price <= 0 || entered >= price) return;
        answered_ = true;
        std::vector<int> keys;
        int left = price - entered;  // a play taken over mid-price rings up what is still due
        for (int lane = 0; lane < 3; ++lane)
            for (; left >= kKeys[std::size_t(lane)]; left -= kKeys[std::size_t(lane)]) keys.push_back(lane);
        // The thumbs take turns, half a finger's beat apart.
        const double at = now + think(price >= 10 ? 0.5 : 0.3);
        const double beat = 1 / (kThumbs * limits().tapsPerSecond);
        for (std::size_t i = 0; i < keys.size(); ++i)
            hands().tap(int(i % kThumbs), {laneX(keys[i]), kButtonRowY}, at + double(i) * beat);
    }

  private:
    bool answered_ = false;
};

const StrategyRegistrar registrar(45, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage45Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
