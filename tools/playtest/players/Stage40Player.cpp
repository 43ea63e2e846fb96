// Stage 40: when the faces pop up, count the smiles and the frowns and press the side of the
// majority: left for frowns, right for smiles. Six faces, or faces on their side, take longer.
#include <string>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr const char* kSmile = "stage40_face01.png";
constexpr const char* kFrown = "stage40_face02.png";
constexpr float kButtonRowY = 40;
constexpr float kReadable = 60;  // points: a face this wide has popped up far enough to read
constexpr float kPopping = 40;   // points: a face this narrow has only just appeared

class Stage40Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        int smiles = 0, frowns = 0;
        bool popping = false, readable = true, turned = false;
        for (const char* picture : {kSmile, kFrown})
            for (const SeenNode* face : seen.findAll(picture)) {
                (picture == kSmile ? smiles : frowns) += 1;
                popping = popping || face->box.size.width < kPopping;
                readable = readable && face->box.size.width >= kReadable;
                turned = turned || face->rotation != 0;
            }
        if (popping) answered_ = false;  // a new round's faces
        if (answered_ || !readable || smiles + frowns == 0) return;
        const double difficulty = (smiles + frowns > 3 ? 0.5 : 0.2) + (turned ? 0.2 : 0);
        const float x = frowns > smiles ? 80 : 240;
        hands().tap(0, {x, kButtonRowY}, now + think(difficulty));
        answered_ = true;
    }

  private:
    bool answered_ = true;  // until the first faces pop up
};

const StrategyRegistrar registrar(40, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage40Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
