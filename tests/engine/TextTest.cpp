#include <cmath>
#include <filesystem>
#include <fstream>

#include "DrawingFixture.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/text/FontRegistry.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "engine/text/LineBreak.h"
#include "engine/text/Utf8.h"

namespace {

using drawing::Drawing;
using drawing::Rgba;

TEST(LineBreaking, BreaksAtSpacesAndBetweenCjkCharacters) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"ab cd ef", 5, {"ab cd", "ef"}},
        {"abcdefg", 3, {"abc", "def", "g"}},  // a word wider than a line is split
        {"一二三四五六", 3, {"一二三", "四五六"}},
        {"一二三，四", 3, {"一二", "三，四"}},  // the comma stays with its character
        {"a\n\nb", 0, {"a", "", "b"}},
        {"hi 你好", 3, {"hi", "你好"}},
    };
    auto oneEach = [](std::u32string_view s) { return float(s.size()); };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const auto& line : eng::breakLines(eng::decodeUtf8(c.text), c.width, oneEach))
            got.push_back(eng::encodeUtf8(line));
        EXPECT_EQ(got, c.lines) << c.text;
    }
}

// A font with A (red half of the page) and B (green half), 2 pixels a point like the package.
class Labels : public Drawing {
  protected:
    void writeFont() {
        writePicture("glyphs.png", 8, 4, [](int x, int) {
            return x < 4 ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255};
        });
        std::filesystem::rename(root / "pictures" / "glyphs.png", root / "fonts" / "glyphs.png");
        std::ofstream(root / "fonts" / "tiny.fnt")
            << "info face=\"tiny\" size=8\n"
               "common lineHeight=8 base=6 scaleW=8 scaleH=4 pages=1\n"
               "page id=0 file=\"glyphs.png\"\n"
               "chars count=3\n"
               "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=4 page=0\n"
               "char id=65 x=0 y=0 width=4 height=4 xoffset=0 yoffset=2 xadvance=6 page=0\n"
               "char id=66 x=4 y=0 width=4 height=4 xoffset=0 yoffset=2 xadvance=6 page=0\n"
               "kerning first=65 second=66 amount=-2\n";
        eng::setPackageRoot(root.string());
    }
    // Links the system's faces into the package's fonts/ under the names the asset build gives them.
    bool linkSystemFonts() {
        const std::pair<const char*, const char*> faces[] = {
            {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "WenQuanYiMicroHei.ttc"},
            {"/usr/share/fonts/truetype/dseg/DSEG7Classic-Bold.ttf", "DSEG7Classic-Bold.ttf"},
        };
        for (const auto& [from, to] : faces) {
            std::error_code ec;
            std::filesystem::create_symlink(from, root / "fonts" / to, ec);
        }
        eng::setPackageRoot(root.string());
        return std::filesystem::exists(root / "fonts" / "WenQuanYiMicroHei.ttc");
    }
    static int litPixels(const eng::Texture* texture) {
        int lit = 0;
        const eng::Image& image = texture->image();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) lit += image.pixel(x, y)[3] > 128;
        return lit;
    }
};

