#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace playtest {

// One visible node as `look` shows it.
struct SeenNode {
    std::string picture;  // the name the game asked for, without suffixes; empty for texts
    std::string text;     // a label's text; empty for pictures
    eng::Rect box;        // world box, design points
    float rotation = 0;
    int opacity = 255;
    eng::Color3B color;
    // The part of its picture a sprite shows, in points from the picture's top-left corner; empty
    // when it shows the whole picture (as a person sees which piece of a cut-up picture it is).
    eng::Rect part;

    eng::Vec2 center() const { return box.center(); }
};

// The host alert in front of the screen, as the game asked for it.
struct SeenAlert {
    std::string tag, title, message;
    std::vector<std::string> buttons;
};

// What is on screen at one moment: everything a player may know.
struct Screen {
    double time = 0;
    std::string screen;   // class of the running scene's first layer
    int stageNumber = 0;  // 0 when no stage is hosted
    int stageState = -1;  // the stage's state, -1 when none
    bool alertOpen = false;
    std::optional<SeenAlert> alert;  // set exactly when alertOpen
    std::vector<SeenNode> nodes;     // in drawing order

    const SeenNode* find(const std::string& picture) const;
    std::vector<const SeenNode*> findAll(const std::string& picture) const;
    const SeenNode* findText(const std::string& text) const;
};

}  // namespace playtest
