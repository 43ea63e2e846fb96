/*
 * Keeps the current package's root and what its package.json says, and resolves bare file names
 * against it. setPackageRoot() replaces the whole state at once; the getters and findFile() then
 * read it without touching the manifest again. Entries of the wrong type in the manifest are
 * passed over, so one bad entry does not lose the rest. The state has no lock of its own.
 */
#include "engine/render/PackageFiles.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace eng {

namespace {

constexpr float kDefaultPixelsPerPoint = 3;

struct PackageState {
    std::string root;
    float pixelsPerPoint = kDefaultPixelsPerPoint;
    PictureSheets sheets;
};

PackageState& state() {
    static PackageState s;
    return s;
}

// An absent, non-numeric, zero or negative value falls back to the default, since sizes in points
// are found by dividing by this number.
float readPixelsPerPoint(const nlohmann::json& doc) {
    const auto it = doc.find("pixels_per_point");
    if (it == doc.end() || !it->is_number() || it->get<double>() <= 0) return kDefaultPixelsPerPoint;
    return it->get<float>();
}

// Inverts the manifest: "pictures" maps a picture to its sheet, the result maps a sheet to its
// pictures. So {"a.png": {"sheet": "s1"}, "b.png": {"sheet": "s1"}} becomes s1 -> {a.png, b.png}.
PictureSheets readSheets(const nlohmann::json& doc) {
    PictureSheets sheets;
    const auto pictures = doc.find("pictures");
    if (pictures == doc.end() || !pictures->is_object()) return sheets;
    for (const auto& [name, entry] : pictures->items()) {
        // end() stands for "no sheet given", for entries that are not objects too.
        const auto sheet = entry.is_object() ? entry.find("sheet") : entry.end();
        if (sheet != entry.end() && sheet->is_string()) sheets[sheet->get<std::string>()].push_back(name);
    }
    // A font drawn by a few stages goes with their sheets: its pages are pictures like theirs.
    const auto fonts = doc.find("fonts");
    if (fonts == doc.end() || !fonts->is_object()) return sheets;
    for (const auto& entry : *fonts) {
        const auto with = entry.is_object() ? entry.find("preload_with") : entry.end();
        const auto pages = entry.is_object() ? entry.find("page_files") : entry.end();
        if (with == entry.end() || pages == entry.end() || !with->is_array() || !pages->is_array()) continue;
        // Every sheet gets every page: a font with two sheets and three pages adds six names.
        for (const auto& sheet : *with)
            for (const auto& page : *pages)
                if (sheet.is_string() && page.is_string())
                    sheets[sheet.get<std::string>()].push_back(page.get<std::string>());
    }
    return sheets;
}

void readManifest(const std::filesystem::path& manifest) {
    // Reset before anything can fail, so that a missing or broken manifest leaves the defaults and
    // not the values of the previous package.
    state().pixelsPerPoint = kDefaultPixelsPerPoint;
    state().sheets.clear();
    std::ifstream in(manifest, std::ios::binary);
    if (!in) return;
    // With exceptions turned off, a syntax error comes back as a discarded value, tested below.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        logLine(LogLevel::Warning, "package", "package.json is not a JSON object");
        return;
    }
    state().pixelsPerPoint = readPixelsPerPoint(doc);
    state().sheets = readSheets(doc);
}

}  // namespace

void setPackageRoot(const std::string& root) {
    state().root = root;
    FileUtils::shared().setPackageRoot(root);
    // An empty root gives an empty path, which does not open, so the defaults stay.
    readManifest(root.empty() ? std::filesystem::path() : std::filesystem::path(root) / "package.json");
}

const PictureSheets& packagePictureSheets() {
    return state().sheets;
}

const std::string& packageRoot() {
    return state().root;
}

float packagePixelsPerPoint() {
    return state().pixelsPerPoint;
}

FoundFile findFile(const std::string& name) {
    if (name.empty()) return {};
    const std::string path = FileUtils::shared().fullPathForFilename(name);
    if (path.empty()) return {};
    // Only what lies below the package root holds the package's pixels a point.
    const std::string& root = state().root;
    // With no root set nothing counts as packaged, and each file found holds one pixel a point.
    const bool inPackage = !root.empty() && path.compare(0, root.size(), root) == 0;
    return {path, inPackage};
}

}  // namespace eng
