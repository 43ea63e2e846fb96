/*
 * Converts between XML property lists and PlistValue trees with pugixml. Reading is recursive:
 * readNode() chooses by element name, and readDict() and readArray() call it for their children.
 * One bad element makes the whole result nullopt rather than a partial tree. Writing descends the
 * same way through writeNode(). The trip is not exact for every kind: dates and data are read as
 * plain text and go out again as strings.
 */
#include "engine/data/PropertyList.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace eng {

namespace {

std::optional<PlistValue> readNode(const pugi::xml_node& node);

// Builds the value in place: brace-initialising the variant inside an optional trips a false
// -Wmaybe-uninitialized in GCC 12.
template <class T>
std::optional<PlistValue> some(T&& value) {
    std::optional<PlistValue> result(std::in_place);
    result->value = std::forward<T>(value);
    return result;
}

// Trims whitespace, then requires the number to use up the rest: " 12 " gives 12, while "12px" and
// an empty text give nullopt. from_chars ignores the locale, so the decimal sign is a point
// everywhere.
std::optional<double> readNumber(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // from_chars accepts a leading minus but not a plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

std::optional<PlistValue> readDict(const pugi::xml_node& node) {
    PlistValue::Dict members;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        // Keys and values must alternate, so an element in key position with another name rejects
        // the dictionary.
        if (std::strcmp(child.name(), "key") != 0) return std::nullopt;
        pugi::xml_node valueNode = child.next_sibling();
        while (valueNode && valueNode.type() != pugi::node_element) valueNode = valueNode.next_sibling();
        if (!valueNode) return std::nullopt;
        auto value = readNode(valueNode);
        if (!value) return std::nullopt;
        // A repeated key keeps its last value.
        members[child.text().get()] = std::move(*value);
        // Jumps to the value so that the loop's step lands on the next key; otherwise the value
        // itself would be checked as a key.
        child = valueNode;
    }
    return some(std::move(members));
}

std::optional<PlistValue> readArray(const pugi::xml_node& node) {
    PlistValue::List items;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        auto value = readNode(child);
        if (!value) return std::nullopt;
        items.push_back(std::move(*value));
    }
    return some(std::move(items));
}

std::optional<PlistValue> readNode(const pugi::xml_node& node) {
    const std::string_view name = node.name();
    if (name == "dict") return readDict(node);
    if (name == "array") return readArray(node);
    // Data stays in its encoded text form; nothing is decoded here.
    if (name == "string" || name == "date" || name == "data") return some(std::string(node.text().get()));
    if (name == "integer" || name == "real") {
        // Integers become doubles too, so those beyond 2^53 may be rounded.
        auto number = readNumber(node.text().get());
        if (!number) return std::nullopt;
        return some(*number);
    }
    if (name == "true") return some(true);
    if (name == "false") return some(false);
    return std::nullopt;
}

pugi::xml_node firstElement(const pugi::xml_node& parent) {
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) return child;
    return {};
}

void writeNode(pugi::xml_node parent, const PlistValue& value);

struct TextWriter : pugi::xml_writer {
    std::string text;
    // pugixml may deliver the output in several pieces, hence the append.
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

void writeNumber(pugi::xml_node parent, double number) {
    // Whole numbers in the range where doubles are exact read back as integers in every plist reader.
    const bool whole = std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 9.0e15;
    // The cast runs only for whole numbers in range, since converting NaN or a huge double to long
    // long is undefined. 3.0 is written as integer 3, 2.5 as real 2.5.
    const std::string text =
        whole ? fmt::format("{}", static_cast<long long>(number)) : fmt::format("{}", number);
    parent.append_child(whole ? "integer" : "real").text().set(text.c_str());
}

// Adds one element under the parent, or none when the value is null.
void writeNode(pugi::xml_node parent, const PlistValue& value) {
    if (const auto* text = value.text()) {
        parent.append_child("string").text().set(text->c_str());
    } else if (const auto* number = std::get_if<double>(&value.value)) {
        writeNumber(parent, *number);
    } else if (const auto* flag = std::get_if<bool>(&value.value)) {
        parent.append_child(*flag ? "true" : "false");
    } else if (const auto* list = value.list()) {
        pugi::xml_node array = parent.append_child("array");
        for (const auto& item : *list) writeNode(array, item);
    } else if (const auto* members = value.dict()) {
        pugi::xml_node dict = parent.append_child("dict");
        for (const auto& [key, member] : *members) {
            // Skipped together with its key: a key without a value element would make readDict()
            // reject the text.
            if (member.isNull()) continue;
            dict.append_child("key").text().set(key.c_str());
            writeNode(dict, member);
        }
    }
}

}  // namespace

std::optional<PlistValue> parsePropertyList(std::string_view xml) {
    pugi::xml_document document;
    // The encoding is fixed, so pugixml does not guess it from the content.
    const auto parsed =
        document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) return std::nullopt;
    pugi::xml_node root = firstElement(document);
    // The plist wrapper is optional: a bare dict as the root is read as well. An empty wrapper
    // leaves no root and gives nullopt.
    if (root && std::strcmp(root.name(), "plist") == 0) root = firstElement(root);
    if (!root) return std::nullopt;
    return readNode(root);
}

std::optional<PlistValue> loadPropertyList(const std::string& fileName) {
    const auto data = FileUtils::shared().getFileData(fileName);
    // Returns without a log line of its own; only content that fails to parse is reported below.
    if (!data) return std::nullopt;
    auto value =
        parsePropertyList(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
    if (!value) log(LogLevel::Error, "plist", "{} is not a valid property list", fileName);
    return value;
}

std::string writePropertyList(const PlistValue& value) {
    pugi::xml_document document;
    // Nodes are saved in the order they were added, so the declaration has to come first.
    auto declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node plist = document.append_child("plist");
    plist.append_attribute("version") = "1.0";
    writeNode(plist, value);
    TextWriter out;
    document.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    // A member of a local is not moved implicitly on return; without std::move the text would be
    // copied.
    return std::move(out.text);
}

}  // namespace eng
