#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {

// Finds the files the drawing code needs by the bare names the game uses, through FileUtils, and
// tells whether they come from the package (which decides their pixels a point).
// - Package files live below the package root (pictures/, fonts/, text/), hold
//   packagePixelsPerPoint() pixels a point and are found by bare name.
// - Anything else (an absolute path, a file in the writable folder, a downloaded photo) is found as
//   given and holds one pixel a point.
struct FoundFile {
    std::string path;  // empty when the file is nowhere
    bool inPackage = false;
    explicit operator bool() const { return !path.empty(); }
};

// Sets the package root (the folder with package.json) for FileUtils too, and reads its
// pixels_per_point.
void setPackageRoot(const std::string& root);
const std::string& packageRoot();
// Pixels a point of package pictures and fonts; 3 unless package.json says otherwise.
float packagePixelsPerPoint();
// The package's pictures by the sheet they were cut from ("11_dash" -> {"11_bg.jpeg", ...}), as
// package.json lists them, with the pages of the fonts that name the sheet in "preload_with"; names
// are as the game asks for them, without suffixes.
using PictureSheets = std::map<std::string, std::vector<std::string>, std::less<>>;
const PictureSheets& packagePictureSheets();

FoundFile findFile(const std::string& name);

}  // namespace eng
