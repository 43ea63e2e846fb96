#pragma once

#include <string_view>

#include "engine/base/Geometry.h"

// One target resource: the screen it is made for, the design space used with it, and its name,
// which also picks the picture suffix (Utility::addSuffix).
struct tagResource {
    eng::Size size;        // pixels of the screen the resource is made for
    eng::Size designSize;  // design points laid out on that screen
    char name[10] = {};    // at most 9 characters, NUL-terminated ("R_mdpi")

    std::string_view nameView() const { return name; }
};

// The screen manager: one object, built at load, that chooses the target resource at launch and
// then answers every layout question in design points. All layout is written for the 320 x 533
// space of "R_mdpi", which every Android device gets; the engine scales it to the screen.
// Every accessor is meaningful once detectTarget() has run (once, at launch, before any screen).
class D {
  public:
    // Detects the device's target, fits the director to it; returns the one object.
    static D* detectTarget();
    static D* sharedScreenMgr();

    // The window in design points, and its centre.
    static float W();
    static float H();
    static float CX() { return W() / 2; }
    static float CY() { return H() / 2; }
    static eng::Vec2 Center() { return {W() / 2, H() / 2}; }
    static eng::Size getWinSize();

    // Resource pixels per design point: the larger of the two axes, and each axis.
    static float SF();
    static float SFX();
    static float SFY();

    // A copy of the chosen target; callers compare its name to choose layouts.
    static tagResource getTargetResource();
    // The chosen row of the target table: 6 on Android; 0, 1, 2 or 4 on iPhone and iPad.
    static unsigned getPlatMode();

    // The Android row, "R_mdpi", whatever the frame; sets the platform mode to 6.
    tagResource android_getDR(eng::Size frameSize);
    // The iPhone or iPad row whose size is exactly the frame; row 4 when none is.
    tagResource iOS_getDR(eng::Size frameSize);

    // Runs the detection on this object (see detectTarget).
    D* init();
    // Prints nothing; kept for callers that chain it.
    D* printInfo() { return this; }

  private:
    void turnTableToLandscape();
    void chooseResource();
    void fitDirector();

    int platform_ = 0;       // the engine's target-platform code at detection (3 Android)
    unsigned platMode_ = 0;  // index of the chosen row of the target table
    bool landscape_ = false;
    float scaleX_ = 0, scaleY_ = 0, scale_ = 0;
    eng::Size frameSize_;  // pixels
    tagResource resource_;
    eng::Size winSize_;  // design points, read back from the director
};
