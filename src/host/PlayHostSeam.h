#pragma once

#include <functional>

namespace eng {
class Node;
}

namespace jiffy {

// How the host's fake-intro tap reaches the play host, which lives in a higher layer: the play
// layer installs a hook at start-up that starts the stage when `node` is a play host and answers
// whether it was one.
using EnterStageHook = std::function<bool(eng::Node* node)>;
void setEnterStageHook(EnterStageHook hook);
// Runs the hook on `node`; false when no hook is installed or `node` is no play host.
bool enterStageOf(eng::Node* node);

}  // namespace jiffy
