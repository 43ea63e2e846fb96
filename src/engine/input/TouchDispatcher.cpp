/*
 * Routes each touch event first to targeted handlers, finger by finger, then passes the fingers
 * not swallowed to standard handlers as one set; back key and tilt go straight to their own kinds.
 * Handlers may be added or removed from inside the call-backs. Three pieces of shared state allow
 * this: generation_ hides newcomers from the current event, the removed flag silences a handler at
 * once, and dispatching_ puts off the actual erasing until the outermost event is over.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>

#include "engine/scene/Layer.h"

namespace eng {

TouchDispatcher& TouchDispatcher::shared() {
    static TouchDispatcher dispatcher;
    return dispatcher;
}

void TouchDispatcher::add(Layer* layer, Kind kind, int priority, bool swallows) {
    // Only one live handler of a kind per layer.
    for (auto& h : handlers_)
        if (!h->removed && h->layer == layer && h->kind == kind) return;
    auto handler = std::make_unique<Handler>();
    handler->layer = layer;
    handler->kind = kind;
    handler->priority = priority;
    handler->swallows = swallows;
    handler->order = nextOrder_++;
    handler->generation = generation_;
    handlers_.push_back(std::move(handler));
}

void TouchDispatcher::removeKind(Layer* layer, Kind kind) {
    for (auto& h : handlers_)
        if (h->layer == layer && h->kind == kind) h->removed = true;
    compact();
}

void TouchDispatcher::addStandardHandler(Layer* layer, int priority) {
    add(layer, Kind::Standard, priority, false);
}

void TouchDispatcher::addTargetedHandler(Layer* layer, int priority, bool swallows) {
    add(layer, Kind::Targeted, priority, swallows);
}

void TouchDispatcher::removeHandlers(Layer* layer) {
    // Back key and accelerometer handlers of the layer stay on.
    for (auto& h : handlers_)
        if (h->layer == layer && (h->kind == Kind::Standard || h->kind == Kind::Targeted)) h->removed = true;
    compact();
}

void TouchDispatcher::addBackKeyHandler(Layer* layer) {
    add(layer, Kind::BackKey, 0, false);
}
void TouchDispatcher::removeBackKeyHandler(Layer* layer) {
    removeKind(layer, Kind::BackKey);
}
void TouchDispatcher::addAccelerometerHandler(Layer* layer) {
    add(layer, Kind::Accelerometer, 0, false);
}
void TouchDispatcher::removeAccelerometerHandler(Layer* layer) {
    removeKind(layer, Kind::Accelerometer);
}

// Lists the live handlers of a kind in calling order. One added during event 7 has generation 7
// and fails 7 < 7; in event 8 it passes. The pointers stay valid only while dispatching_ is above
// zero, since compact() may free the handlers otherwise.
std::vector<TouchDispatcher::Handler*> TouchDispatcher::snapshot(Kind kind) const {
    std::vector<Handler*> list;
    for (const auto& h : handlers_)
        if (!h->removed && h->kind == kind && h->generation < generation_) list.push_back(h.get());
    std::stable_sort(list.begin(), list.end(), [](const Handler* a, const Handler* b) {
        return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
    });
    return list;
}

bool TouchDispatcher::isClaimedBySwallower(int touchId) const {
    return std::find(swallowed_.begin(), swallowed_.end(), touchId) != swallowed_.end();
}

void TouchDispatcher::dispatch(TouchPhase phase, const TouchSet& touches) {
    if (touches.empty()) return;
    ++generation_;  // handlers added from here on wait for the next event
    ++dispatching_;
    // Holds the touches, so that a handler that clears other references does not leave the later
    // ones with a dead pointer.
    std::vector<Ref<Touch>> held(touches.begin(), touches.end());
    TouchSet rest;
    const bool ending = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;

    const auto targeted = snapshot(Kind::Targeted);
    for (Touch* touch : touches) {
        // A finger just down starts unswallowed. For later phases the record in swallowed_
        // decides, so the finger stays hidden from standard handlers even when its claimer has
        // since been removed.
        bool swallowed = phase != TouchPhase::Began && isClaimedBySwallower(touch->id());
        for (Handler* h : targeted) {
            if (h->removed) continue;
            // The call-back may drop the last other reference to the layer.
            Ref<Layer> keep(h->layer);
            auto claim = std::find(h->claimed.begin(), h->claimed.end(), touch->id());
            if (phase == TouchPhase::Began) {
                // A handler that switches itself off inside touchBegan() gets no claim even if it
                // returns true; the finger goes on to the next handler.
                if (h->layer->touchBegan(touch) && !h->removed) {
                    h->claimed.push_back(touch->id());
                    if (h->swallows) {
                        swallowed_.push_back(touch->id());
                        swallowed = true;
                        break;
                    }
                }
            } else if (claim != h->claimed.end()) {
                // The claim goes before the call-back, while the iterator is still valid. Say
                // finger 3 was swallowed: its id leaves claimed here and swallowed_ below, so a
                // new finger 3 is offered afresh.
                if (ending) h->claimed.erase(claim);
                if (phase == TouchPhase::Moved)
                    h->layer->touchMoved(touch);
                else if (phase == TouchPhase::Ended)
                    h->layer->touchEnded(touch);
                else
                    h->layer->touchCancelled(touch);
                // Handlers further down were not offered this finger when it came down.
                if (h->swallows) break;
            }
        }
        // A finger claimed by a handler that does not swallow also goes to the standard handlers.
        if (!swallowed) rest.push_back(touch);
        if (ending) std::erase(swallowed_, touch->id());
    }

    if (!rest.empty()) {
        // This snapshot is taken after the targeted call-backs, so standard handlers they switched
        // off are already left out.
        for (Handler* h : snapshot(Kind::Standard)) {
            if (h->removed) continue;
            Ref<Layer> keep(h->layer);
            switch (phase) {
                case TouchPhase::Began:
                    h->layer->touchesBegan(rest);
                    break;
                case TouchPhase::Moved:
                    h->layer->touchesMoved(rest);
                    break;
                case TouchPhase::Ended:
                    h->layer->touchesEnded(rest);
                    break;
                case TouchPhase::Cancelled:
                    h->layer->touchesCancelled(rest);
                    break;
            }
        }
    }
    --dispatching_;
    compact();
}

void TouchDispatcher::dispatchBackKey() {
    ++generation_;
    ++dispatching_;
    for (Handler* h : snapshot(Kind::BackKey)) {
        if (h->removed) continue;
        Ref<Layer> keep(h->layer);
        h->layer->keyBackClicked();
    }
    --dispatching_;
    compact();
}

void TouchDispatcher::dispatchAcceleration(const Acceleration& reading) {
    ++generation_;
    ++dispatching_;
    for (Handler* h : snapshot(Kind::Accelerometer)) {
        if (h->removed) continue;
        Ref<Layer> keep(h->layer);
        h->layer->didAccelerate(reading);
    }
    --dispatching_;
    compact();
}

void TouchDispatcher::compact() {
    // Events can nest, and an outer one still walks raw handler pointers, so erasing waits until
    // the count is back to zero.
    if (dispatching_ > 0) return;
    std::erase_if(handlers_, [](const std::unique_ptr<Handler>& h) { return h->removed; });
}

void TouchDispatcher::clear() {
    // Only marked here, since clear() may be called from a handler; compact() erases them now or
    // when the event ends.
    for (auto& h : handlers_) h->removed = true;
    swallowed_.clear();
    compact();
}

}  // namespace eng
