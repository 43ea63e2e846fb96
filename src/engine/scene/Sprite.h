#pragma once

#include <array>
#include <string>

#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace eng {

// A picture on screen: a rectangle of a texture, anchored at its centre.
//
// - The texture rectangle is in points from the texture's top-left corner; setting it sets the
//   content size. Setting a texture keeps the rectangle.
// - A flip mirrors only the picture: not the children, not the box.
// - The tint (setColor) multiplies the picture's colours; opacity scales its alpha. Neither passes
//   to children.
// - A sprite whose picture is missing has no texture and no size; the missing file is reported.
// - Corner offsets move the four corners of the drawn picture each on its own, so that it warps;
//   the children are drawn moved by the mean of the four, to stay on it. Like the draw offset they
//   are in points in the parent's space, and leave the position and the box alone.
// Game classes derive from Sprite and build themselves with initWithFile(name) and friends.
class Sprite : public Node {
  public:
    Sprite();
    static Sprite* create() { return makeAutoreleased<Sprite>(); }
    // Through the texture cache; a missing file still gives a sprite, empty.
    static Sprite* create(const std::string& fileName);
    // The whole texture when rect is empty.
    static Sprite* createWithTexture(Texture* texture, Rect rect = {});
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    virtual bool initWithFile(const std::string& fileName);
    virtual bool initWithTexture(Texture* texture, Rect rect = {});
    virtual bool initWithSpriteFrame(SpriteFrame* frame);

    Texture* texture() const { return texture_; }
    void setTexture(Texture* texture) { texture_ = texture; }
    Rect textureRect() const { return rect_; }
    void setTextureRect(Rect rect);

    void setDisplayFrame(SpriteFrame* frame);
    bool isFrameDisplayed(SpriteFrame* frame) const;
    // A new frame of the present texture and rectangle.
    SpriteFrame* displayFrame() const;

    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }

    // Bottom left, bottom right, top left, top right; all zero (the default) is none.
    using CornerOffsets = std::array<Vec2, 4>;
    const CornerOffsets& cornerOffsets() const { return cornerOffsets_; }
    void setCornerOffsets(const CornerOffsets& offsets) { cornerOffsets_ = offsets; }
    bool hasCornerOffsets() const { return cornerOffsets_ != CornerOffsets{}; }

    void draw(Renderer& renderer, const AffineTransform& world) override;
    // picture: the texture's name as the game asked for it.
    void describe(std::string& picture, std::string& text) const override;

    // The texture coordinates of the rectangle, flips applied: u0, v0 (top left) to u1, v1.
    struct UvRect {
        float u0, v0, u1, v1;
    };
    UvRect textureCoordinates() const;
    // The colour the picture's pixels are multiplied by.
    Color4B drawColor() const;

  protected:
    AffineTransform childrenWorld(const AffineTransform& world) const override;

  private:
    Ref<Texture> texture_;
    Rect rect_;
    CornerOffsets cornerOffsets_{};
    bool flipX_ = false, flipY_ = false;
};

// The world transform with the node's draw offset applied in its parent's space (in points,
// whatever the node's own scale and rotation).
AffineTransform withDrawOffset(const Node& node, const AffineTransform& world);

}  // namespace eng
