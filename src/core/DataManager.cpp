/*
 * Turns numbered keys into store keys and reads or writes typed values under them. The accessors
 * go through storeKeyFor, which picks the current pack's copy where one exists; getBoolForKey2
 * skips that step and uses the plain key. Each setter ends in writeDone, which asks for a flush.
 */
#include "core/DataManager.h"

#include <fmt/format.h>

#include "core/DataManagerDetail.h"
#include "engine/store/KeyValueStore.h"

namespace {

constexpr const char* kPackCopySuffix = "_PACK1";

std::string plainKey(SAVE_KEY key) {
    return fmt::format("Save_Of_{}", int(key));
}

bool hasPackCopies(SAVE_KEY key) {
    return key == SAVE_KEY_LOCK_LIST || key == SAVE_KEY_CURRENT_STAGE;
}

// Goes through flushSave, so a write made while a SaveBatch is open is flushed when the batch
// closes.
void writeDone() {
    jiffy::flushSave();
}

}  // namespace

std::string DataManager::storeKeyFor(SAVE_KEY key) {
    std::string name = plainKey(key);
    // Key 67 is the pack switch itself: it never has copies, and testing it must not recurse.
    if (key == SAVE_KEY_EXTREME_PACK) return name;
    const bool secondPack = getBoolForKey2(SAVE_KEY_EXTREME_PACK);
    // With the second pack on, key 5 becomes "Save_Of_5_PACK1", while key 35 stays "Save_Of_35".
    if (secondPack && hasPackCopies(key)) name += kPackCopySuffix;
    return name;
}

bool DataManager::getBoolForKey(SAVE_KEY key) {
    return jiffy::saveStore().getBool(storeKeyFor(key));
}

bool DataManager::getBoolForKey2(SAVE_KEY key) {
    return jiffy::saveStore().getBool(plainKey(key));
}

int DataManager::getIntegerForKey(SAVE_KEY key) {
    return jiffy::saveStore().getInt(storeKeyFor(key));
}

int DataManager::getIntegerForKey(SAVE_KEY key, int defaultValue) {
    const int value = jiffy::saveStore().getInt(storeKeyFor(key), defaultValue);
    // With a default of -1, an absent key reads 0 and a stored -2 still reads -2; with a default
    // of 5, an absent key reads 5.
    return value == defaultValue && defaultValue < 0 ? 0 : value;
}

float DataManager::getFloatForKey(SAVE_KEY key) {
    return jiffy::saveStore().getFloat(storeKeyFor(key));
}

double DataManager::getDoubleForKey(SAVE_KEY key) {
    return jiffy::saveStore().getDouble(storeKeyFor(key));
}

eng::String* DataManager::getStringForKey(SAVE_KEY key) {
    return eng::String::create(jiffy::saveStore().getString(storeKeyFor(key)));
}

void DataManager::setBoolForKey(SAVE_KEY key, bool value) {
    jiffy::saveStore().setBool(storeKeyFor(key), value);
    writeDone();
}

void DataManager::setIntegerForKey(SAVE_KEY key, int value) {
    jiffy::saveStore().setInt(storeKeyFor(key), value);
    writeDone();
}

void DataManager::setFloatForKey(SAVE_KEY key, float value) {
    jiffy::saveStore().setFloat(storeKeyFor(key), value);
    writeDone();
}

void DataManager::setDoubleForKey(SAVE_KEY key, double value) {
    jiffy::saveStore().setDouble(storeKeyFor(key), value);
    writeDone();
}

void DataManager::setStringForKey(SAVE_KEY key, const std::string& value) {
    jiffy::saveStore().setString(storeKeyFor(key), value);
    writeDone();
}
