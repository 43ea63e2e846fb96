/*
 * Draws a rectangle of a texture as a quad, optionally mirrored, shifted or warped at its corners.
 * The init functions here all end in initWithTexture, which sets the texture and then the
 * rectangle, and the rectangle in turn sets the content size. At draw time textureCoordinates
 * turns the rectangle into fractions of the texture, while withDrawOffset and ParentToWorld carry
 * offsets given in the parent's space into world space.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace eng {

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

Sprite* Sprite::create(const std::string& fileName) {
    auto* sprite = new Sprite;
    sprite->initWithFile(fileName);
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture, Rect rect) {
    auto* sprite = new Sprite;
    sprite->initWithTexture(texture, rect);
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* sprite = new Sprite;
    sprite->initWithSpriteFrame(frame);
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(SpriteFrameCache::shared().spriteFrameByName(name));
}

bool Sprite::initWithFile(const std::string& fileName) {
    return initWithTexture(TextureCache::shared().addImage(fileName));
}

bool Sprite::initWithTexture(Texture* texture, Rect rect) {
    texture_ = texture;
    // Only the size is tested, so an origin passed with an empty size is dropped: a 64 by 32
    // texture then gives {0, 0, 64, 32}.
    if (texture && rect.size == Size{}) rect = {{0, 0}, texture->contentSize()};
    setTextureRect(texture ? rect : Rect{});
    return texture != nullptr;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    // A null frame empties the sprite here, whereas setDisplayFrame ignores null and keeps the
    // present picture.
    if (!frame) return initWithTexture(nullptr);
    return initWithTexture(frame->texture(), frame->rect());
}

void Sprite::setTextureRect(Rect rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    texture_ = frame->texture();
    setTextureRect(frame->rect());
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // The sprite keeps no frame, so two frame objects with the same texture and rectangle both
    // count as displayed.
    return frame && frame->texture() == texture_.get() && frame->rect() == rect_;
}

SpriteFrame* Sprite::displayFrame() const {
    return texture_ ? SpriteFrame::create(texture_, rect_) : nullptr;
}

Sprite::UvRect Sprite::textureCoordinates() const {
    if (!texture_) return {0, 0, 1, 1};
    // A rectangle from x 32 to 48 in a texture 128 wide gives u0 = 0.25 and u1 = 0.375; flipX then
    // swaps the two and leaves the quad's geometry alone.
    const Size whole = texture_->contentSize();
    UvRect uv{rect_.minX() / whole.width, rect_.minY() / whole.height, rect_.maxX() / whole.width,
              rect_.maxY() / whole.height};
    if (flipX_) std::swap(uv.u0, uv.u1);
    if (flipY_) std::swap(uv.v0, uv.v1);
    return uv;
}

Color4B Sprite::drawColor() const {
    const Color3B c = color();
    return {c.r, c.g, c.b, opacity()};
}

namespace {

// Turns vectors of the node's parent's space into world space (no translation).
struct ParentToWorld {
    // world is the parent's world times the node's own transform, so multiplying by that
    // transform's inverse on the right leaves the parent's part.
    ParentToWorld(const Node& node, const AffineTransform& world)
        : t(world * node.nodeToParentTransform().inverted()) {}
    Vec2 operator()(Vec2 v) const { return {t.a * v.x + t.c * v.y, t.b * v.x + t.d * v.y}; }
    AffineTransform t;
};

}  // namespace

void Sprite::draw(Renderer& renderer, const AffineTransform& world) {
    if (!texture_ || !renderer.drawsAnything() || opacity() == 0) return;
    const Size size = contentSize();
    const UvRect uv = textureCoordinates();
    const AffineTransform shaken = withDrawOffset(*this, world);
    if (!hasCornerOffsets()) {
        renderer.drawQuad(texture_, shaken, {0, 0, size.width, size.height}, uv.u0, uv.v0, uv.u1, uv.v1,
                          drawColor());
        return;
    }
    // Same order as CornerOffsets, so that index i pairs each corner with its offset.
    const std::array<Vec2, 4> local = {Vec2{0, 0}, Vec2{size.width, 0}, Vec2{0, size.height},
                                       Vec2{size.width, size.height}};
    const ParentToWorld toWorld(*this, world);
    std::array<Vec2, 4> corners;
    // The offset is added after the transform, so the sprite's own scale and rotation do not act
    // on it.
    for (std::size_t i = 0; i < corners.size(); ++i)
        corners[i] = shaken.apply(local[i]) + toWorld(cornerOffsets_[i]);
    renderer.drawQuad(texture_, corners, uv.u0, uv.v0, uv.u1, uv.v1, drawColor());
}

AffineTransform Sprite::childrenWorld(const AffineTransform& world) const {
    if (!hasCornerOffsets()) return world;
    Vec2 mean;
    // One corner moved by 8 points moves the children by 2.
    for (Vec2 offset : cornerOffsets_) mean += offset * 0.25f;
    const Vec2 shift = ParentToWorld(*this, world)(mean);
    return AffineTransform::translation(shift.x, shift.y) * world;
}

AffineTransform withDrawOffset(const Node& node, const AffineTransform& world) {
    const Vec2 offset = node.drawOffset();
    if (offset == Vec2{}) return world;
    const AffineTransform local = node.nodeToParentTransform();
    const AffineTransform parentWorld = world * local.inverted();
    // The translation goes between the parent's and the node's transforms: at node scale 2, an
    // offset of 5 still moves the picture 5 parent points, not 10.
    return parentWorld * AffineTransform::translation(offset.x, offset.y) * local;
}

void Sprite::describe(std::string& picture, std::string&) const {
    if (texture_) picture = texture_->name();
}

}  // namespace eng
