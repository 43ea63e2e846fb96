#include "play/StageRegistry.h"

#include <map>

namespace jiffy {

namespace {

// Built on first use: registrars run during static initialisation, in no fixed order.
std::map<int, StageFactory>& factories() {
    static std::map<int, StageFactory> table;
    return table;
}

}  // namespace

void registerStage(int number, StageFactory factory) {
    factories()[number] = factory;
}

StageFactory stageFactory(int number) {
    const auto found = factories().find(number);
    return found == factories().end() ? nullptr : found->second;
}

StageLayer* createStage(int number) {
    const StageFactory factory = stageFactory(number);
    return factory ? factory() : nullptr;
}

std::vector<int> registeredStages() {
    std::vector<int> numbers;
    for (const auto& [number, factory] : factories())
        if (factory) numbers.push_back(number);
    return numbers;
}

}  // namespace jiffy
