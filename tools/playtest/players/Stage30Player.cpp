// Stage 30: when a vehicle comes up, a glance tells a car from a turtle; on a car, both thumbs
// drum on its lane's camera button until it has left the top of the screen. Turtles are let go.
#include "players/Player.h"

namespace playtest {

namespace {

constexpr const char* kCars[] = {"stage30_car.png", "stage30_yellwcar.png"};
constexpr float kScreenTop = 533;
constexpr float kButtonRowY = 40;

class Stage30Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        const SeenNode* car = nullptr;
        for (const char* name : kCars)
            if (const SeenNode* node = seen.find(name))
                if (node->box.origin.y < kScreenTop) car = node;
        if (!car) {
            following_ = false;
            return;
        }
        // A car lower than the last one seen is a new one: it takes a glance to see it is a car.
        if (!following_ || car->box.origin.y < lastY_) followFrom_ = now + think(0.15);
        following_ = true;
        lastY_ = car->box.origin.y;
        if (now < followFrom_) return;
        if (!thumbReady(now)) return;
        tapNextThumb({laneX(laneOfX(car->center().x)), kButtonRowY}, now);
    }

  private:
    bool following_ = false;
    float lastY_ = 0;
    double followFrom_ = 0;
};

const StrategyRegistrar registrar(30, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage30Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
