#pragma once

namespace jiffy::desktop {

enum class Arrow { Left, Right, Up, Down };

// The arrow keys as a tilt sensor. A held key leans the phone towards kFullTilt g on its axis in
// kRampSeconds; released, the reading goes back to level at the same rate. With Shift held the
// keys lean only to kGentleTilt g, at the same rate, for steering that needs a slow, steady slide
// (a face that slides while the phone is tilted); Shift pressed or let go with an arrow held moves
// the reading to the new lean. Left/right lean x (right edge down is positive), up/down lean y (up
// arrow lifts the top edge: negative). z keeps the reading at 1 g, face up (negative). A key tapped
// more briefly than the lean to kTapTilt takes (or to the gentle lean, with Shift) still finishes
// that lean before going back, so a quick tap jerks the phone as a flick of the wrist would,
// however short the press. A press owes the gentlest of the leans that were in force while it was
// held, and once the reading has leant that far it owes nothing: letting go of Shift a moment
// before the arrow ends a gentle slide where it is, instead of jerking the phone to kTapTilt.
class KeyTilt {
  public:
    static constexpr double kFullTilt = 0.7;      // g
    static constexpr double kRampSeconds = 0.25;  // from level to full tilt
    static constexpr double kTapTilt = 0.35;      // g, the least lean of one tap
    static constexpr double kGentleTilt = 0.15;   // g, with Shift held

    void setArrow(Arrow arrow, bool held);
    void setGentle(bool gentle);
    // Moves the reading towards where the held keys point. True when it moved.
    bool advance(double seconds);
    // True when the reading rests where the keys point.
    bool isSettled() const;
    double x() const { return x_; }
    double y() const { return y_; }
    double z() const;
    // Where the held keys point.
    double targetX() const;
    double targetY() const;

  private:
    double lean() const { return gentle_ ? kGentleTilt : kFullTilt; }
    double tapLean() const { return gentle_ ? kGentleTilt : kTapTilt; }

    bool held_[4] = {false, false, false, false};
    double owed_[4] = {0, 0, 0, 0};  // g, the least lean a held key's press still has to reach
    bool gentle_ = false;
    double x_ = 0, y_ = 0;
    double tapX_ = 0, tapY_ = 0;  // the lean a short tap still owes, 0 when none
};

}  // namespace jiffy::desktop
