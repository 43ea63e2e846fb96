#pragma once

#include "engine/scene/Sprite.h"

// One alarm clock of stage 33: its body in one of four pictures (whole, hit once, hit twice,
// smashed), its bells on top and its two hands, and its looping alarm.
class AlarmClock : public eng::Sprite {
  public:
    enum Status { kNormal = 0, kRinging = 1, kFirstHit = 2, kSecondHit = 3, kSmashed = 4 };

    ~AlarmClock() override;
    static AlarmClock* create();
    bool init() override;

    // Any other value does nothing.
    void changeStatus(int status);
    void changeStatusNormal();
    void changeStatusTimeUp();
    void changeStatusHit1();
    void changeStatusHit2();
    void changeStatusHit3();

    void stopSfx();
    // Plays the alarm afresh when one was playing (after a pause silenced every effect).
    void resumeSfx();

  private:
    void ringAgain();
    void hideFace();

    eng::Sprite* bell_ = nullptr;
    eng::Sprite* fixedHand_ = nullptr;
    eng::Sprite* spinningHand_ = nullptr;
    unsigned alarmSoundId_ = 0;  // 0 while no alarm plays
};
