#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace eng {

// One finger, in design points. The same object lives from the finger's down to its up.
class Touch : public Object {
  public:
    Touch(int id, Vec2 location) : id_(id), location_(location), previous_(location), start_(location) {}
    bool init() { return true; }

    int id() const { return id_; }
    Vec2 location() const { return location_; }
    Vec2 previousLocation() const { return previous_; }
    Vec2 startLocation() const { return start_; }
    void moveTo(Vec2 location) {
        previous_ = location_;
        location_ = location;
    }

  private:
    int id_;
    Vec2 location_, previous_, start_;
};

using TouchSet = std::vector<Touch*>;

// A tilt reading in g: x positive with the right edge down, y positive with the top edge down; a
// phone lying flat, face up, reads (0, 0, -1). Timestamps are nanoseconds and never wrap.
struct Acceleration {
    double x = 0, y = 0, z = -1;
    std::int64_t timestamp = 0;
};

}  // namespace eng
