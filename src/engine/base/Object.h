#pragma once

#include <cstdint>
#include <utility>

namespace eng {

// The root of everything the engine owns by reference count.
//
// A new object starts with one reference. Factories (`T::create()`) hand it to the autorelease pool,
// which drops that reference at the end of the step, so an object that nobody retained by then is
// freed. Game code never calls retain() or release(): a member that must keep an object holds a
// Ref<T>, and the scene graph, the action manager and the scheduler retain what they hold.
class Object {
  public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    void retain() { ++references_; }
    void release();
    // Hands one reference to the current autorelease pool; returns this.
    Object* autorelease();
    unsigned referenceCount() const { return references_; }

    // Something that keeps a pointer to this object without a reference (an observer list, a touch
    // handler, a timer) registers here, so that the pointer ends with its owner and never dangles.
    void markWatched() { watched_ = true; }

  private:
    unsigned references_ = 1;
    bool watched_ = false;
};

// Frees, at the end of each step, the references that factories handed it.
class AutoreleasePool {
  public:
    static void add(Object* object);
    // Releases everything added so far, including what is added while draining.
    static void drain();
    static std::size_t size();
};

// Is told when a watched object dies. The notification centre, the scheduler and the touch
// dispatcher implement it to drop their entries for that object.
class ObjectWatcher {
  public:
    virtual ~ObjectWatcher() = default;
    virtual void objectDestroyed(Object* object) = 0;

    static void add(ObjectWatcher* watcher);
    static void remove(ObjectWatcher* watcher);
};

// A strong reference: retains what it holds, releases it when it lets go.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(T* object) : object_(object) { retainHeld(); }  // implicit by design
    Ref(const Ref& other) : object_(other.object_) { retainHeld(); }
    Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <class U>
    Ref(const Ref<U>& other) : object_(other.get()) {  // as from Derived* to Base*
        retainHeld();
    }
    ~Ref() { releaseHeld(); }

    Ref& operator=(T* object) {
        if (object != object_) {
            T* old = object_;
            object_ = object;
            retainHeld();
            if (old) old->release();
        }
        return *this;
    }
    Ref& operator=(const Ref& other) {
        if (this != &other) *this = other.object_;
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            releaseHeld();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    operator T*() const { return object_; }  // reads like the raw pointer it wraps
    void reset() { *this = nullptr; }

  private:
    void retainHeld() {
        if (object_) object_->retain();
    }
    void releaseHeld() {
        if (object_) std::exchange(object_, nullptr)->release();
    }
    T* object_ = nullptr;
};

// new, init, autorelease; null when init fails. The shape of every static create().
template <class T, class... Args>
T* makeAutoreleased(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    if (!object->init()) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace eng
