#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Object.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace eng {

// Keeps loaded pictures by the name the game asked for (language and resolution suffix removed).
//
// - addImage of a loaded key returns the same texture. A missing file returns null and is reported
//   (EventKind::Missing) with the name asked for.
// - addImageAsync decodes on a worker thread and delivers on the main thread, in the input phase of
//   a later director step, never inside the call itself.
// - preload decodes pictures on the worker ahead of their first use and keeps them, so that the
//   step that first shows one decodes nothing; addImage of a name still on its way decodes it at once.
// - With decodeOnDemand, pictures read only their size when loaded and decode their pixels the
//   first time something draws them or reads them (Texture::image): for a front that draws
//   nothing most of the time. What is found, missing, delivered and when stays the same.
// - Nodes hold their textures by reference, so removing or purging never harms a live node: the
//   texture lives on until its last user lets go; only the cache forgets it.
class TextureCache {
  public:
    static TextureCache& shared();
    ~TextureCache();

    Texture* addImage(const std::string& fileName);
    void addImageAsync(const std::string& fileName, std::function<void(Texture*)> done);
    // Loads on the worker each picture not loaded or on its way yet.
    void preload(const std::vector<std::string>& fileNames);
    // Blocks until the worker has decoded everything asked of it; what it decoded is delivered in
    // the next step as always. For fronts on a virtual clock, whose steps outrun real time.
    void waitForLoads();
    // Keeps an image made in code (a rendered label, a photo) under `key`.
    Texture* addImage(Image image, const std::string& key, float pixelsPerPoint);

    Texture* textureForKey(const std::string& fileName) const;
    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& fileName);
    // Drops the textures that only the cache still holds.
    void removeUnusedTextures();
    // Forgets the same textures, but lets go of them a few a step, from the next step on (about
    // kFreedBytesPerStep of pixels a step, at least one picture): freeing a whole screen's pictures
    // at once stalls the step that changes screens. One asked for again (addImage, preload) before
    // its turn stays cached, and one that something holds when its turn comes is kept.
    void removeUnusedTexturesOverSteps();
    // Pictures still waiting for their turn to go.
    std::size_t texturesToFree() const { return leaving_.size(); }
    static constexpr std::size_t kFreedBytesPerStep = 4 << 20;
    void removeAllTextures();
    std::size_t size() const { return textures_.size(); }
    void setDecodeOnDemand(bool onDemand) { decodeOnDemand_ = onDemand; }

  private:
    struct Request {
        std::string key, path;
        bool inPackage = false;
        std::function<void(Texture*)> done;
        std::optional<Image> image;            // set by the worker
        std::optional<Image::PixelSize> size;  // set instead, decoding on demand
    };
    TextureCache() = default;
    void startWorker();
    void hookIntoSteps();
    void freeSomeLeaving();
    void stayCached(const std::string& key);
    void workerLoop();
    void deliverFinished();
    std::optional<Image> takeDecoded(const std::string& key);
    // A texture for the file whose pixels wait until first use; null if its size does not read.
    Texture* addDeferred(const std::string& key, const std::string& path, Image::PixelSize size,
                         float pixelsPerPoint);

    std::map<std::string, Ref<Texture>> textures_;
    std::deque<std::string> leaving_;  // keys forgotten by removeUnusedTexturesOverSteps, in order

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Request> waiting_, finished_;
    int decoding_ = 0;  // requests the worker has taken and not yet finished
    std::condition_variable idle_;
    std::thread worker_;
    bool stopping_ = false;
    bool hooked_ = false;
    std::atomic<bool> decodeOnDemand_ = false;
};

}  // namespace eng
