#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Boxed.h"
#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/text/LabelBMFont.h"

namespace eng {
class Node;
class Scene;
}  // namespace eng

// Helpers every screen and stage uses: pictures by plain name, the language tables, label nodes,
// touch boxes, comma and semicolon lists, random draws and the delayed way back to stage selection.
// Main thread only. The one shared instance is the target of delayed call-backs and lives as long
// as the process.
class Utility : public eng::Object {
  public:
    static Utility* getInstance();

    // --- pictures
    // The file to load for a picture named without resolution: on "R_mdpi", a.png is a-zh-mdpi.png
    // when that file exists, else a-mdpi.png (not checked). The suffix goes in at the first dot.
    static std::string addSuffix(std::string_view name);
    // A new autoreleased sprite of class T (an eng::Sprite) from the suffixed picture; null when
    // the picture cannot be loaded.
    template <class T>
    static T* createSprite(std::string_view name) {
        T* sprite = new T();
        if (!sprite->initWithFile(addSuffix(name))) {
            delete sprite;
            return nullptr;
        }
        sprite->autorelease();
        return sprite;
    }

    // --- texts and languages (codes of the engine's language list: 0 English, 1 Chinese, ...)
    // The current language's text for the key, "\n" in the table made a line break; the key itself
    // when there is no such text. Loads the saved language on first use.
    static std::string localizeString(std::string_view key);
    // -1 until a table has been chosen.
    static int getCurrenLanguage();
    // Makes the language current and saves it; a code without a table leaves none loaded.
    static void setCurrentLanguage(int code);
    static void setToNextLanguage();
    // The raw text of the key in the current table (an empty string when absent); null when no
    // table is loaded. Loads nothing and keeps "\n" as it is.
    static eng::String* getValueForDic(std::string_view key);
    // The run is over: the next run loads the language of its own save at its first text, and
    // reports each missing text once again.
    static void forgetThisRun();

    // --- label nodes: a bitmap-font label or a system-font label
    // A bitmap-font label when fntFile is given and the language is English or the key has no
    // translation; else a system-font label.
    static eng::Node* createLabelNode(std::string_view key, const std::string& fontName, float fontSize,
                                      const std::string& fntFile);
    // Always a system-font label, of the given dimensions and alignment; fntFile is not used.
    static eng::Node* createLabelNode(std::string_view key, const std::string& fontName, float fontSize,
                                      const std::string& fntFile, eng::Size dimensions,
                                      eng::TextAlignment alignment);
    // These leave any other node, and null, alone ("" for its text).
    static void setLabelNodeColor(eng::Node* node, eng::Color3B color);
    static void setLabelNodeString(eng::Node* node, std::string_view text);
    static std::string getLabelNodeString(eng::Node* node);

    // --- geometry
    // The node's box in world points, grown by the margins on every side; the scales of its
    // ancestors apply, their rotations do not.
    static eng::Rect getBoundingBox(eng::Node* node, float marginX, float marginY);
    static eng::Rect getBoundingBox(eng::Node* node) { return getBoundingBox(node, 0, 0); }

    // --- lists and strings
    // The non-empty pieces between delimiters: "a,,b," gives a, b.
    static std::vector<std::string> split(const std::string& text, const std::string& delimiter);
    // As split, but the piece after the last delimiter is kept even when empty: "a,,b," gives a, b
    // and "". An empty text gives an empty array. Pieces are engine strings.
    static eng::Array* splitToArray(const std::string& text, const std::string& delimiter);
    // The engine strings of the array joined by the separator; "" for an empty array.
    static eng::String* mergeFromArray(const eng::Array* array, std::string_view separator);
    // Byte by byte, ASCII letters only, whatever the process locale.
    static std::string toUpper(std::string text);
    static std::string toLower(std::string text);
    // Empties the vector and gives its storage back; pointers in it are not freed.
    template <class T>
    static void releaseVector(std::vector<T>& items) {
        std::vector<T>().swap(items);
    }

    // --- random draws, from the engine's one generator
    // Every integer from min(a, b) to max(a, b) as a decimal engine string, in random order.
    static eng::Array* getRandomArrayBetweenTwoInteger(int a, int b);
    // n distinct integers of the closed range between a and b (at most all of them), as int
    // boxed numbers in the order drawn.
    static eng::Array* getRandNums(int n, int a, int b);

    // Seconds with two decimals, the point written as an apostrophe: 3.14159 gives 3'14.
    static eng::String* getTimeFormatString(float seconds);

    // --- the way back to stage selection
    // Stage selection lives in a higher layer; it registers here, at start-up, how its scene is
    // built with the flag that this call passes on.
    using StageSelectSceneMaker = eng::Scene* (*)(bool flag);
    static void setStageSelectSceneMaker(StageSelectSceneMaker maker);
    // Replaces the running scene, without transition, by stage selection whose flag is value != 0.
    // Screens call it from a short delayed call-back.
    void delayToGotoStageSelectScene(int value);
};
