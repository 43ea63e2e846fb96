#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

// What the menu screens share: the click, the heading and back button of an overlay, the S counts
// of the packs, the digit pictures, and texts with a number put into them.
namespace jiffy::menus {

inline constexpr const char* kClickSound = "gen_click.mp3";
// The bitmap fonts of the menus: S counts on the mode and pack buttons, stage numbers on the tile
// plates, grade letters on the tiles and the arcade game-over message in English.
inline constexpr const char* kCountFont = "select_counts.fnt";
inline constexpr const char* kNumberFont = "select_numbers.fnt";
inline constexpr const char* kGradeFont = "Cartoonist_350px.fnt";
inline constexpr const char* kMessageFont = "arcade_message.fnt";
inline constexpr int kPackSize = 24;
inline constexpr int kPageSize = 6;

void playClick();

// A picture through the resolution and language suffix; an empty sprite when it is missing.
eng::Sprite* picture(std::string_view name);
// The thumbnail of a stage, or the shared one when the stage has none.
std::string thumbnailOf(int stage);
// A texture's own size, in points (the page width of stage selection comes from one).
eng::Size pictureSize(std::string_view name);

// The heading of a menu overlay: hangs from the top edge of the screen.
eng::Node* addHeading(eng::Node* parent, std::string_view key);
// The back button of a menu overlay, at the top left.
eng::Sprite* addBackButton(eng::Node* parent);
// One touch event on a menu of buttons: when the menu is ready, the click plays and the fingers are
// offered to `press` in turn; the first that presses a button ends the event and leaves the menu
// not ready (the button's own screen or overlay takes over), else the menu is ready again.
void pressButtons(const eng::TouchSet& touches, bool& ready, const std::function<bool(eng::Vec2)>& press);
// Whether a touch hits the back button: its box grown by 0.3 of its size on every side.
bool hitsBackButton(eng::Node* backButton, eng::Vec2 location);
// The overlay gives its opener (its parent layer) touches and the back key again and goes.
void closeOverlay(eng::Layer* overlay);

// The stage numbers of a pack's order list, or of both packs (pack 0 then pack 1).
const std::vector<int>& packOrder(bool secondPack);
const std::vector<int>& runOrder();
// Stages finished in stage mode with more than five stars, over the given stages.
int countSGrades(const std::vector<int>& stages);

// The first "%d" of a text replaced by the number, the first "%s" by the word. The texts come from
// the language tables, so they are never used as formats: only these placeholders are filled.
std::string withNumber(std::string text, int number);
std::string withWord(std::string text, std::string_view word);

// The letter of a grade (stars + 1): 1 F, 2 E, ... 7 S; anything else F.
std::string gradeLetter(int grade);
// The letter of an average of stars, lower case, as the digit pictures are named: 0 f ... 6 s.
std::string averageLetter(int stars);

// A number drawn with the result screen's digit pictures ("Result_Scene_%d.png"), centred on
// centreX at height y: one digit, or the tens and units side by side and touching.
void addDigitPictures(eng::Node* parent, int number, float centreX, float y, int z = 0);

// Texts of one comma list, and the list written back; numbers in the decimal form of every locale.
std::vector<int> readNumbers(const std::string& text);
std::string joinNumbers(const std::vector<int>& numbers);

}  // namespace jiffy::menus
