/*
 * Holds what the menu screens share: placing pictures, headings and back buttons, handling taps,
 * closing overlays, and turning grades and number lists into text. The stage orders are parsed
 * from constants once and handed out by reference, with runOrder joining both packs for the
 * arcade. readNumbers and joinNumbers are the two directions of one comma-separated format, which
 * the saved arcade run uses.
 */
#include "menus/MenuKit.h"

#include <charconv>

#include <fmt/format.h>

#include "core/D.h"
#include "core/DataManager.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "play/StageKit.h"

namespace jiffy::menus {

namespace {

constexpr eng::Color3B kHeadingColour{134, 55, 1};
constexpr float kHeadingSize = 42;
constexpr float kHeadingScale = 0.85f;
constexpr eng::Vec2 kHeadingAnchor{0.5f, 1.2f};
constexpr eng::Vec2 kBackButtonPlace{0.1f, 0.9f};  // fractions of the screen
constexpr int kSGradeStars = 5;                    // more than this is an S

// Meant for the built-in orders: atoi turns a piece that is no number into 0 without a sign of it.
// Saved text goes through readNumbers, which marks such pieces.
std::vector<int> numbersOf(const char* order) {
    std::vector<int> numbers;
    for (const std::string& piece : Utility::split(order, ",")) numbers.push_back(std::atoi(piece.c_str()));
    return numbers;
}

}  // namespace

void playClick() {
    SoundManager::playEffect(kClickSound);
}

eng::Sprite* picture(std::string_view name) {
    return makeSprite(name);
}

// Stage 7 gives select_image07.png. The suffixed name serves only to look for the file; the plain
// name is returned.
std::string thumbnailOf(int stage) {
    std::string name = fmt::format("select_image{:02d}.png", stage);
    if (!eng::FileUtils::shared().isFileExist(Utility::addSuffix(name))) name = "select_image24.png";
    return name;
}

// A picture that cannot be loaded counts as screen-sized, so callers always get a size to lay out
// with.
eng::Size pictureSize(std::string_view name) {
    eng::Texture* texture = eng::TextureCache::shared().addImage(Utility::addSuffix(name));
    return texture ? texture->contentSize() : eng::Size{D::W(), D::H()};
}

eng::Node* addHeading(eng::Node* parent, std::string_view key) {
    eng::Node* heading = Utility::createLabelNode(key, "Arial-BoldMT", kHeadingSize, "");
    Utility::setLabelNodeColor(heading, kHeadingColour);
    heading->setAnchorPoint(kHeadingAnchor);
    heading->setScale(kHeadingScale);
    heading->setPosition(0.5f * D::W(), D::H());
    parent->addChild(heading, 1);
    return heading;
}

eng::Sprite* addBackButton(eng::Node* parent) {
    eng::Sprite* button = picture("select_button02.png");
    button->setPosition(kBackButtonPlace.x * D::W(), kBackButtonPlace.y * D::H());
    parent->addChild(button, 1);
    return button;
}

// press returns true when it has dealt with a touch. The other touches are then skipped and ready
// stays false, so the caller must raise it again if its screen is to go on taking taps.
void pressButtons(const eng::TouchSet& touches, bool& ready, const std::function<bool(eng::Vec2)>& press) {
    if (!ready) return;
    ready = false;
    playClick();  // for the event, whatever it touches
    for (eng::Touch* touch : touches)
        if (press(touch->location())) return;
    ready = true;
}

// A button of 100 by 80 gets margins of 30 and 24, so a near miss still counts.
bool hitsBackButton(eng::Node* backButton, eng::Vec2 location) {
    constexpr float kMargin = 0.3f;  // of the button's size, on each side
    const eng::Size size = backButton->contentSize();
    return Utility::getBoundingBox(backButton, kMargin * size.width, kMargin * size.height)
        .containsPoint(location);
}

// The opener is reached through the overlay's parent, so it must get its input back before the
// removal. The overlay may be gone afterwards; callers must not use it again.
void closeOverlay(eng::Layer* overlay) {
    if (auto* opener = dynamic_cast<eng::Layer*>(overlay->parent())) {
        opener->setTouchEnabled(true);
        opener->setKeypadEnabled(true);
    }
    overlay->removeFromParent(true);
}

const std::vector<int>& packOrder(bool secondPack) {
    static const std::vector<int> first = numbersOf(STAGE_ORDER_PACK0);
    static const std::vector<int> second = numbersOf(STAGE_ORDER_PACK1);
    return secondPack ? second : first;
}

// The first pack's stages come before the second's; the arcade takes its stages by position in
// this list.
const std::vector<int>& runOrder() {
    static const std::vector<int> both = [] {
        std::vector<int> all = packOrder(false);
        all.insert(all.end(), packOrder(true).begin(), packOrder(true).end());
        return all;
    }();
    return both;
}

// A stage counts only with a compare key other than 0 and 6 stars or more.
int countSGrades(const std::vector<int>& stages) {
    int count = 0;
    for (int stage : stages)
        if (DataManager::getCompareKeyOfStage(stage) != 0 &&
            DataManager::getStarOfStage(stage) > kSGradeStars)
            ++count;
    return count;
}

// Replaces the first %d only; a text without one comes back unchanged.
std::string withNumber(std::string text, int number) {
    if (const auto at = text.find("%d"); at != std::string::npos) text.replace(at, 2, std::to_string(number));
    return text;
}

std::string withWord(std::string text, std::string_view word) {
    if (const auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, word);
    return text;
}

// Takes grades 1 to 7, whereas averageLetter takes stars 0 to 6: grade 7 and 6 stars are both an
// S. The lower-case letters there become part of a picture's name.
std::string gradeLetter(int grade) {
    static constexpr const char* kLetters[] = {"F", "E", "D", "C", "B", "A", "S"};
    return grade >= 1 && grade <= 7 ? kLetters[grade - 1] : "F";
}

std::string averageLetter(int stars) {
    static constexpr const char* kLetters[] = {"f", "e", "d", "c", "b", "a", "s"};
    if (stars <= 0) return "f";
    return stars >= 6 ? "s" : kLetters[stars];
}

// Centres one or two digits on centreX; number must be 0 to 99, as each part has to name a single
// digit's picture. With widths 30 and 40, half is 35: the tens sit at -20 and the units at +15, so
// they meet at -5 and span -35 to 35.
void addDigitPictures(eng::Node* parent, int number, float centreX, float y, int z) {
    if (number < 10) {
        eng::Sprite* digit = picture(fmt::format("Result_Scene_{}.png", number));
        digit->setPosition(centreX, y);
        parent->addChild(digit, z);
        return;
    }
    eng::Sprite* tens = picture(fmt::format("Result_Scene_{}.png", number / 10));
    eng::Sprite* units = picture(fmt::format("Result_Scene_{}.png", number % 10));
    const float t = tens->contentSize().width, u = units->contentSize().width;
    const float half = (t + u) / 2;
    tens->setPosition(centreX - (half - t / 2), y);
    units->setPosition(centreX + (half - u / 2), y);
    parent->addChild(tens, z);
    parent->addChild(units, z);
}

// A piece counts only if all of it is a number that fits an int. Others, such as 3x, become -1 and
// keep their place, so the length still shows how many pieces there were and range checks can
// reject them.
std::vector<int> readNumbers(const std::string& text) {
    std::vector<int> numbers;
    for (const std::string& piece : Utility::split(text, ",")) {
        int value = 0;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        numbers.push_back(error == std::errc() && end == piece.data() + piece.size() ? value : -1);
    }
    return numbers;
}

std::string joinNumbers(const std::vector<int>& numbers) {
    std::string text;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // The comma goes before each number but the first, so 3, 0 and 7 give 3,0,7 with no empty
        // piece at the end for readNumbers to mark.
        if (i) text += ',';
        text += std::to_string(numbers[i]);
    }
    return text;
}

}  // namespace jiffy::menus
