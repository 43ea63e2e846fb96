/*
 * Ends object lifetimes: the last release() deletes, and the pool stores references that drain()
 * drops later. A watched object tells the registered watchers from its destructor. The pool and
 * the watcher list are shared by the whole process without a lock, so all this belongs on one
 * thread.
 */
#include "engine/base/Object.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace eng {

namespace {

// A function-local static is built on first use, so static initialisers elsewhere can already call
// this.
std::vector<Object*>& pool() {
    static std::vector<Object*> objects;
    return objects;
}

std::vector<ObjectWatcher*>& watchers() {
    static std::vector<ObjectWatcher*> list;
    return list;
}

}  // namespace

// Derived parts are already destroyed here, so a watcher may compare the pointer but not use it as
// its former type.
Object::~Object() {
    if (watched_) {
        // Copy: a watcher may remove itself while being told.
        const auto current = watchers();
        for (ObjectWatcher* watcher : current) watcher->objectDestroyed(this);
    }
}

void Object::release() {
    assert(references_ > 0);
    if (--references_ == 0) delete this;
}

Object* Object::autorelease() {
    AutoreleasePool::add(this);
    return this;
}

void AutoreleasePool::add(Object* object) {
    pool().push_back(object);
}

void AutoreleasePool::drain() {
    // Releasing may free objects whose destructors autorelease others; keep going until empty.
    while (!pool().empty()) {
        std::vector<Object*> batch;
        // Swapped out first, because a destructor that autoreleases would otherwise grow the
        // vector being walked.
        batch.swap(pool());
        for (Object* object : batch) object->release();
    }
}

std::size_t AutoreleasePool::size() {
    return pool().size();
}

void ObjectWatcher::add(ObjectWatcher* watcher) {
    watchers().push_back(watcher);
}

void ObjectWatcher::remove(ObjectWatcher* watcher) {
    std::erase(watchers(), watcher);
}

}  // namespace eng
