/*
 * Turns encoded picture bytes into plain RGBA rows through SDL_image and writes such rows back out
 * as PNG. load() reads a whole file and hands it to decode(), which copies the surface the library
 * returns into an Image that owns its pixels. readSize() goes another way: it parses the header by
 * hand and decodes nothing. bleedEdges() rewrites colours in place and has to run before the
 * pixels are uploaded to have any effect on drawing.
 */
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <utility>

#include "engine/base/Log.h"

namespace eng {

namespace {

// Pictures are decoded both on the loading thread and on the calling thread, so the first use may
// come from two threads at once; call_once lets one of them initialise while the other waits.
void initDecoders() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

// Leaves `loaded` to the caller, who still has to free it, and frees only its own converted copy.
// RGBA32 means the byte order R, G, B, A in memory on any machine, which is what pixel() callers
// index by.
std::optional<Image> fromSurface(SDL_Surface* loaded) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return std::nullopt;
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Rows are copied one at a time because a surface's pitch may include padding, while an Image
    // row is exactly width * 4 bytes.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.pixel(0, y),
                    static_cast<const std::uint8_t*>(rgba->pixels) + std::ptrdiff_t(y) * rgba->pitch,
                    std::size_t(image.pitch()));
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace

// Starts as transparent black. The sides are widened before they are multiplied, so the byte count
// is not computed in int.
Image::Image(int width, int height)
    : width_(width), height_(height), pixels_(std::size_t(width) * std::size_t(height) * 4, 0) {}

std::optional<Image> Image::decode(std::span<const std::uint8_t> bytes) {
    initDecoders();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    // The 1 makes SDL_image close `rw` itself, on failure as well, so there is nothing to close on
    // either path.
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        logLine(LogLevel::Warning, "image", std::string("cannot decode: ") + IMG_GetError());
        return std::nullopt;
    }
    std::optional<Image> image = fromSurface(loaded);
    SDL_FreeSurface(loaded);
    return image;
}

// A file that does not open gives an empty result without a log line; only bytes that fail to
// decode are logged.
std::optional<Image> Image::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    return decode(bytes);
}

namespace {

// Sides beyond this are not pictures of ours; such a header is not trusted.
constexpr std::uint32_t kLargestSide = 1 << 16;

// Reads `bytes` bytes, highest first: 0x01 0x2C gives 1 * 256 + 44 = 300. A value above
// kLargestSide becomes 0, which the callers turn down as a size; two-byte values can't reach that
// limit.
int bigEndian(const std::uint8_t* p, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = (value << 8) | p[i];
    return value > kLargestSide ? 0 : int(value);
}

// JPEG: the first start-of-frame segment holds the size; markers before it are skipped by length.
std::optional<Image::PixelSize> jpegSize(std::ifstream& in) {
    std::uint8_t head[4];
    // The bound ends the search in a file that never reaches a frame segment. Fill bytes and
    // markers without a length use up a round too.
    for (int segments = 0; segments < 256; ++segments) {
        if (!in.read(reinterpret_cast<char*>(head), 2) || head[0] != 0xFF) return std::nullopt;
        const std::uint8_t marker = head[1];
        if (marker == 0xFF) {  // fill byte
            // In FF FF C0 the second FF may itself start the marker, so it is read again as the
            // first byte of the next pair.
            in.seekg(-1, std::ios::cur);
            continue;
        }
        // Start of image, the restart markers and TEM stand alone: no length follows them, so
        // reading one would lose the place in the file.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;
        if (!in.read(reinterpret_cast<char*>(head), 2)) return std::nullopt;
        const int length = bigEndian(head, 2);
        if (length < 2) return std::nullopt;
        // C4, C8 and CC lie inside the start-of-frame range but hold Huffman tables, an extension
        // and arithmetic coding settings, not a size.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            std::uint8_t sof[5];
            // The segment length counts its own two bytes, so 7 covers them plus the five read
            // here: precision, height, width.
            if (length < 7 || !in.read(reinterpret_cast<char*>(sof), 5)) return std::nullopt;
            // JPEG stores the height first, at sof + 1, and the width after it.
            const Image::PixelSize size{bigEndian(sof + 3, 2), bigEndian(sof + 1, 2)};
            if (size.width <= 0 || size.height <= 0) return std::nullopt;
            return size;
        }
        // The two length bytes are already read, hence the 2 taken off.
        in.seekg(length - 2, std::ios::cur);
    }
    return std::nullopt;
}

}  // namespace

