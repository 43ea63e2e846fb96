/*
 * Flattens the running scene into a list of the visible nodes that have a picture or text, in
 * drawing order, and turns that list into JSON. What the scene tree does not tell, the stage and
 * the open alert, comes from probe functions that other code registers; an unset probe leaves its
 * part of the screen at the defaults. Times count from a session start held here, which
 * captureScreen() and the event log share through sessionTime().
 */
#include "Look.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <typeinfo>

#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace playtest {

namespace {

// The static lives inside the function, so it is built on first use and can be set even during
// another file's static initialisation. Until then it is empty, and calling an empty std::function
// throws, so readers test it first.
std::function<StageProbe()>& stageProbe() {
    static std::function<StageProbe()> probe;
    return probe;
}

std::function<ResultProbe()>& mutableResultProbe() {
    static std::function<ResultProbe()> probe;
    return probe;
}

double rounded(double value) {
    return std::round(value * 10) / 10;
}

// An empty rectangle means there is no part to report: the node is no sprite, has no texture, or
// shows the whole of it. On a 64 by 64 texture, a rectangle of 64 by 64 at the origin gives the
// empty result, and one of 32 by 64 is returned as it is.
eng::Rect shownPart(const eng::Node& node) {
    const auto* sprite = dynamic_cast<const eng::Sprite*>(&node);
    if (!sprite || !sprite->texture()) return {};
    const eng::Rect rect = sprite->textureRect();
    const eng::Size whole = sprite->texture()->contentSize();
    const bool all = rect.minX() <= 0 && rect.minY() <= 0 && rect.size.width >= whole.width &&
                     rect.size.height >= whole.height;
    return all ? eng::Rect{} : rect;
}

// A hidden node ends the walk for its whole subtree. Rotation adds up on the way down, so a child
// turned 15 under a parent turned 30 is reported as 45.
void collect(const eng::Node& node, float parentRotation, std::vector<SeenNode>& out) {
    if (!node.isVisible()) return;
    const float rotation = parentRotation + node.rotation();
    // Drawing order: children below zero, the node itself, the rest (ties in order of adding).
    std::vector<const eng::Node*> ordered(node.children().begin(), node.children().end());
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const eng::Node* a, const eng::Node* b) { return a->zOrder() < b->zOrder(); });
    auto it = ordered.begin();
    // For children with z orders 2, -1 and 0, the output is -1, the node itself, 0, then 2. The
    // iterator carries on in the second loop, so no child is visited twice.
    for (; it != ordered.end() && (*it)->zOrder() < 0; ++it) collect(**it, rotation, out);
    SeenNode seen;
    node.describe(seen.picture, seen.text);
    // A node with neither picture nor text adds no entry, but its children are still walked.
    if (!seen.picture.empty() || !seen.text.empty()) {
        seen.box = node.worldBoundingBox();
        seen.rotation = rotation;
        seen.opacity = node.opacity();
        seen.color = node.color();
        seen.part = shownPart(node);
        out.push_back(std::move(seen));
    }
    for (; it != ordered.end(); ++it) collect(**it, rotation, out);
}

}  // namespace

void setStageProbe(std::function<StageProbe()> probe) {
    stageProbe() = std::move(probe);
}

StageProbe stageOnScreen() {
    return stageProbe() ? stageProbe()() : StageProbe{};
}

const std::function<ResultProbe()>& resultProbe() {
    return mutableResultProbe();
}

void setResultProbe(std::function<ResultProbe()> probe) {
    mutableResultProbe() = std::move(probe);
}

// typeid on the reference gives the object's real class, not Node. The demangled text is allocated
// with malloc, so it is released with free; if demangling fails, the raw name is used. Only what
// follows the last "::" is kept, so "game::MenuLayer" becomes "MenuLayer".
std::string className(const eng::Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const auto colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

namespace {
std::function<std::optional<SeenAlert>()>& alertProbe() {
    static std::function<std::optional<SeenAlert>()> probe;
    return probe;
}
}  // namespace

namespace {
// Zero until setSessionStart() is called, so session time equals the engine clock's own reading
// before that.
double sessionStart = 0;
}  // namespace

void setSessionStart(double clockSeconds) {
    sessionStart = clockSeconds;
}

double sessionTime() {
    return eng::Clock::current().now() - sessionStart;
}

void setAlertProbe(std::function<std::optional<SeenAlert>()> probe) {
    alertProbe() = std::move(probe);
}

Screen captureScreen() {
    Screen screen;
    screen.time = sessionTime();
    // Without a running scene the name and node list stay empty, while time, stage and alert are
    // still filled in. The first direct child that is a Layer names the screen; later layers only
    // add nodes.
    if (const eng::Scene* scene = eng::Director::shared().runningScene()) {
        for (const eng::Node* child : scene->children())
            if (dynamic_cast<const eng::Layer*>(child)) {
                screen.screen = className(*child);
                break;
            }
        collect(*scene, 0, screen.nodes);
    }
    if (stageProbe()) {
        const StageProbe stage = stageProbe()();
        screen.stageNumber = stage.number;
        screen.stageState = stage.state;
    }
    if (alertProbe()) screen.alert = alertProbe()();
    screen.alertOpen = screen.alert.has_value();
    return screen;
}

// Boxes, parts and rotations are rounded to one decimal, so 12.34 is written as 12.3. Picture,
// text and part are left out of a node when empty, whereas a missing screen, stage or alert is
// written as null.
nlohmann::json screenToJson(const Screen& screen) {
    nlohmann::json nodes = nlohmann::json::array();
    for (const SeenNode& seen : screen.nodes) {
        nlohmann::json entry;
        if (!seen.picture.empty()) entry["picture"] = seen.picture;
        if (!seen.text.empty()) entry["text"] = seen.text;
        entry["box"] = {rounded(seen.box.minX()), rounded(seen.box.minY()), rounded(seen.box.size.width),
                        rounded(seen.box.size.height)};
        entry["rotation"] = rounded(seen.rotation);
        entry["opacity"] = seen.opacity;
        entry["color"] = {seen.color.r, seen.color.g, seen.color.b};
        if (seen.part.size.width > 0)
            entry["part"] = {rounded(seen.part.minX()), rounded(seen.part.minY()),
                             rounded(seen.part.size.width), rounded(seen.part.size.height)};
        nodes.push_back(std::move(entry));
    }
    nlohmann::json stage = nullptr;
    // A list of pairs that each start with a string becomes a JSON object; the plain number lists
    // above become arrays. A stage number of 0 or less counts as no stage.
    if (screen.stageNumber > 0) stage = {{"number", screen.stageNumber}, {"state", screen.stageState}};
    nlohmann::json alert = nullptr;
    if (screen.alert)
        alert = {{"tag", screen.alert->tag},
                 {"title", screen.alert->title},
                 {"message", screen.alert->message},
                 {"buttons", screen.alert->buttons}};
    return {{"time", std::round(screen.time * 1000) / 1000},
            {"screen", screen.screen.empty() ? nlohmann::json(nullptr) : nlohmann::json(screen.screen)},
            {"stage", stage},
            {"alert", alert},
            {"nodes", std::move(nodes)}};
}

}  // namespace playtest
