/*
 * Loads bitmap fonts from text files whose lines hold a tag and key=value fields, and answers
 * lookups of glyphs, kerning and page textures. fromFile asks a shared cache first; on a miss it
 * finds and parses the file, and caches the font only if its first page has a texture. The cache
 * holds a reference to each font until removeUnusedFonts drops those held nowhere else.
 */
#include "engine/text/BitmapFont.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <fmt/format.h>

#include "engine/base/Events.h"
#include "engine/render/PackageFiles.h"
#include "engine/render/TextureCache.h"

namespace eng {

namespace {

std::map<std::string, Ref<BitmapFont>>& fontCache() {
    static std::map<std::string, Ref<BitmapFont>> cache;
    return cache;
}

float number(const std::map<std::string, std::string>& fields, const std::string& key) {
    const auto it = fields.find(key);
    if (it == fields.end()) return 0;
    // Stays 0 when the text does not start with a number, so a malformed field reads like an
    // absent one.
    float value = 0;
    std::from_chars(it->second.data(), it->second.data() + it->second.size(), value);
    return value;
}

// `key=value key="quoted value" ...` after the line's tag.
std::map<std::string, std::string> splitFields(const std::string& line, std::size_t from) {
    std::map<std::string, std::string> fields;
    std::size_t i = from;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const std::size_t eq = line.find('=', i);
        if (eq == std::string::npos) break;
        const std::string key = line.substr(i, eq - i);
        std::size_t end = 0;
        std::string value;
        if (eq + 1 < line.size() && line[eq + 1] == '"') {
            // Quoted values may hold spaces: file="a b.png" id=0 gives "a b.png" and "0". Without
            // a closing quote the value runs to the end of the line.
            end = line.find('"', eq + 2);
            if (end == std::string::npos) end = line.size();
            value = line.substr(eq + 2, end - eq - 2);
            ++end;
        } else {
            // Stopping at '\r' keeps a Windows line ending out of the last value.
            end = line.find_first_of(" \t\r", eq + 1);
            if (end == std::string::npos) end = line.size();
            value = line.substr(eq + 1, end - eq - 1);
        }
        fields[key] = value;
        i = end;
    }
    return fields;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

BitmapFont* BitmapFont::fromFile(const std::string& fntFile) {
    auto& cache = fontCache();
    // The key is the name as asked for, so two names for one file load two fonts.
    if (const auto it = cache.find(fntFile); it != cache.end()) return it->second.get();
    const FoundFile file = findFile(fntFile);
    BitmapFont* font = makeAutoreleased<BitmapFont>();
    font->fileName_ = fntFile;
    // A failed font is not cached, so the next request searches for the file again.
    if (!file || !font->parse(readText(file.path), std::filesystem::path(file.path).parent_path().string())) {
        reportEvent(EventKind::Missing, fntFile);
        return nullptr;
    }
    cache[fntFile] = font;
    return font;
}

void BitmapFont::removeUnusedFonts() {
    // A count of 1 is the cache's own reference. Code that keeps a font past this call must hold a
    // reference of its own.
    std::erase_if(fontCache(), [](const auto& entry) { return entry.second->referenceCount() == 1; });
}

bool BitmapFont::parse(const std::string& text, const std::string& folder) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t tagEnd = line.find_first_of(" \t");
        // Skips empty lines and tags without fields.
        if (tagEnd == std::string::npos) continue;
        parseLine(line.substr(0, tagEnd), splitFields(line, tagEnd), folder);
    }
    // Later pages may lack a texture without failing the font; page then returns null for them.
    return !pages_.empty() && pages_.front();
}

void BitmapFont::parseLine(const std::string& tag, const std::map<std::string, std::string>& f,
                           const std::string& folder) {
    if (tag == "common") {
        lineHeight_ = number(f, "lineHeight");
        base_ = number(f, "base");
    } else if (tag == "page") {
        const auto index = std::size_t(number(f, "id"));
        const auto it = f.find("file");
        if (it == f.end()) return;
        // The name is tried as it stands, then beside the font file: "a.png" for a font in "fonts"
        // becomes "fonts/a.png".
        Texture* texture = findFile(it->second) ? TextureCache::shared().addImage(it->second)
                                                : TextureCache::shared().addImage(folder + "/" + it->second);
        // Pages may come in any order: id 2 first makes three slots, the first two null until
        // their lines are read.
        if (pages_.size() <= index) pages_.resize(index + 1);
        pages_[index] = texture;
    } else if (tag == "char") {
        // The values follow the order of Glyph's fields. A repeated id replaces the earlier glyph.
        glyphs_[char32_t(number(f, "id"))] = {
            number(f, "x"),       number(f, "y"),       number(f, "width"),    number(f, "height"),
            number(f, "xoffset"), number(f, "yoffset"), number(f, "xadvance"), int(number(f, "page"))};
    } else if (tag == "kerning") {
        // The pair is ordered: A before V is a different entry from V before A.
        kerning_[{char32_t(number(f, "first")), char32_t(number(f, "second"))}] = number(f, "amount");
    }
}

const BitmapFont::Glyph* BitmapFont::glyph(char32_t c) const {
    const auto it = glyphs_.find(c);
    return it == glyphs_.end() ? nullptr : &it->second;
}

float BitmapFont::kerning(char32_t first, char32_t second) const {
    const auto it = kerning_.find({first, second});
    return it == kerning_.end() ? 0 : it->second;
}

Texture* BitmapFont::page(int index) const {
    return index >= 0 && std::size_t(index) < pages_.size() ? pages_[std::size_t(index)].get() : nullptr;
}

float BitmapFont::pixelsPerPoint() const {
    // The first page's density stands for the whole font.
    return pages_.empty() || !pages_[0] ? 1 : pages_[0]->pixelsPerPoint();
}

void BitmapFont::reportMissing(char32_t c) {
    // insert tells whether the character is new, so text drawn repeatedly reports each missing one
    // once per font.
    if (!reported_.insert(c).second) return;
    reportEvent(EventKind::Missing, fmt::format("glyph U+{:04X} in {}", std::uint32_t(c), fileName_));
}

}  // namespace eng