TEST_F(Labels, BitmapFontSizesSkipsMissingGlyphsAndDraws) {
    writeFont();
    eng::LabelBMFont* label = eng::LabelBMFont::create("AB?A?", "tiny.fnt");
    ASSERT_NE(label->font(), nullptr);
    // Advances 6 - 2 (kerning) + 6 + 6 pixels, the line 8 pixels, at 2 pixels a point.
    EXPECT_EQ(label->contentSize(), (eng::Size{8, 4}));
    EXPECT_EQ(events.missing, std::vector<std::string>{"glyph U+003F in tiny.fnt"});
    label->setString("A\nA");
    EXPECT_EQ(label->contentSize(), (eng::Size{3, 8}));
    label->setString("AB");
    label->setPosition(100, 100);
    label->setColor({255, 255, 128});
    scene->addChild(label);
    const eng::Image image = frame();
    // The label spans 100 +- 2.5 by 100 +- 2; each glyph is 2 x 2 points, 1 point below the top.
    EXPECT_RGB_NEAR(at(image, 98.5f, 100.5f), 255, 0, 0, 2);
    EXPECT_RGB_NEAR(at(image, 100.5f, 100.5f), 0, 255, 0, 2);
    EXPECT_RGB_NEAR(at(image, 98.5f, 98.5f), 0, 0, 0, 0);  // below the glyphs: nothing

    eng::LabelBMFont* right = eng::LabelBMFont::create("A", "tiny.fnt", 10, eng::TextAlignment::Right);
    EXPECT_EQ(right->contentSize().width, 10);
    // A width wraps at spaces: "A A A" is 13 points on one line; 9 points hold "A A" and then "A".
    eng::LabelBMFont* wrapped = eng::LabelBMFont::create("A A A", "tiny.fnt", 9);
    EXPECT_EQ(wrapped->contentSize(), (eng::Size{9, 8}));
    std::string picture, text;
    right->describe(picture, text);
    EXPECT_EQ(text, "A");
}

// A font stays cached while a label holds it; once none does, a purge lets go of it and its page.
TEST_F(Labels, APurgeLetsGoOfTheFontsNoLabelHoldsAndOfTheirPages) {
    writeFont();
    eng::Director::shared().purgeCachedData();  // nothing of an earlier test stays cached
    eng::Ref<eng::LabelBMFont> label = eng::LabelBMFont::create("A", "tiny.fnt");
    ASSERT_NE(label->font(), nullptr);
    eng::AutoreleasePool::drain();
    eng::Director::shared().purgeCachedData();
    const std::size_t held = eng::TextureCache::shared().size();
    EXPECT_EQ(eng::BitmapFont::fromFile("tiny.fnt"), label->font());
    label = nullptr;
    eng::Director::shared().purgeCachedData();
    EXPECT_EQ(eng::TextureCache::shared().size(), held - 1);  // the glyph page
}

TEST_F(Labels, SystemFontLabelsWrapResizeAndFindAFace) {
    if (!linkSystemFonts()) GTEST_SKIP() << "no WenQuanYi Micro Hei on this machine";
    eng::LabelTTF* three = eng::LabelTTF::create("一二三", "Arial", 20);
    const eng::Size one = three->contentSize();
    EXPECT_NEAR(one.width, 60, 3);  // 20-point ideographs, read back in points
    ASSERT_NE(three->texture(), nullptr);
    EXPECT_EQ(three->texture()->pixelsWide(), int(std::ceil(one.width * 2)));

    eng::LabelTTF* wrapped = eng::LabelTTF::create("一二三四五六", "Marker Felt", 20, {one.width + 1, 0});
    EXPECT_EQ(wrapped->lineCount(), 2);
    EXPECT_NEAR(wrapped->contentSize().height, 2 * one.height, 1);
    EXPECT_FLOAT_EQ(wrapped->contentSize().width, one.width + 1);

    // Unknown names and faces without CJK still show Chinese.
    for (const char* name : {"NoSuchFont", "DSEG7Classic-Bold"}) {
        eng::LabelTTF* label = eng::LabelTTF::create("眼疾手快", name, 20);
        ASSERT_NE(label->texture(), nullptr) << name;
        EXPECT_GT(litPixels(label->texture()), 200) << name;
    }
    EXPECT_EQ(eng::FontRegistry::shared().faceFileFor("DSEG7"), "DSEG7Classic-Bold.ttf");

    eng::LabelTTF* score = eng::LabelTTF::create("1", "Arial", 20);
    const float narrow = score->contentSize().width;
    score->setString("1234567");
    EXPECT_GT(score->contentSize().width, narrow * 4);
    score->setString("");
    EXPECT_EQ(score->contentSize(), (eng::Size{}));
    EXPECT_TRUE(events.missing.empty());
}

