#pragma once

#include <vector>

class StageLayer;

// Stages make themselves known by number, each from its own source file:
//
//     static const jiffy::StageRegistrar registrar(7, &Stage07::create);
//
// so that adding a stage edits no shared list. The game library is linked whole into every front,
// which keeps these otherwise unreferenced registrars in the program.
namespace jiffy {

using StageFactory = StageLayer* (*)();

// A second registration of the same number replaces the first.
void registerStage(int number, StageFactory factory);
// Null when no stage has that number.
StageFactory stageFactory(int number);
// The stage's create(): autoreleased; null when there is no such stage or it fails to build.
StageLayer* createStage(int number);
// The registered numbers, ascending.
std::vector<int> registeredStages();

struct StageRegistrar {
    StageRegistrar(int number, StageFactory factory) { registerStage(number, factory); }
};

}  // namespace jiffy
