/*
 * Finds nodes of a captured screen by exact picture name or text, in drawing order, so the first
 * match is the one drawn earliest; the returned pointers last only as long as the screen's node
 * list stays unchanged.
 */
#include "Screen.h"

namespace playtest {

const SeenNode* Screen::find(const std::string& picture) const {
    for (const SeenNode& node : nodes)
        if (node.picture == picture) return &node;
    return nullptr;
}

std::vector<const SeenNode*> Screen::findAll(const std::string& picture) const {
    std::vector<const SeenNode*> found;
    for (const SeenNode& node : nodes)
        if (node.picture == picture) found.push_back(&node);
    return found;
}

const SeenNode* Screen::findText(const std::string& text) const {
    for (const SeenNode& node : nodes)
        if (node.text == text) return &node;
    return nullptr;
}

}  // namespace playtest
