// Stage 13: when the digits show on the buttons, read the line on the board, work out the
// underlined number and press the button that shows it. A missing addend is a subtraction and
// takes a little longer than a sum.
#include <array>
#include <cmath>
#include <string>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr float kButtonRowY = 40;
constexpr float kButtonTop = 90;           // digits below this are on the buttons
constexpr float kBoardLineY = 0.6f * 533;  // the line's digits stand here
constexpr double kSumDifficulty = 0.3;
constexpr double kAddendDifficulty = 0.5;

int laneOfTap(float x) {
    return jiffy::laneBetween(x, 0.33f * 320, 0.67f * 320, jiffy::OnBorder::Middle);
}
bool isDigit(const std::string& text) {
    return text.size() == 1 && text[0] >= '0' && text[0] <= '9';
}

class Stage13Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        if (seen.stageState != GAME_STATUS_PLAYING) {
            answered_ = false;
            return;
        }
        const SeenNode* line = seen.find("13_line.png");
        if (answered_ || !line) return;
        std::array<int, 3> board{-1, -1, -1}, buttons{-1, -1, -1};
        for (const SeenNode& node : seen.nodes) {
            if (!isDigit(node.text)) continue;
            const int lane = laneOfTap(node.center().x);
            if (node.center().y < kButtonTop)
                buttons[std::size_t(lane)] = node.text[0] - '0';
            else if (std::abs(node.center().y - kBoardLineY) < 20)
                board[std::size_t(lane)] = node.text[0] - '0';
        }
        const int blank = laneOfTap(line->center().x);
        int answer = -1;
        if (blank == 2 && board[0] >= 0 && board[1] >= 0) answer = board[0] + board[1];
        if (blank == 1 && board[0] >= 0 && board[2] >= 0) answer = board[2] - board[0];
        if (blank == 0 && board[1] >= 0 && board[2] >= 0) answer = board[2] - board[1];
        if (answer < 0) return;
        for (int lane = 0; lane < 3; ++lane) {
            if (buttons[std::size_t(lane)] != answer) continue;
            hands().tap(0, {laneX(lane), kButtonRowY},
                        now + think(blank == 2 ? kSumDifficulty : kAddendDifficulty));
            answered_ = true;
            return;
        }
    }

  private:
    bool answered_ = false;
};

const StrategyRegistrar registrar(13, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage13Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