// A label renders its glyphs when they are first needed, once for each text; a text that comes
// back is not rendered again, and a change of style renders anew.
TEST_F(Labels, SystemFontLabelsRenderWhenNeededAndKeepRecentTexts) {
    if (!linkSystemFonts()) GTEST_SKIP() << "no WenQuanYi Micro Hei on this machine";
    eng::LabelTTF* label = eng::LabelTTF::create("1 伏特", "Arial", 20);
    eng::Texture* first = label->texture();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(label->texture(), first);
    label->setString("22 伏特");
    EXPECT_NEAR(label->contentSize().width * 2, label->texture()->pixelsWide(), 1);  // size at once
    eng::Texture* second = label->texture();
    EXPECT_NE(second, first);
    EXPECT_GT(second->pixelsWide(), first->pixelsWide());
    label->setString("1 伏特");
    EXPECT_EQ(label->texture(), first);  // kept
    for (int volts = 0; volts < 8; ++volts) {
        label->setString(std::to_string(volts));
        EXPECT_GT(litPixels(label->texture()), 20) << volts;
    }
    label->setString("1 伏特");
    EXPECT_NE(label->texture(), first);  // long pushed out by the newer texts
    eng::Texture* small = label->texture();
    label->setFontSize(40);
    ASSERT_NE(label->texture(), nullptr);
    EXPECT_GT(label->texture()->pixelsWide(), small->pixelsWide() * 3 / 2);
    label->setString("");
    EXPECT_EQ(label->texture(), nullptr);

    // Drawn, the label shows its newest text.
    scene->addChild(eng::LayerColor::create({0, 0, 0, 255}));
    eng::LabelTTF* shown = eng::LabelTTF::create("一", "Arial", 40);
    shown->setPosition(160, 266);
    scene->addChild(shown);
    shown->setString("一二三");
    const eng::Image image = frame();
    // The first of the three ideographs lies left of where the one alone would be (140 to 180).
    int lit = 0;
    for (int x = 102; x < 138; ++x)
        for (int y = 236; y < 296; ++y) lit += at(image, float(x), float(y)).r > 128;
    EXPECT_GT(lit, 20);
}

TEST_F(Labels, MenuActivatesOnUpInsideOnly) {
    writeQuadrants("button.png");
    int pressed = 0;
    eng::MenuItemImage* item =
        eng::MenuItemImage::create("button.png", "button.png", [&](eng::MenuItem*) { ++pressed; });
    eng::Menu* menu = eng::Menu::create({item});
    scene->addChild(menu);
    auto& input = eng::Director::shared().input();
    const eng::Vec2 centre{160, 266.5f};  // the menu sits mid-frame, the item at its origin

    input.touchDown(1, centre);
    steps(1);
    EXPECT_TRUE(item->isSelected());
    input.touchUp(1);
    steps(1);
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(item->isSelected());

    input.touchDown(2, centre + eng::Vec2{4, 4});
    steps(1);
    input.touchMove(2, centre + eng::Vec2{40, 0});
    steps(1);
    EXPECT_FALSE(item->isSelected());  // dragged out
    input.touchUp(2);
    steps(1);
    EXPECT_EQ(pressed, 1);

    item->setEnabled(false);
    input.touchDown(3, centre);
    input.touchUp(3);
    steps(2);
    EXPECT_EQ(pressed, 1);

    // Scaled to nothing (popping up), it covers no point: neither its centre nor a point near the
    // frame's corner, which an identity fallback would map inside it.
    item->setEnabled(true);
    item->setScale(0);
    for (const eng::Vec2 point : {centre, eng::Vec2{2, 2}}) {
        input.touchDown(4, point);
        steps(1);
        EXPECT_FALSE(item->isSelected());
        input.touchUp(4);
        steps(1);
    }
    EXPECT_EQ(pressed, 1);
}

}  // namespace
