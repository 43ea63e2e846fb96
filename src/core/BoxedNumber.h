#pragma once

#include <type_traits>

#include "engine/base/Object.h"

// One number as an engine object, so that it can live in engine arrays: stages keep their grading
// thresholds as floats and their round tables as ints. It never changes once made.
// Ownership is the engine's: the creator gets an autoreleased object that an array retains.
template <class T>
class BoxedNumber : public eng::Object {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float>,
                  "a boxed number holds an int or a float");

  public:
    BoxedNumber() {
        T probe{};
        validateType(probe);
    }

    // Never null: making the value cannot fail.
    static BoxedNumber* numberWithValue(T value) {
        auto* number = new BoxedNumber;
        if (!number->initWithValue(value)) {
            number->release();
            return nullptr;
        }
        number->autorelease();
        return number;
    }

    bool initWithValue(T value) {
        value_ = value;
        return true;
    }
    virtual T getValue() const { return value_; }
    // Only T binds here; the check is made when the type is compiled.
    void validateType(const T& /*value*/) const {}

  private:
    T value_ = 0;
};
