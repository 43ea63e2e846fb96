/*
 * Holds a picture's pixels and the SDL texture made from them for one renderer at a time. Pixels
 * either come with the constructor or are read from a file when image() is first called;
 * sdlTexture() uploads them on demand and keeps the result. Textures with an upload are listed in
 * liveTextures(), which lets forgetRenderer() free them while their renderer still exists.
 */
#include "engine/render/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"

namespace eng {

namespace {

// Textures that hold an SDL texture, so that a renderer going away can free them first.
// Never destroyed: a canvas that ends after the static destructors (a host that never shut the
// game down) still walks it.
std::vector<Texture*>& liveTextures() {
    static auto* live = new std::vector<Texture*>;
    return *live;
}

// Borrowed, not owned; forgetRenderer() clears it when that renderer goes.
SDL_Renderer* uploadTarget = nullptr;

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Removes at most one tail. Each listed tail has a dash only at its start, so "-hdpi" can't match
// the end of "-xhdpi" and the order of the list does not matter.
bool dropTail(std::string& stem, std::span<const std::string_view> tails) {
    for (std::string_view tail : tails)
        if (endsWith(stem, tail)) {
            stem.resize(stem.size() - tail.size());
            return true;
        }
    return false;
}

}  // namespace

// A scale of zero or less becomes 1, because contentSize() divides by it. Bleeding returns at once
// for a picture the loading thread has already bled.
Texture::Texture(Image image, float pixelsPerPoint, std::string name)
    : image_(std::move(image)),
      pixelsPerPoint_(pixelsPerPoint > 0 ? pixelsPerPoint : 1),
      name_(std::move(name)) {
    image_.bleedEdges();
    width_ = image_.width();
    height_ = image_.height();
}

// Only the size is known here. A negative side becomes 0, for which init() returns false.
Texture::Texture(int pixelsWide, int pixelsHigh, std::string path, float pixelsPerPoint, std::string name)
    : pendingPath_(std::move(path)),
      width_(std::max(0, pixelsWide)),
      height_(std::max(0, pixelsHigh)),
      pixelsPerPoint_(pixelsPerPoint > 0 ? pixelsPerPoint : 1),
      name_(std::move(name)) {}

// Const for callers, yet the first call on a deferred picture reads and decodes its file on the
// spot; the members it fills are mutable for this.
const Image& Texture::image() const {
    if (pendingPath_.empty()) return image_;
    std::optional<Image> decoded = Image::load(pendingPath_);
    // The size has already been given out through contentSize(), and the SDL texture is created
    // with it, so pixels of any other size can't be used.
    if (decoded && decoded->width() == width_ && decoded->height() == height_) {
        image_ = std::move(*decoded);
    } else {
        logLine(LogLevel::Warning, "texture", "cannot decode " + pendingPath_ + " at its listed size");
        image_ = Image(width_, height_);
    }
    image_.bleedEdges();
    // Cleared after a failure too: the file is tried once, and the transparent picture stays.
    pendingPath_.clear();
    return image_;
}

Texture::~Texture() {
    dropSdlTexture();
}

// Keeps the list in step: a texture is in liveTextures() exactly while sdlTexture_ is set.
void Texture::dropSdlTexture() {
    if (!sdlTexture_) return;
    SDL_DestroyTexture(sdlTexture_);
    sdlTexture_ = nullptr;
    madeFor_ = nullptr;
    auto& live = liveTextures();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

SDL_Texture* Texture::sdlTexture(SDL_Renderer* renderer) {
    if (sdlTexture_ && madeFor_ == renderer) return sdlTexture_;
    dropSdlTexture();
    const Image& pixels = image();
    SDL_Texture* made = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                          pixelsWide(), pixelsHigh());
    // Nothing is recorded on failure, so the next call tries again.
    if (!made) return nullptr;
    SDL_UpdateTexture(made, nullptr, pixels.data(), pixels.pitch());
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
    sdlTexture_ = made;
    madeFor_ = renderer;
    liveTextures().push_back(this);
    return made;
}

void Texture::forgetRenderer(SDL_Renderer* renderer) {
    if (uploadTarget == renderer) uploadTarget = nullptr;
    // A copy, because dropSdlTexture() erases from the live list during the walk.
    const std::vector<Texture*> live = liveTextures();
    for (Texture* texture : live)
        if (texture->madeFor_ == renderer) texture->dropSdlTexture();
}

void Texture::setUploadTarget(SDL_Renderer* renderer) {
    uploadTarget = renderer;
}

void Texture::uploadAhead() {
    if (uploadTarget) sdlTexture(uploadTarget);
}

std::string stripPictureSuffix(const std::string& fileName) {
    static constexpr std::array<std::string_view, 14> kResolutions = {
        "-xxxhdpi", "-xxhdpi",  "-xhdpi",   "-hdpi",   "-mdpi",   "-ldpi", "-iphonehd",
        "-iphone3", "-iphone4", "-iphone5", "-iphone", "-ipadhd", "-ipad", "-hd"};
    static constexpr std::array<std::string_view, 2> kLanguages = {"-zh", "-en"};
    const std::size_t dot = fileName.rfind('.');
    const std::size_t slash = fileName.find_last_of("/\\");
    // A dot in a folder name is no extension: "a.b/egg" comes back unchanged.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return fileName;
    std::string stem = fileName.substr(0, dot);
    // The language goes only together with a resolution: "egg-zh-hd.png" becomes "egg.png", but
    // "egg-zh.png" stays as it is.
    if (dropTail(stem, kResolutions)) dropTail(stem, kLanguages);
    return stem + fileName.substr(dot);
}

}  // namespace eng
