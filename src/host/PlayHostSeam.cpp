/*
 * Keeps one process-wide hook that setEnterStageHook replaces; enterStageOf answers false without
 * a node or hook.
 */
#include "host/PlayHostSeam.h"

namespace jiffy {

namespace {
EnterStageHook& hook() {
    static EnterStageHook installed;
    return installed;
}
}  // namespace

void setEnterStageHook(EnterStageHook newHook) {
    hook() = std::move(newHook);
}

bool enterStageOf(eng::Node* node) {
    return node && hook() && hook()(node);
}

}  // namespace jiffy
