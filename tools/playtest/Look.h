#pragma once

#include <nlohmann/json.hpp>

namespace eng {
class Node;
}

namespace playtest {

// What is on screen: the running scene's class and its visible nodes in drawing order.
nlohmann::json lookAtScreen();

// The class name of a node without namespaces ("GameScene").
std::string className(const eng::Node& node);

}  // namespace playtest
