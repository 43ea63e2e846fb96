// Stage 1: watch each egg fall, work out when it reaches the catch line, and tap its lane just
// before it would pass the face, leaving room for the hand's own unsteadiness.
#include <algorithm>
#include <array>
#include <vector>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr const char* kEgg = "01_egg.png";
constexpr const char* kLine = "01_line.png";
constexpr float kButtonRowY = 40;
constexpr float kScreenHeight = 533;
// The egg lands on the face 11.5 units of a 480-high screen below the catch line.
constexpr float kFaceBelowLine = 11.5f * kScreenHeight / 480;
// How far from failing the tap is aimed, in deviations of the player's timing.
constexpr double kSafety = 3.0;

class Stage01Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        float catchLine = -1;
        if (const SeenNode* line = seen.find(kLine)) catchLine = line->center().y;
        std::array<const SeenNode*, 3> eggs{};
        for (const SeenNode* egg : seen.findAll(kEgg)) eggs[std::size_t(laneOfX(egg->center().x))] = egg;
        for (int lane = 0; lane < 3; ++lane) follow(lane, eggs[std::size_t(lane)], catchLine, seen.time, now);
    }

  private:
    struct Track {
        std::vector<std::pair<double, float>> heights;  // (time seen, egg centre y)
        bool planned = false;
    };

    void follow(int lane, const SeenNode* egg, float lineCentre, double seenAt, double now) {
        Track& track = tracks_[std::size_t(lane)];
        // No egg, or an egg back at the top: a new drop begins.
        if (!egg || (!track.heights.empty() && egg->center().y > track.heights.back().second + 1)) {
            track = {};
            if (!egg) return;
        }
        if (lineCentre < 0) return;
        const float y = egg->center().y;
        // An egg that waits above the screen has not started its fall: only moving heights count.
        if (!track.heights.empty() && y >= track.heights.back().second) track.heights.clear();
        if (track.heights.empty() || track.heights.back().first < seenAt)
            track.heights.emplace_back(seenAt, y);
        // The first height may be from before the fall began within that step: measure after it.
        if (track.planned || track.heights.size() < 7) return;
        const auto& [t0, y0] = track.heights[track.heights.size() - 6];
        const auto& [t1, y1] = track.heights.back();
        const double speed = (y0 - y1) / (t1 - t0);  // points a second, downwards
        if (speed <= 1) return;                      // still waiting to drop
        // The egg's centre rests on the line half an egg above the line picture's centre.
        const float catchLine = lineCentre + 0.5f * egg->box.size.height;
        const float face = catchLine - kFaceBelowLine;
        // Aim for the catch line, but never so late that an unsteady tap lets the egg through.
        const float aim =
            std::max(catchLine - 0.5f * kFaceBelowLine, face + float(kSafety * limits().timingSd * speed));
        const double reach = t1 + (y1 - aim) / speed;
        const double at = reach + timingError();
        if (at < now) return;
        hands().tap(lane, {laneX(lane), kButtonRowY}, at);
        track.planned = true;
    }

    std::array<Track, 3> tracks_;
};

const StrategyRegistrar registrar(1, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage01Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
