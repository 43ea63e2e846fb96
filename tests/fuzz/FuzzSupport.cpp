/*
 * Gives a fuzz input a known starting point and clears up after it. freshGame makes the package
 * and the clock once per process, then reinstalls the clock and closes the store on every call;
 * endInput belongs after the last read. pieces turns one raw input into the texts used in between.
 */
#include "FuzzSupport.h"

#include <cstdlib>
#include <filesystem>

#include "engine/base/Clock.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Object.h"
#include "engine/platform/FileUtils.h"
#include "engine/store/KeyValueStore.h"

namespace fuzz {

namespace {

// A package of one file, the game's own settings document, made once per process and removed at
// its end.
struct Package {
    Package() {
        std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-package-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root = pattern;
        std::filesystem::copy_file(JIFFY_FUZZ_SETTINGS, root / "settings.txt");
        eng::FileUtils::shared().setPackageRoot(root);
    }
    ~Package() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::filesystem::path root;
};

void installPackage() {
    static const Package package;
}

}  // namespace

void freshGame() {
    static eng::ManualClock clock{1.7e9};
    installPackage();
    eng::Clock::install(&clock);
    eng::KeyValueStore::shared().close();
}

void endInput() {
    eng::NotificationCenter::shared().post("154");  // a version alert left open stops listening
    eng::AutoreleasePool::drain();
}

// The last piece is the uncut rest: "a,b,c" at ',' with a count of 2 gives "a" and "b,c". Empty
// input still gives one empty piece.
std::vector<std::string> pieces(std::string_view input, char separator, std::size_t count) {
    std::vector<std::string> out;
    while (out.size() + 1 < count) {
        const std::size_t at = input.find(separator);
        if (at == std::string_view::npos) break;
        out.emplace_back(input.substr(0, at));
        input.remove_prefix(at + 1);
    }
    out.emplace_back(input);
    return out;
}

}  // namespace fuzz
