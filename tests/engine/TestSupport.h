#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Events.h"

namespace test {

// A fresh folder under the system's temporary directory, removed with everything in it at the end.
class TempDir {
  public:
    TempDir() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("jiffy-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

    // Writes `bytes` to `relative`, creating the folders on the way; returns the full path.
    std::string write(const std::string& relative, const std::string& bytes) const {
        const auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        return file.string();
    }

  private:
    std::filesystem::path path_;
};

// Records what the engine reports while it is alive.
class EventRecorder : public eng::EventSink {
  public:
    EventRecorder() { eng::EventSink::install(this); }
    ~EventRecorder() override { eng::EventSink::install(nullptr); }
    void record(eng::EventKind kind, std::string_view name) override {
        events.emplace_back(kind, std::string(name));
    }
    std::vector<std::string> namesOf(eng::EventKind kind) const {
        std::vector<std::string> names;
        for (const auto& [k, name] : events)
            if (k == kind) names.push_back(name);
        return names;
    }
    std::vector<std::pair<eng::EventKind, std::string>> events;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace test
