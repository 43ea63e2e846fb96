#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace eng {

// Finds the game's files and writes its own.
//
// Rules users rely on:
// - The asset package is indexed once, by setPackageRoot(). A file is then found by its bare name
//   ("01_egg-mdpi.png") wherever it lies below the root, or by its path relative to the root.
// - A name that is an absolute path, or that exists relative to the writable path, is also found.
// - A missing file is not an error here: lookups return empty and callers report it as missing.
// - writeFileAtomically() leaves either the old or the new content on disk, never a half-written
//   file, even if the process is killed midway.
class FileUtils {
  public:
    static FileUtils& shared();

    // Indexes every regular file below `root`. Two files with the same bare name: the first in path
    // order wins, and the clash is logged.
    void setPackageRoot(const std::filesystem::path& root);
    const std::filesystem::path& packageRoot() const { return packageRoot_; }

    // Absolute path of `name`, or empty when it is nowhere.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }
    std::optional<std::vector<std::uint8_t>> getFileData(const std::string& name) const;
    // The file's bytes as text; empty when missing.
    std::string getStringFromFile(const std::string& name) const;

    // The folder for saves and caches, created if missing. getWritablePath() ends with '/'.
    bool setWritablePath(const std::filesystem::path& dir);
    std::string getWritablePath() const;

    // Writes through a temporary file in the same folder, synced, then renamed over `path`.
    // A relative path is taken below the writable path.
    bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);
    bool writeFileAtomically(const std::string& path, std::string_view text);
    bool removeFile(const std::string& path);

  private:
    std::filesystem::path resolveWritable(const std::string& path) const;

    std::filesystem::path packageRoot_;
    std::map<std::string, std::filesystem::path> byName_;
    std::filesystem::path writablePath_;
};

}  // namespace eng
