#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

// nlohmann::json without exceptions escaping.
//
// Rules users rely on:
// - parseJson() gives nullopt for malformed text (including invalid UTF-8), never throws.
// - writeJson() keeps "/" and non-ASCII characters as they are (no "\/", no "\uXXXX"), compact;
//   invalid UTF-8 inside a string is replaced by U+FFFD rather than throwing.
inline std::optional<nlohmann::json> parseJson(std::string_view text) {
    nlohmann::json value =
        nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

inline std::string writeJson(const nlohmann::json& value) {
    return value.dump(-1, ' ', /*ensure_ascii=*/false, nlohmann::json::error_handler_t::replace);
}

}  // namespace eng
