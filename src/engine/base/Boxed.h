#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/Object.h"

namespace eng {

// A text as an engine object, for notifications and arrays that carry one.
class String : public Object {
  public:
    explicit String(std::string text) : text_(std::move(text)) {}
    bool init() { return true; }
    static String* create(std::string text) { return makeAutoreleased<String>(std::move(text)); }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

// An ordered list of engine objects that retains what it holds.
class Array : public Object {
  public:
    bool init() { return true; }
    static Array* create() { return makeAutoreleased<Array>(); }

    void add(Object* object) { items_.emplace_back(object); }
    void insert(std::size_t index, Object* object) { items_.insert(items_.begin() + long(index), object); }
    void removeAt(std::size_t index) { items_.erase(items_.begin() + long(index)); }
    void remove(Object* object);
    void clear() { items_.clear(); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    Object* at(std::size_t index) const { return index < items_.size() ? items_[index].get() : nullptr; }
    bool contains(const Object* object) const;
    // One element drawn with the engine's random generator; null when empty.
    Object* randomObject() const;

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    std::vector<Ref<Object>> items_;
};

// A value read from a property list: a text, a number, a flag, a list or a dictionary.
struct PlistValue {
    using List = std::vector<PlistValue>;
    using Dict = std::map<std::string, PlistValue>;
    std::variant<std::monostate, std::string, double, bool, List, Dict> value;

    bool isNull() const { return std::holds_alternative<std::monostate>(value); }
    const std::string* text() const { return std::get_if<std::string>(&value); }
    const Dict* dict() const { return std::get_if<Dict>(&value); }
    const List* list() const { return std::get_if<List>(&value); }
    // A member of a dictionary, or null.
    const PlistValue* find(const std::string& key) const;
    // The value as text: texts as they are, numbers in the C locale, flags as "true"/"false".
    std::string asText(const std::string& fallback = {}) const;
    bool operator==(const PlistValue&) const = default;
};

}  // namespace eng
