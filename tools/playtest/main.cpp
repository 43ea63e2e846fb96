// playtest: runs the real game on a virtual clock, one command a line, one JSON answer a line.
#include <fstream>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "Session.h"

// NOLINTNEXTLINE(bugprone-exception-escape): an escaping exception aborts loudly, as a crash should
int main(int argc, char** argv) {
    CLI::App app{"playtest: the game without a screen, driven by commands"};
    playtest::SessionOptions options;
    std::string file;
    app.add_option("--save", options.saveDir, "Folder of the saved state (default: a new temporary one)");
    app.add_option("--seed", options.seed, "Seed of the random generator");
    app.add_flag("--window", options.window, "Show the play in real time");
    app.add_flag("--decode-pictures", options.decodePictures,
                 "Decode every picture when it loads, as the game does (default: when a shot draws it)");
    app.add_option("FILE", file, "Commands to run (default: standard input)");
    CLI11_PARSE(app, argc, argv);

    std::ifstream input;
    if (!file.empty()) {
        input.open(file);
        if (!input) {
            std::cerr << "playtest: cannot read " << file << '\n';
            return 2;
        }
    }
    std::istream& in = file.empty() ? std::cin : input;
    playtest::Session session(options);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::cout << session.run(line).dump() << std::endl;  // flushed: a program may be waiting
    }
    return 0;
}
