/*
 * Runs the desktop host through the calls the game itself makes and checks what comes back. The
 * fixture builds a host over a temporary save folder and installs it in the bridge, so
 * AlertManager and ProjUtil end up at that host. A test then feeds keys or pointer positions to
 * the host's dialog stack; an answer travels back through the notification centre under the
 * alert's tag and lands in `answers`, while links land in `opened`. The bridge, director,
 * notification centre and texture cache are shared by the whole process, so TearDown has to undo
 * what a test leaves in them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../engine/TestSupport.h"
#include "desktop/DesktopDialogKeys.h"
#include "desktop/DesktopHost.h"
#include "engine/base/NotificationCenter.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/PackageFiles.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "host/AlertManager.h"
#include "host/AlertResult.h"
#include "host/ProjUtil.h"

namespace {

using jiffy::desktop::DesktopHost;
using jiffy::desktop::DialogKey;

// Has no behaviour of its own: it is the identity under which observers are added, and by which
// TearDown removes them all at once.
struct Listener : eng::Object {
    bool init() { return true; }
};

// The desktop host installed over the real package, with links caught instead of opened.
class DesktopHostTest : public ::testing::Test {
  protected:
    // A failed ASSERT here keeps the test body from running, so no test writes saves outside the
    // temporary folder.
    void SetUp() override {
        eng::setPackageRoot(JIFFY_TEST_PACKAGE_DIR);
        ASSERT_TRUE(eng::FileUtils::shared().setWritablePath(save.path()));
        // The link handler reports success for whatever it is given, so a false result from
        // openURL can only come from the host's own check.
        host = std::make_unique<DesktopHost>(DesktopHost::Settings{
            .musicOn = musicOn, .saveDir = save.path(), .openLink = [this](const std::string& url) {
                opened.push_back(url);
                return true;
            }});
        jiffy::HostBridge::install(host.get());
        listener = eng::makeAutoreleased<Listener>();
    }
    // Order matters: the observers hold `this` and go first, and the bridge lets go of the host
    // before the host is destroyed, so it is not left with a dangling pointer. The pool is drained
    // last, to release what the earlier steps let go of.
    void TearDown() override {
        eng::NotificationCenter::shared().removeAllObservers(listener);
        jiffy::HostBridge::install(nullptr);
        host.reset();
        eng::Director::shared().reset();
        eng::TextureCache::shared().removeAllTextures();
        eng::AutoreleasePool::drain();
    }

    // Shows an alert under `tag` and collects the buttons its answers carry.
    void alert(const std::string& tag, std::initializer_list<std::string_view> buttons) {
        // Adding the same listener under the same tag replaces the earlier observer. The key test
        // relies on this: it shows tag 140 six times and still expects one answer per dialog.
        eng::NotificationCenter::shared().addObserver(listener, tag, [this, tag](eng::Object* payload) {
            // The cast gives null for a payload of another type, which is then ignored.
            auto* result = dynamic_cast<AlertResult*>(payload);
            if (result && result->tag == tag) answers.push_back(result->buttonIndex);
        });
        AlertManager::showAlert("提示", "要继续吗？", tag, buttons);
    }
    // Valid only between SetUp and TearDown, while `host` is set.
    jiffy::desktop::DialogStack& dialogs() { return host->dialogs(); }

    test::TempDir save;
    bool musicOn = true;
    // The bridge gets a plain pointer to it, so this member keeps the ownership.
    std::unique_ptr<DesktopHost> host;
    eng::Ref<Listener> listener;
    std::vector<std::string> opened;
    std::vector<int> answers;
};

// The choice starts on the last button, index 2 of three. Left, Up, Left goes 2, 1, 0 and stays at
// 0, so Space answers 0; Right and Tab at the far end stay at 2.
TEST_F(DesktopHostTest, KeysMoveTheChoiceAndAnswerIt) {
    struct Case {
        std::vector<SDL_Keycode> keys;
        int answer;
    };
    const Case cases[] = {
        {{SDLK_RETURN}, 2},                                // Enter: the last, default button
        {{SDLK_ESCAPE}, 0},                                // Esc: the first, cancel button
        {{SDLK_LEFT, SDLK_KP_ENTER}, 1},                   // arrows move the choice
        {{SDLK_LEFT, SDLK_UP, SDLK_LEFT, SDLK_SPACE}, 0},  // and stop at the ends
        {{SDLK_RIGHT, SDLK_TAB, SDLK_RETURN}, 2},
        {{SDLK_a, SDLK_LEFT, SDLK_RETURN}, 1},  // other keys do nothing
    };
    for (const Case& c : cases) {
        answers.clear();
        alert("140", {"取消", "稍后", "好的"});
        ASSERT_TRUE(dialogs().isOpen());
        EXPECT_EQ(dialogs().front()->content().buttons, (std::vector<std::string>{"取消", "稍后", "好的"}));
        // A key with no dialog meaning yields an empty optional and is skipped, as a real key
        // press would be.
        for (SDL_Keycode key : c.keys)
            if (auto k = jiffy::desktop::dialogKeyFor(key)) dialogs().key(*k);
        EXPECT_EQ(answers, std::vector<int>{c.answer}) << c.keys.size();
        EXPECT_FALSE(dialogs().isOpen());
    }
}

TEST_F(DesktopHostTest, AClickAnswersTheButtonItPressedAndReleasedOn) {
    alert("141", {"No", "Yes"});
    auto* dialog = dialogs().front();
    // The centres are copied out while the dialog is open, since `dialog` must not be used once an
    // answer has closed it.
    const eng::Vec2 no = dialog->buttonBox(0).center(), yes = dialog->buttonBox(1).center();
    dialogs().pointerDown({5, 5});  // outside: nothing
    dialogs().pointerUp({5, 5});
    dialogs().pointerDown(no);  // slid off to the other button: nothing
    dialogs().pointerUp(yes);
    // Neither the click outside nor the slide between buttons has answered, and the dialog still
    // takes the next click.
    EXPECT_TRUE(answers.empty());
    dialogs().pointerDown(no);
    dialogs().pointerUp(no);
    EXPECT_EQ(answers, std::vector<int>{0});
    EXPECT_FALSE(dialogs().isOpen());
}

TEST_F(DesktopHostTest, DialogsWaitTheirTurnAndAnAnswerMayOpenTheNext) {
    alert("142", {"OK"});
    alert("143", {"OK"});
    EXPECT_EQ(dialogs().size(), 2u);
    // Takes the place of the observer that alert() added for 142, so that answer is not recorded
    // but opens 144 while its notification is still being delivered.
    eng::NotificationCenter::shared().addObserver(listener, "142",
                                                  [this](eng::Object*) { alert("144", {"OK"}); });
    dialogs().key(DialogKey::Confirm);
    EXPECT_EQ(dialogs().front()->content().title, "提示");
    EXPECT_EQ(dialogs().size(), 2u);  // 143, then the one the answer opened
    dialogs().key(DialogKey::Confirm);
    dialogs().key(DialogKey::Confirm);
    EXPECT_EQ(answers, (std::vector<int>{0, 0}));  // 143 and 144; 142's first observer was replaced
    EXPECT_FALSE(dialogs().isOpen());
}

TEST_F(DesktopHostTest, TheExitDialogLeavesOrStays) {
    eng::Director::shared().runWithScene(eng::Scene::create());
    // True means the question was shown, not that the game is leaving; that waits for the answer.
    EXPECT_TRUE(ProjUtil::exit());
    dialogs().key(DialogKey::Cancel);
    EXPECT_FALSE(host->quitRequested());
    EXPECT_NE(eng::Director::shared().runningScene(), nullptr);
    EXPECT_TRUE(ProjUtil::exit());
    dialogs().key(DialogKey::Confirm);
    EXPECT_TRUE(host->quitRequested());
    EXPECT_EQ(eng::Director::shared().runningScene(), nullptr);
    EXPECT_TRUE(ProjUtil::viewMoreGames());
    // The confirmed exit dialog is gone, so the one left is from viewMoreGames.
    EXPECT_EQ(dialogs().size(), 1u);
}

TEST_F(DesktopHostTest, OnlyWebLinksAreHandedToTheSystem) {
    const std::pair<const char*, bool> links[] = {
        {"https://example.org/privacy", true},
        {"HTTP://Example.org", true},
        {"market://details?id=org.tarnivelle.games", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"-https://example.org", false},
        {"https://", false},
        {"https://example.org/\nsecond line", false},
    };
    for (const auto& [link, opens] : links) {
        opened.clear();
        EXPECT_EQ(ProjUtil::openURL(link), opens) << link;
        // An empty list shows that a refused link never reached the handler, beyond openURL
        // returning false.
        EXPECT_EQ(opened.size(), opens ? 1u : 0u) << link;
    }
}

TEST_F(DesktopHostTest, TheDeviceHasAStableIdAndNoSdks) {
    const auto id = ProjUtil::getAndroidDeviceID();
    ASSERT_TRUE(id);
    EXPECT_EQ(id->size(), 16u);
    EXPECT_EQ(id->find_first_not_of("0123456789abcdef"), std::string::npos);
    // A second host over the same folder stands for the next launch of the game.
    DesktopHost again({.musicOn = false, .saveDir = save.path(), .openLink = {}});
    jiffy::HostBridge::install(&again);
    EXPECT_EQ(ProjUtil::getAndroidDeviceID(), id);  // kept in the save folder
    EXPECT_FALSE(ProjUtil::isMusicEnabled());       // the command line's --mute
    EXPECT_FALSE(ProjUtil::isSamsungS2());
    // The temporary stream closes at the end of this statement, so the bad text is on disk before
    // the next host is built.
    std::ofstream(save.path() / "device-id") << "not an id\n";
    DesktopHost damaged({.musicOn = true, .saveDir = save.path(), .openLink = {}});
    jiffy::HostBridge::install(&damaged);
    EXPECT_NE(ProjUtil::getAndroidDeviceID(), id);
    EXPECT_TRUE(ProjUtil::isMusicEnabled());

    const std::string_view missing[][2] = {{"org/tarnivelle/games/AdMobAdapter", "initAD"},
                                           {"org/tarnivelle/games/FBDelegate", "initFB"},
                                           {"org/tarnivelle/games/ProjUtil", "registPushNotification"},
                                           {"org/tarnivelle/games/ProjUtil", "playVibration"}};
    // A method the host does not provide gives a result that tests false.
    for (const auto& m : missing) EXPECT_FALSE(damaged.callStatic(m[0], m[1], "()V", {})) << m[1];
}

TEST_F(DesktopHostTest, ADialogIsDrawnOverTheGame) {
    eng::Director::shared().runWithScene(eng::Scene::create());
    eng::Director::shared().runningScene()->addChild(eng::LayerColor::create({143, 211, 244, 255}));
    alert("145", {"不要", "好的"});
    auto canvas = eng::Canvas::offscreen(640, 1066);
    ASSERT_TRUE(canvas);
    canvas->beginFrame();
    // The scene is drawn first and the dialogs after it, as the dimming has to fall on a finished
    // picture.
    eng::Director::shared().runningScene()->visit(*canvas, eng::AffineTransform::identity());
    dialogs().draw(*canvas);
    canvas->endFrame();
    const eng::Image pixels = canvas->readPixels();
    canvas->savePng((std::filesystem::path(JIFFY_TEST_OUTPUT_DIR) / "desktop-dialog.png").string());
    // Two pixels to a point, with rows counted from the top: {10, 10} reads pixel (20, 1046), near
    // the bottom left corner.
    auto at = [&](eng::Vec2 p) {  // a design point's pixel, y up
        const std::uint8_t* px = pixels.pixel(int(p.x * 2), int((533 - p.y) * 2));
        return std::array<int, 3>{px[0], px[1], px[2]};
    };
    const std::array<int, 3> dimmedGame = at({10, 10}), panel = at({40, 280});
    // The layer's blue is 244 undimmed, so anything lower shows the shade over it.
    EXPECT_LT(dimmedGame[2], 244);  // the game shows darker behind
    EXPECT_GT(panel[0], 200);       // the panel's pale page colour
    const auto yes = at(dialogs().front()->buttonBox(1).center() + eng::Vec2{-30, 0});
    EXPECT_GT(yes[1], yes[0]);  // the default button is green
}

}  // namespace
