#pragma once

#include <string>

#include "engine/base/Object.h"

// One person's score for one stage: a friend's or the player's own.
class FBRecord : public eng::Object {
  public:
    bool init() { return true; }
    static FBRecord* create() { return eng::makeAutoreleased<FBRecord>(); }
    static FBRecord* create(std::string userId, std::string name, std::string score) {
        FBRecord* record = create();
        record->userId = std::move(userId);
        record->name = std::move(name);
        record->score = std::move(score);
        return record;
    }

    std::string userId;
    std::string name;   // empty when the person has none
    std::string score;  // a decimal text in the stage's own unit
};
