#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "Screen.h"

namespace eng {
class Node;
}

namespace playtest {

// Seconds of the session's virtual clock since it began: it runs on while the game is stopped in the
// background, unlike the director's game time.
double sessionTime();
void setSessionStart(double clockSeconds);

// What is on screen now: the running scene's first layer and its visible nodes in drawing order.
Screen captureScreen();

// The `look` answer for a screen.
nlohmann::json screenToJson(const Screen& screen);

// The class name of a node without namespaces ("GameScene").
std::string className(const eng::Node& node);

// Tells the stage hosted on screen, if any: its number and state. The play layer fills it in.
struct StageProbe {
    int number = 0;
    int state = -1;
};
void setStageProbe(std::function<StageProbe()> probe);
// The stage on screen now; number 0 and state -1 when there is none.
StageProbe stageOnScreen();

// Tells the alert the host has open, if any. The session's host fills it in.
void setAlertProbe(std::function<std::optional<SeenAlert>()> probe);

// Tells the score and stars the result screen shows. The play layer fills it in.
struct ResultProbe {
    double score = 0;
    int stars = 0;
};
void setResultProbe(std::function<ResultProbe()> probe);
const std::function<ResultProbe()>& resultProbe();

}  // namespace playtest
