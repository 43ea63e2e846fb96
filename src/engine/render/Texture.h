#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/render/Image.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

// A picture ready to draw. Sizes are in points: pixels / pixels per point (package pictures hold the
// package's pixels per point, pictures from outside one). Drawn with linear filtering and straight
// alpha (SDL_BLENDMODE_BLEND); transparent edge pixels take their neighbours' colour at load, so
// scaling shows no dark fringes.
class Texture : public Object {
  public:
    Texture(Image image, float pixelsPerPoint, std::string name);
    ~Texture() override;
    bool init() { return !image_.empty(); }
    static Texture* create(Image image, float pixelsPerPoint, std::string name) {
        return makeAutoreleased<Texture>(std::move(image), pixelsPerPoint, std::move(name));
    }

    int pixelsWide() const { return image_.width(); }
    int pixelsHigh() const { return image_.height(); }
    float pixelsPerPoint() const { return pixelsPerPoint_; }
    Size contentSize() const {
        return {float(pixelsWide()) / pixelsPerPoint_, float(pixelsHigh()) / pixelsPerPoint_};
    }
    // The name the game asked for, without language or resolution suffix ("01_egg.png").
    const std::string& name() const { return name_; }
    const Image& image() const { return image_; }

    // The texture on `renderer`, made on first use and remade when the renderer changes.
    SDL_Texture* sdlTexture(SDL_Renderer* renderer);
    // Frees every texture made on `renderer`; a canvas calls this before its renderer goes.
    static void forgetRenderer(SDL_Renderer* renderer);

  private:
    void dropSdlTexture();

    Image image_;
    float pixelsPerPoint_;
    std::string name_;
    SDL_Renderer* madeFor_ = nullptr;
    SDL_Texture* sdlTexture_ = nullptr;
};

// "01_egg-zh-mdpi.png" -> "01_egg.png": drops a trailing resolution suffix (-mdpi, -hdpi, -xhdpi,
// -iphone3, ...) and a language suffix before it.
std::string stripPictureSuffix(const std::string& fileName);

}  // namespace eng
