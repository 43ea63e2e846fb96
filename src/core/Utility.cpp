/*
 * Picks picture files and label kinds to suit the device and language, measures nodes in world
 * points, and leads back to stage selection. createLabelNode returns a plain node whichever label
 * it made, so the colour and text helpers find the kind again by dynamic_cast. The only state set
 * from outside is the scene maker, which must be registered before delayToGotoStageSelectScene can
 * do anything.
 */
#include "core/Utility.h"

#include "core/D.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"

namespace {

Utility::StageSelectSceneMaker stageSelectSceneMaker = nullptr;

// The resolution tag that replaces a picture name's first dot, by target name.
std::string_view suffixOfTarget(std::string_view target) {
    if (target == "R_iPhone3") return "-iphone3.";
    if (target == "R_iPhone4" || target == "R_iPhone5") return "-iphone4.";
    if (target == "R_iPad2") return "-ipad2.";
    if (target == "R_iPad3") return "-ipad3.";
    if (target == "R_ldpi") return "-ldpi.";
    if (target == "R_mdpi") return "-mdpi.";
    if (target == "R_hdpi") return "-hdpi.";
    // Any target name not listed above, unknown ones included, gets this tag.
    return "-xhdpi.";
}

void replaceFirst(std::string& text, std::string_view what, std::string_view with) {
    const auto at = text.find(what);
    if (at != std::string::npos) text.replace(at, what.size(), with);
}

}  // namespace

Utility* Utility::getInstance() {
    static Utility* const instance = new Utility;  // never released: lives as long as the process
    return instance;
}

// --- pictures

std::string Utility::addSuffix(std::string_view name) {
    std::string file(name);
    replaceFirst(file, ".", "-zh.");
    // Works on the dot that the first replacement left in place: on "R_mdpi", a.png becomes
    // a-zh.png and then a-zh-mdpi.png. If that file is missing, "-zh-" shrinks to "-" and gives
    // a-mdpi.png.
    replaceFirst(file, ".", suffixOfTarget(D::getTargetResource().nameView()));
    if (eng::FileUtils::shared().isFileExist(file)) return file;
    replaceFirst(file, "-zh-", "-");
    return file;
}

// --- label nodes

eng::Node* Utility::createLabelNode(std::string_view key, const std::string& fontName, float fontSize,
                                    const std::string& fntFile) {
    // Must come before getCurrenLanguage below: this call loads the saved language on first use,
    // and until then the code is -1.
    const std::string text = localizeString(key);
    // A missing text comes back as the key itself, so a translation spelled exactly like its key
    // also counts as untranslated.
    const bool untranslated = text == key;
    if (!fntFile.empty() && (getCurrenLanguage() == 0 || untranslated))
        return eng::LabelBMFont::create(text, fntFile);
    return eng::LabelTTF::create(text, fontName, fontSize);
}

eng::Node* Utility::createLabelNode(std::string_view key, const std::string& fontName, float fontSize,
                                    const std::string& /*fntFile*/, eng::Size dimensions,
                                    eng::TextAlignment alignment) {
    return eng::LabelTTF::create(localizeString(key), fontName, fontSize, dimensions, alignment);
}

void Utility::setLabelNodeColor(eng::Node* node, eng::Color3B color) {
    // dynamic_cast turns null into null, so a null node matches neither branch and nothing
    // happens.
    if (auto* bitmap = dynamic_cast<eng::LabelBMFont*>(node))
        bitmap->setColor(color);
    else if (auto* system = dynamic_cast<eng::LabelTTF*>(node))
        system->setColor(color);
}

void Utility::setLabelNodeString(eng::Node* node, std::string_view text) {
    if (auto* bitmap = dynamic_cast<eng::LabelBMFont*>(node))
        bitmap->setString(std::string(text));
    else if (auto* system = dynamic_cast<eng::LabelTTF*>(node))
        system->setString(std::string(text));
}

std::string Utility::getLabelNodeString(eng::Node* node) {
    if (auto* bitmap = dynamic_cast<eng::LabelBMFont*>(node)) return bitmap->string();
    if (auto* system = dynamic_cast<eng::LabelTTF*>(node)) return system->string();
    return "";
}

// --- geometry

eng::Rect Utility::getBoundingBox(eng::Node* node, float marginX, float marginY) {
    if (!node) return {};
    const eng::Rect box = node->boundingBox();
    const eng::Node* parent = node->parent();
    // A node outside the scene graph has no parent: its own box is then taken as the world's.
    const eng::Vec2 origin = parent ? parent->convertToWorldSpace(box.origin) : box.origin;
    float scaleX = 1, scaleY = 1;
    // Starts at the parent, not the node, because the box is already in the parent's coordinates.
    for (const eng::Node* ancestor = parent; ancestor; ancestor = ancestor->parent()) {
        scaleX *= ancestor->scaleX();
        scaleY *= ancestor->scaleY();
    }
    // Margins are added after scaling and so stay in world points: a width of 40 under scales 0.5
    // and 2 with a margin of 10 gives 40 * 1 + 20 = 60, starting 10 to the left of the origin.
    return {{origin.x - marginX, origin.y - marginY},
            {box.size.width * scaleX + 2 * marginX, box.size.height * scaleY + 2 * marginY}};
}

// --- the way back to stage selection

void Utility::setStageSelectSceneMaker(StageSelectSceneMaker maker) {
    stageSelectSceneMaker = maker;
}

void Utility::delayToGotoStageSelectScene(int value) {
    if (!stageSelectSceneMaker) return;
    // When the maker returns null, the current scene keeps running.
    if (eng::Scene* scene = stageSelectSceneMaker(value != 0)) eng::Director::shared().replaceScene(scene);
}
