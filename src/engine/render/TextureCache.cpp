/*
 * Keeps textures under their suffix-free names and loads them either at once or through one worker
 * thread. The worker takes requests from waiting_, decodes them and puts them in finished_; a hook
 * in the Director's input phase turns those into textures and runs the callbacks. mutex_ guards
 * the two queues and their counters, while textures_ and leaving_ have no lock and are not touched
 * by the worker. Unused textures can be dropped all at once or a few each step through leaving_.
 */
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <set>
#include <utility>

#include "engine/base/Events.h"
#include "engine/director/Director.h"
#include "engine/render/PackageFiles.h"

namespace eng {

namespace {

struct Located {
    std::string key;
    FoundFile file;
};

// The key drops the suffix; the file is looked up by the key first, then as asked.
Located locate(const std::string& fileName) {
    const std::string key = stripPictureSuffix(fileName);
    FoundFile file = findFile(key);
    if (!file && key != fileName) file = findFile(fileName);
    return {key, std::move(file)};
}

// A file that was not found is not in the package either, so it gets 1.
float pixelsPerPointOf(const FoundFile& file) {
    return file.inPackage ? packagePixelsPerPoint() : 1;
}

}  // namespace

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

// The flag is set under the lock so that the worker can't miss it between testing its condition
// and going to sleep. A decode in progress is finished before join() returns; requests still
// queued are dropped without their callbacks.
TextureCache::~TextureCache() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

// Tries the cheapest source first: the cached texture, the header alone when decoding on demand,
// pixels the worker has ready, and last a full decode on this thread.
Texture* TextureCache::addImage(const std::string& fileName) {
    const Located found = locate(fileName);
    if (Texture* loaded = textureForKey(found.key)) {
        // The stored name is the key, while `fileName` may carry a suffix that leaving_ does not
        // know.
        stayCached(loaded->name());
        return loaded;
    }
    // A header that gives no size falls through to the full decode below.
    if (decodeOnDemand_ && found.file)
        if (const auto size = Image::readSize(found.file.path))
            return addDeferred(found.key, found.file.path, *size, pixelsPerPointOf(found.file));
    std::optional<Image> image = takeDecoded(found.key);
    if (!image && found.file) image = Image::load(found.file.path);
    if (!image) {
        reportEvent(EventKind::Missing, fileName);
        return nullptr;
    }
    return addImage(std::move(*image), found.key, pixelsPerPointOf(found.file));
}

// Replaces a texture already under the key; whoever still holds the old one keeps it.
Texture* TextureCache::addImage(Image image, const std::string& key, float pixelsPerPoint) {
    Texture* texture = Texture::create(std::move(image), pixelsPerPoint, key);
    if (texture) textures_[key] = texture;
    stayCached(key);
    return texture;
}

Texture* TextureCache::addDeferred(const std::string& key, const std::string& path, Image::PixelSize size,
                                   float pixelsPerPoint) {
    Texture* texture = Texture::createDeferred(size.width, size.height, path, pixelsPerPoint, key);
    if (texture) textures_[key] = texture;
    stayCached(key);
    return texture;
}

// The callback runs from a later step's hook, not from inside this call, even when the picture is
// already cached; delivery then passes the cached texture.
void TextureCache::addImageAsync(const std::string& fileName, std::function<void(Texture*)> done) {
    const Located found = locate(fileName);
    Request request{found.key, found.file.path, found.file.inPackage, std::move(done), std::nullopt};
    if (!found.file) request.key = fileName;  // reported as missing on delivery
    startWorker();
    {
        std::lock_guard lock(mutex_);
        waiting_.push_back(std::move(request));
    }
    wake_.notify_one();
}

// A picture the worker has decoded but not yet delivered; its request is still delivered, and
// finds the texture made from it.
std::optional<Image> TextureCache::takeDecoded(const std::string& key) {
    std::lock_guard lock(mutex_);
    // Only the pixels are taken out. The request stays in the queue, so its callback still runs.
    for (Request& request : finished_)
        if (request.key == key && request.image) return std::exchange(request.image, std::nullopt);
    return std::nullopt;
}

// Queues only what is neither cached nor found in a queue. Both "a-hdpi.png" and "a.png" have the
// key "a.png", so asking for both makes one request.
void TextureCache::preload(const std::vector<std::string>& fileNames) {
    std::set<std::string> onTheirWay;
    {
        std::lock_guard lock(mutex_);
        for (const auto* queue : {&waiting_, &finished_})
            for (const Request& request : *queue) onTheirWay.insert(request.key);
    }
    for (const std::string& fileName : fileNames) {
        const std::string key = stripPictureSuffix(fileName);
        if (Texture* loaded = textureForKey(key)) {
            stayCached(loaded->name());
            continue;
        }
        if (!onTheirWay.insert(key).second) continue;
        addImageAsync(fileName, nullptr);
    }
}

// Waits for decoding, not for delivery: the textures appear when the step hook next runs. Returns
// at once if no worker was ever started.
void TextureCache::waitForLoads() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock,
               [this] { return stopping_ || !worker_.joinable() || (waiting_.empty() && decoding_ == 0); });
}

