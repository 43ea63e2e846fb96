#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace jiffy::social {

// Decodes a downloaded picture (PNG or JPEG) and stores it at `path` as a PNG without alpha. The
// file appears whole or not at all: on any failure nothing is left at `path` from this call (an
// older file there stays), and false is returned.
bool savePhoto(std::span<const std::uint8_t> bytes, const std::string& path);

}  // namespace jiffy::social
