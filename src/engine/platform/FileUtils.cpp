/*
 * Looks files up in the asset package and the writable folder, and replaces files through a synced
 * temporary copy. setPackageRoot() and setWritablePath() fill the state that the lookups read, so
 * they have to run first; until then only absolute paths are found. Both readers go through
 * fullPathForFilename(), while writes and removals turn relative paths into real ones with
 * resolveWritable().
 */
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace eng {

namespace {

// The error_code overload turns a missing or unreadable path into false instead of an exception.
bool isRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// write() may take fewer bytes than asked: if 4 of 10 go out, the next round starts at offset 4
// with 6 left. EINTR means nothing was written, so the same range is tried again.
bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

// Makes the rename itself durable: the directory entry lives in the folder.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileUtils& FileUtils::shared() {
    static FileUtils files;
    return files;
}

void FileUtils::setPackageRoot(const fs::path& root) {
    std::error_code error;
    packageRoot_ = fs::absolute(root, error);
    byName_.clear();
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(packageRoot_, error); !error && it != fs::end(it);
         it.increment(error)) {
        if (it->is_regular_file(error)) files.push_back(it->path());
    }
    if (error) log(LogLevel::Warning, "files", "cannot index {}: {}", packageRoot_.string(), error.message());
    // Directory iteration has no fixed order, and emplace() below keeps the first entry for a
    // name. Sorting makes the winner of a clash the same on every run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        auto [it, added] = byName_.emplace(file.filename().string(), file);
        if (!added)
            log(LogLevel::Warning, "files", "{} also at {}; using {}", file.filename().string(),
                file.string(), it->second.string());
    }
}

// The order decides which file wins: package-relative path, then bare name, then writable folder,
// so a package file hides a saved one of the same name. The index holds bare names only, so
// "a/b.png" can match just as a relative path. An index hit is returned without looking at the
// disk again.
std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    const fs::path path(name);
    if (path.is_absolute()) return isRegularFile(path) ? name : std::string();
    if (!packageRoot_.empty() && isRegularFile(packageRoot_ / path)) return (packageRoot_ / path).string();
    if (auto it = byName_.find(name); it != byName_.end()) return it->second.string();
    if (!writablePath_.empty() && isRegularFile(writablePath_ / path)) return (writablePath_ / path).string();
    return {};
}

std::optional<std::vector<std::uint8_t>> FileUtils::getFileData(const std::string& name) const {
    const std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // An empty file gives an empty vector, not nullopt; getStringFromFile() returns an empty
    // string for both.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    auto data = getFileData(name);
    return data ? std::string(data->begin(), data->end()) : std::string();
}

bool FileUtils::setWritablePath(const fs::path& dir) {
    std::error_code error;
    fs::create_directories(dir, error);
    if (error) {
        log(LogLevel::Error, "files", "cannot create writable folder {}: {}", dir.string(), error.message());
        return false;
    }
    // Made absolute so that a later change of the working directory does not move the folder.
    writablePath_ = fs::absolute(dir, error);
    return true;
}

std::string FileUtils::getWritablePath() const {
    if (writablePath_.empty()) return {};
    std::string path = writablePath_.string();
    if (path.back() != '/') path += '/';
    return path;
}

fs::path FileUtils::resolveWritable(const std::string& path) const {
    const fs::path given(path);
    return given.is_absolute() || writablePath_.empty() ? given : writablePath_ / given;
}

bool FileUtils::writeFileAtomically(const std::string& path, std::string_view text) {
    return writeFileAtomically(path,
                               std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool FileUtils::writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    const fs::path target = resolveWritable(path);
    // Process 42 writes "save.json" as "save.json.tmp-42" beside the target. Staying in one folder
    // keeps the rename within one file system, where it replaces the target in a single step.
    const fs::path temporary = fs::path(target).concat(fmt::format(".tmp-{}", ::getpid()));
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log(LogLevel::Error, "files", "cannot write {}: {}", target.string(), std::strerror(errno));
        return false;
    }
    // The data is synced before the rename, so the new name cannot reach the disk ahead of its
    // content. close() runs even after a failed write, and its own failure also stops the rename.
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), target.c_str()) != 0) {
        log(LogLevel::Error, "files", "cannot write {}: {}", target.string(), std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(target.parent_path().empty() ? fs::path(".") : target.parent_path());
    return true;
}

bool FileUtils::removeFile(const std::string& path) {
    std::error_code error;
    // False covers both a file that was not there and one that could not be removed.
    return fs::remove(resolveWritable(path), error);
}

}  // namespace eng
