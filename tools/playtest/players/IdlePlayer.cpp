#include "players/Player.h"

namespace playtest {

namespace {

// Gets through card and demonstration, then does nothing at all.
class IdlePlayer : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen&, double) override {}
};

}  // namespace

std::unique_ptr<Player> makeIdlePlayer(std::uint64_t seed) {
    return std::make_unique<IdlePlayer>(kExpertLimits, seed);
}

}  // namespace playtest
