/*
 * Re-encodes a downloaded picture into a sibling ".part" file and renames that over the target
 * once it is fully written.
 */
#include "social/PhotoFile.h"

#include <filesystem>
#include <system_error>

#include "engine/render/Image.h"

namespace jiffy::social {

bool savePhoto(std::span<const std::uint8_t> bytes, const std::string& path) {
    if (bytes.empty()) return false;
    const std::optional<eng::Image> image = eng::Image::decode(bytes);
    if (!image || image->empty()) return false;
    // Sharing the target's directory keeps the later rename within one file system.
    const std::string partial = path + ".part";
    std::error_code error;
    if (!image->savePng(partial, eng::Image::Channels::Rgb)) {
        std::filesystem::remove(partial, error);
        return false;
    }
    std::filesystem::rename(partial, path, error);
    if (error) std::filesystem::remove(partial, error);
    return !error;
}

}  // namespace jiffy::social
