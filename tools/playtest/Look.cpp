#include "Look.h"

#include <cxxabi.h>

#include <cmath>
#include <memory>
#include <typeinfo>

#include "engine/director/Director.h"
#include "engine/scene/Layer.h"

namespace playtest {

namespace {

double rounded(double value) {
    return std::round(value * 10) / 10;
}

float worldRotation(const eng::Node& node) {
    float degrees = 0;
    for (const eng::Node* n = &node; n; n = n->parent()) degrees += n->rotation();
    return degrees;
}

int worldOpacity(const eng::Node& node) {
    return node.opacity();
}

void collect(const eng::Node& node, nlohmann::json& out) {
    if (!node.isVisible()) return;
    // Drawing order: children below zero, the node, the rest.
    std::vector<const eng::Node*> ordered(node.children().begin(), node.children().end());
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const eng::Node* a, const eng::Node* b) { return a->zOrder() < b->zOrder(); });
    auto it = ordered.begin();
    for (; it != ordered.end() && (*it)->zOrder() < 0; ++it) collect(**it, out);
    std::string picture, text;
    node.describe(picture, text);
    if (!picture.empty() || !text.empty()) {
        const eng::Rect box = node.worldBoundingBox();
        nlohmann::json entry;
        if (!picture.empty()) entry["picture"] = picture;
        if (!text.empty()) entry["text"] = text;
        entry["box"] = {rounded(box.minX()), rounded(box.minY()), rounded(box.size.width),
                        rounded(box.size.height)};
        entry["rotation"] = rounded(worldRotation(node));
        entry["opacity"] = worldOpacity(node);
        const eng::Color3B c = node.color();
        entry["color"] = {c.r, c.g, c.b};
        out.push_back(std::move(entry));
    }
    for (; it != ordered.end(); ++it) collect(**it, out);
}

}  // namespace

std::string className(const eng::Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const auto colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

nlohmann::json lookAtScreen() {
    nlohmann::json nodes = nlohmann::json::array();
    nlohmann::json screen = nullptr;
    if (const eng::Scene* scene = eng::Director::shared().runningScene()) {
        for (const eng::Node* child : scene->children())
            if (dynamic_cast<const eng::Layer*>(child)) {
                screen = className(*child);
                break;
            }
        collect(*scene, nodes);
    }
    return {{"screen", screen}, {"nodes", std::move(nodes)}};
}

}  // namespace playtest
