#include "core/D.h"

#include <array>

#include "engine/director/Director.h"
#include "engine/platform/TargetPlatform.h"

namespace {

constexpr unsigned kAndroidRow = 6;
constexpr unsigned kFallbackAppleRow = 4;
constexpr unsigned kLastAppleRow = 4;

// In the order of the platform-mode index; rows 3 and 4 are the same. Stored for a portrait
// screen; a landscape start turns them.
std::array<tagResource, 9> targets = {{
    {{1536, 2048}, {360, 480}, "R_iPad3"},
    {{768, 1024}, {360, 480}, "R_iPad2"},
    {{640, 1136}, {320, 568}, "R_iPhone5"},
    {{640, 960}, {320, 480}, "R_iPhone4"},
    {{640, 960}, {320, 480}, "R_iPhone4"},
    {{240, 400}, {240, 400}, "R_ldpi"},
    {{320, 533}, {320, 533}, "R_mdpi"},
    {{480, 800}, {480, 800}, "R_hdpi"},
    {{800, 1333}, {800, 1333}, "R_xhdpi"},
}};

D screenManager;

eng::Size turned(eng::Size size) {
    return {size.height, size.width};
}

}  // namespace

D* D::detectTarget() {
    return screenManager.init();
}

D* D::sharedScreenMgr() {
    return &screenManager;
}

float D::W() {
    return screenManager.winSize_.width;
}
float D::H() {
    return screenManager.winSize_.height;
}
eng::Size D::getWinSize() {
    return screenManager.winSize_;
}
float D::SF() {
    return screenManager.scale_;
}
float D::SFX() {
    return screenManager.scaleX_;
}
float D::SFY() {
    return screenManager.scaleY_;
}
tagResource D::getTargetResource() {
    return screenManager.resource_;
}
unsigned D::getPlatMode() {
    return screenManager.platMode_;
}

tagResource D::android_getDR(eng::Size /*frameSize*/) {
    platMode_ = kAndroidRow;
    return targets[kAndroidRow];
}

tagResource D::iOS_getDR(eng::Size frameSize) {
    platMode_ = kFallbackAppleRow;
    tagResource chosen = targets[kFallbackAppleRow];
    // The last exact match wins, so a 640 x 960 frame ends on row 4.
    for (unsigned row = 0; row <= kLastAppleRow; ++row) {
        if (targets[row].size == frameSize) {
            chosen = targets[row];
            platMode_ = row;
        }
    }
    return chosen;
}

D* D::init() {
    platform_ = int(eng::targetPlatform());
    const eng::Director& director = eng::Director::shared();
    frameSize_ = director.framePixels();
    landscape_ = frameSize_.width >= frameSize_.height;
    // Detection runs once per process: a second landscape run would turn the rows back.
    if (landscape_) turnTableToLandscape();
    chooseResource();
    fitDirector();
    return this;
}

void D::turnTableToLandscape() {
    for (tagResource& row : targets) {
        row.size = turned(row.size);
        row.designSize = turned(row.designSize);
    }
}

void D::chooseResource() {
    switch (eng::TargetPlatform(platform_)) {
        case eng::TargetPlatform::IPhone:
        case eng::TargetPlatform::IPad:
            resource_ = iOS_getDR(frameSize_);
            break;
        case eng::TargetPlatform::Android:
        default:
            // The game is made for Android's target; any other device is given the same.
            resource_ = android_getDR(frameSize_);
            break;
    }
}

void D::fitDirector() {
    eng::Director& director = eng::Director::shared();
    director.setDesignResolutionSize(resource_.designSize, eng::ResolutionPolicy::ShowAll);
    scaleX_ = resource_.size.width / resource_.designSize.width;
    scaleY_ = resource_.size.height / resource_.designSize.height;
    scale_ = scaleX_ < scaleY_ ? scaleY_ : scaleX_;
    director.setContentScaleFactor(scale_);
    winSize_ = director.designSize();
}
