#pragma once

#include <array>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace eng {
class LabelTTF;
class ProgressTimer;
}  // namespace eng

// A customer's (and her column arrow's) status.
enum kS43_PeopleStatus_Return : int {
    kS43_None = 0,      // machine up, nobody there
    kS43_Arriving = 1,  // rising into view
    kS43_Leaving = 2,   // released, going
    kS43_Waiting = 3,   // waiting for the machine: patience drains
    kS43_Running = 4,   // under the running machine: patience held
    kS43_Finished = 5,  // done, waiting to be released: patience drains
    kS43_Failed = 6,    // patience ran out while finished
    kS43_TimedOut = 7,  // patience ran out while waiting for the machine
};

// The stage's pictures, by index: the people and machines use 7 to 16.
extern const std::array<const char*, 17> kStage43Pictures;

// One column of stage 43: a machine hanging over the spot where a customer rises, her patience
// bar behind her and its percentage. Patience drains 1 % every 0.1 s while she waits.
class S43_People : public eng::Node {
  public:
    S43_People();
    ~S43_People() override;
    bool init() override;
    static S43_People* create();

    // `node` is unused: the form lets an action sequence call it.
    void setStatus(eng::Node* node, kS43_PeopleStatus_Return status);
    kS43_PeopleStatus_Return getStatus() const { return customerStatus_; }
    // Back to an empty column, every animation and timer of the column stopped.
    void refreshModel();
    void callFog();
    float getPercentage() const;
    // The patience drain, every 0.1 s while scheduled and not paused.
    void update(float dt) override;

  private:
    const char* picture(int tableIndex) const;
    float pictureHeight(int tableIndex) const;
    float scaledDraw(int spread) const;
    void arrive(float h);
    void startMachine(float h);
    void finish();
    void leave(float h);
    void fail(float h);
    void clear();
    void showPercentage();

    std::array<int, 4> customerPictures_ = {13, 14, 15, 16};
    kS43_PeopleStatus_Return customerStatus_ = kS43_None;
    eng::Sprite* customerSprite_ = nullptr;
    eng::Sprite* machineSprite_ = nullptr;
    eng::Sprite* machineMask_ = nullptr;
    int servedCount_ = 0;
    eng::ProgressTimer* patienceBar_ = nullptr;
    eng::LabelTTF* patienceLabel_ = nullptr;
};

// The arrow over a column's button: down to start the machine, up to release the customer.
class S43_BntStatus : public eng::Sprite {
  public:
    bool init() override;
    static S43_BntStatus* create();
    void setStatus(kS43_PeopleStatus_Return status);
    kS43_PeopleStatus_Return getStatus() const { return customerStatus_; }

  private:
    kS43_PeopleStatus_Return customerStatus_ = kS43_None;
};