void TextureCache::startWorker() {
    hookIntoSteps();
    if (!worker_.joinable()) worker_ = std::thread([this] { workerLoop(); });
}

// Added once, by whichever comes first, a load or a gradual removal, since both need the hook to
// run.
void TextureCache::hookIntoSteps() {
    if (hooked_) return;
    hooked_ = true;
    Director::shared().addInputPhaseHook([this] {
        freeSomeLeaving();
        deliverFinished();
    });
}

// Holds the lock except while reading and decoding, so that other threads can queue requests in
// the meantime.
void TextureCache::workerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (stopping_) {
            idle_.notify_all();
            return;
        }
        Request request = std::move(waiting_.front());
        waiting_.pop_front();
        // The request is now in neither queue; this count keeps waitForLoads() from taking the
        // empty waiting_ for the end of the work.
        ++decoding_;
        // Copied while the lock is held, as the setting is used after the unlock.
        const bool sizeOnly = decodeOnDemand_;
        lock.unlock();
        if (sizeOnly && !request.path.empty()) request.size = Image::readSize(request.path);
        // Full pixels are read when they were asked for, or when the header gave no size.
        if (!request.size && !request.path.empty()) request.image = Image::load(request.path);
        // Done here to spare the thread that builds the texture, whose own call then returns at
        // once.
        if (request.image) request.image->bleedEdges();
        lock.lock();
        finished_.push_back(std::move(request));
        --decoding_;
        if (waiting_.empty() && decoding_ == 0) idle_.notify_all();
    }
}

void TextureCache::deliverFinished() {
    // The queue is emptied in one swap and the lock released, because callbacks may request more
    // pictures, which takes the same mutex. Those are delivered at a later step.
    std::deque<Request> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(finished_);
    }
    for (Request& request : ready) {
        // The picture may have been loaded directly since the request was queued; that texture is
        // then delivered and the worker's pixels are dropped.
        Texture* texture = textureForKey(request.key);
        const float pixelsPerPoint = request.inPackage ? packagePixelsPerPoint() : 1;
        // Worked out before `texture` is assigned below: only a texture made here needs uploading.
        const bool made = !texture && (request.image || request.size);
        if (!texture && request.size)
            texture = addDeferred(request.key, request.path, *request.size, pixelsPerPoint);
        else if (!texture && request.image)
            texture = addImage(std::move(*request.image), request.key, pixelsPerPoint);
        if (made && texture) texture->uploadAhead();
        if (!texture) reportEvent(EventKind::Missing, request.key);
        if (request.done) request.done(texture);
    }
}

// The name as given wins, so a key that itself ends in a suffix is still found.
Texture* TextureCache::textureForKey(const std::string& fileName) const {
    auto it = textures_.find(fileName);
    if (it == textures_.end()) it = textures_.find(stripPictureSuffix(fileName));
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture* texture) {
    // Walks the whole map, since one texture may be stored under several keys.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.get() == texture)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& fileName) {
    if (textures_.erase(fileName) == 0) textures_.erase(stripPictureSuffix(fileName));
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // One reference is the cache's own, so nobody else holds the texture.
        if (it->second->referenceCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    leaving_.clear();
}

// Only lists the keys; the pixels go later in freeSomeLeaving(). Keys already listed are not added
// again.
void TextureCache::removeUnusedTexturesOverSteps() {
    for (const auto& [key, texture] : textures_)
        if (texture->referenceCount() == 1 &&
            std::find(leaving_.begin(), leaving_.end(), key) == leaving_.end())
            leaving_.push_back(key);
    if (!leaving_.empty()) hookIntoSteps();
}

// Takes a picture that was asked for again off the leaving list, before anyone has retained it.
void TextureCache::stayCached(const std::string& key) {
    if (leaving_.empty()) return;
    leaving_.erase(std::remove(leaving_.begin(), leaving_.end(), key), leaving_.end());
}

// Pixels go back to the system page by page, about 0.1 ms a megabyte here: a big picture or a few
// small ones a step.
void TextureCache::freeSomeLeaving() {
    std::size_t freed = 0;
    // The budget is tested before each picture, so the last one may overshoot it, and a single
    // picture larger than the budget still goes.
    while (!leaving_.empty() && freed < kFreedBytesPerStep) {
        const std::string key = std::move(leaving_.front());
        leaving_.pop_front();
        const auto it = textures_.find(key);
        // Tested again, because in the steps since it was listed the texture may have been removed
        // or taken into use.
        if (it == textures_.end() || it->second->referenceCount() != 1) continue;
        const Texture& texture = *it->second;
        // Counted before the erase, which ends the reference. A 512 x 512 picture counts 1,048,576
        // bytes; a deferred one not yet decoded counts 1, so many of those can go in a step.
        freed += texture.hasPixels()
                     ? std::size_t(texture.pixelsWide()) * std::size_t(texture.pixelsHigh()) * 4
                     : 1;
        textures_.erase(it);
    }
}

}  // namespace eng
