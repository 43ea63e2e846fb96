/*
 * Finds array elements by pointer identity and reads property-list values without throwing when
 * they hold another kind.
 */
#include "engine/base/Boxed.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/base/Random.h"

namespace eng {

void Array::remove(Object* object) {
    // Takes out the first match only, so an object added twice stays in the list once.
    auto it = std::find_if(items_.begin(), items_.end(),
                           [object](const Ref<Object>& item) { return item.get() == object; });
    if (it != items_.end()) items_.erase(it);
}

bool Array::contains(const Object* object) const {
    return std::any_of(items_.begin(), items_.end(),
                       [object](const Ref<Object>& item) { return item.get() == object; });
}

Object* Array::randomObject() const {
    if (items_.empty()) return nullptr;
    // next() is never negative, so the cast keeps its value: a draw of 7 over 3 items picks index
    // 1.
    return items_[std::size_t(Random::shared().next()) % items_.size()].get();
}

const PlistValue* PlistValue::find(const std::string& key) const {
    const Dict* members = dict();
    if (!members) return nullptr;
    auto it = members->find(key);
    return it == members->end() ? nullptr : &it->second;
}

std::string PlistValue::asText(const std::string& fallback) const {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* d = std::get_if<double>(&value)) return fmt::format("{}", *d);
    if (const auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    // Null, lists and dictionaries have no text form and end here.
    return fallback;
}

}  // namespace eng
