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
//
// A texture can also stand for a picture file whose size is known and whose pixels are decoded on
// first use (drawing, image()): for a front that draws nothing most of the time.
class Texture : public Object {
  public:
    Texture(Image image, float pixelsPerPoint, std::string name);
    Texture(int pixelsWide, int pixelsHigh, std::string path, float pixelsPerPoint, std::string name);
    ~Texture() override;
    bool init() { return width_ > 0 && height_ > 0; }
    static Texture* create(Image image, float pixelsPerPoint, std::string name) {
        return makeAutoreleased<Texture>(std::move(image), pixelsPerPoint, std::move(name));
    }
    // Pixels read from `path` when first needed. A file that then fails to decode, or decodes to
    // another size, leaves the picture transparent (logged).
    static Texture* createDeferred(int pixelsWide, int pixelsHigh, std::string path, float pixelsPerPoint,
                                   std::string name) {
        return makeAutoreleased<Texture>(pixelsWide, pixelsHigh, std::move(path), pixelsPerPoint,
                                         std::move(name));
    }

    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    float pixelsPerPoint() const { return pixelsPerPoint_; }
    Size contentSize() const {
        return {float(pixelsWide()) / pixelsPerPoint_, float(pixelsHigh()) / pixelsPerPoint_};
    }
    // The name the game asked for, without language or resolution suffix ("01_egg.png").
    const std::string& name() const { return name_; }
    // The pixels, decoded now if they were deferred.
    const Image& image() const;
    bool hasPixels() const { return pendingPath_.empty(); }

    // The texture on `renderer`, made on first use and remade when the renderer changes.
    SDL_Texture* sdlTexture(SDL_Renderer* renderer);
    // Frees every texture made on `renderer`; a canvas calls this before its renderer goes.
    static void forgetRenderer(SDL_Renderer* renderer);
    // The renderer frames are shown on (null: none). Pictures the loading thread delivers are made
    // into textures on it at once (uploadAhead), so that the step that first draws one, perhaps
    // mid-round, does not upload it.
    static void setUploadTarget(SDL_Renderer* renderer);
    void uploadAhead();

  private:
    void dropSdlTexture();

    mutable Image image_;
    mutable std::string pendingPath_;  // pixels still to read from this file
    int width_ = 0, height_ = 0;
    float pixelsPerPoint_;
    std::string name_;
    SDL_Renderer* madeFor_ = nullptr;
    SDL_Texture* sdlTexture_ = nullptr;
};

// "01_egg-zh-mdpi.png" -> "01_egg.png": drops a trailing resolution suffix (-mdpi, -hdpi, -xhdpi,
// -iphone3, ...) and a language suffix before it.
std::string stripPictureSuffix(const std::string& fileName);

}  // namespace eng
