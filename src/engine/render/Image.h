#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace eng {

// Decoded pixels: RGBA, 8 bits a channel, straight (not premultiplied) alpha, rows top to bottom.
class Image {
  public:
    Image() = default;
    Image(int width, int height);

    // PNG or JPEG (anything SDL_image reads). Empty on failure, which is logged.
    static std::optional<Image> decode(std::span<const std::uint8_t> bytes);
    static std::optional<Image> load(const std::string& path);
    // Width and height in pixels of a PNG or JPEG file, from its header alone; empty for anything
    // else or a header that does not read.
    struct PixelSize {
        int width = 0, height = 0;
    };
    static std::optional<PixelSize> readSize(const std::string& path);
    // Writes a PNG, with its alpha channel or as three colour channels only (alpha dropped). False
    // on failure (logged).
    enum class Channels { Rgba, Rgb };
    bool savePng(const std::string& path, Channels channels = Channels::Rgba) const;

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    std::uint8_t* pixel(int x, int y) {
        return &pixels_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
    }
    const std::uint8_t* pixel(int x, int y) const {
        return &pixels_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
    }
    std::uint8_t* data() { return pixels_.data(); }
    const std::uint8_t* data() const { return pixels_.data(); }
    int pitch() const { return width_ * 4; }

    // Gives every fully transparent pixel next to a visible one the colour of its visible
    // neighbours (alpha stays 0), so that linear filtering of straight alpha has no dark fringes.
    // Done once: a picture bled on a loading thread is not bled again.
    void bleedEdges();

  private:
    int width_ = 0, height_ = 0;
    bool edgesBled_ = false;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace eng
