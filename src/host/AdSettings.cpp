#include "host/AdSettings.h"

#include "core/DataManager.h"
#include "core/DataManagerDetail.h"

namespace jiffy {

double adSettingNumber(const char* key) {
    const eng::String* text = DataManager::getSettingForKey(key);
    return text ? leadingNumber(text->text()).value_or(0) : 0;
}

int adSettingInteger(const char* key) {
    const eng::String* text = DataManager::getSettingForKey(key);
    return text ? leadingInteger(text->text()) : 0;
}

}  // namespace jiffy