std::optional<Image::PixelSize> Image::readSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::uint8_t head[24];
    if (!in.read(reinterpret_cast<char*>(head), 2)) return std::nullopt;
    if (head[0] == 0xFF && head[1] == 0xD8) {
        // Back to the start, so that jpegSize() meets the FF D8 pair as its first marker.
        in.seekg(0);
        return jpegSize(in);
    }
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The two bytes already read stay in `head`, and 22 more complete the 24 needed: signature at
    // 0, chunk length at 8, "IHDR" at 12, width at 16, height at 20.
    if (!in.read(reinterpret_cast<char*>(head) + 2, 22) || std::memcmp(head, kPng, 8) != 0 ||
        std::memcmp(head + 12, "IHDR", 4) != 0)
        return std::nullopt;
    const PixelSize size{bigEndian(head + 16, 4), bigEndian(head + 20, 4)};
    if (size.width <= 0 || size.height <= 0) return std::nullopt;
    return size;
}

bool Image::savePng(const std::string& path, Channels channels) const {
    initDecoders();
    if (empty()) return false;
    // The surface borrows this picture's pixels without copying them, so it must not outlive the
    // call. SDL wants a non-const pointer, though the pixels are only read.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(data()), width_,
                                                              height_, 32, pitch(), SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* written = surface;
    if (surface && channels == Channels::Rgb)
        written = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
    const bool ok = written && IMG_SavePNG(written, path.c_str()) == 0;
    if (!ok) logLine(LogLevel::Warning, "image", "cannot write " + path + ": " + IMG_GetError());
    // `written` is the same surface as `surface` unless an RGB copy was made; the test keeps it
    // from being freed twice.
    if (written != surface) SDL_FreeSurface(written);
    SDL_FreeSurface(surface);
    return ok;
}

void Image::bleedEdges() {
    // The flag is set on the first call and not reset here, so pixels changed afterwards are not
    // bled again.
    if (std::exchange(edgesBled_, true)) return;
    // Fully transparent pixels weigh nothing, so writing their colour in place changes no sum that
    // a later pixel takes: no copy of the picture is needed.
    const int stride = pitch();
    std::uint8_t* const base = pixels_.data();
    for (int y = 0; y < height_; ++y) {
        const int y0 = std::max(0, y - 1), y1 = std::min(height_ - 1, y + 1);
        for (int x = 0; x < width_; ++x) {
            std::uint8_t* p = base + std::size_t(y) * std::size_t(stride) + std::size_t(x) * 4;
            if (p[3] != 0) continue;
            const int x0 = std::max(0, x - 1), x1 = std::min(width_ - 1, x + 1);
            // The sum of the neighbours' alpha. The pixel itself adds 0, so at most 8 * 255 = 2040
            // accumulates, and the colour sums below fit easily in unsigned.
            unsigned weight = 0;
            for (int ny = y0; ny <= y1; ++ny)
                for (int nx = x0; nx <= x1; ++nx)
                    weight += base[std::size_t(ny) * std::size_t(stride) + std::size_t(nx) * 4 + 3];
            // No visible neighbour: the colour stays as it is, and the division below never meets
            // a zero.
            if (weight == 0) continue;
            unsigned r = 0, g = 0, b = 0;
            for (int ny = y0; ny <= y1; ++ny)
                for (int nx = x0; nx <= x1; ++nx) {
                    const std::uint8_t* n =
                        base + std::size_t(ny) * std::size_t(stride) + std::size_t(nx) * 4;
                    r += n[0] * unsigned(n[3]), g += n[1] * unsigned(n[3]), b += n[2] * unsigned(n[3]);
                }
            // The mean weighted by alpha: red 200 at alpha 255 and red 100 at alpha 51 give (51000
            // + 5100) / 306 = 183, so the more opaque neighbour counts for more.
            p[0] = std::uint8_t(r / weight), p[1] = std::uint8_t(g / weight), p[2] = std::uint8_t(b / weight);
        }
    }
}

}  // namespace eng
