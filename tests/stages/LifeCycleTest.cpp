// The application going to the background and coming back, on the real package: the director and
// the music stop and start, and a play past its instruction card comes back under its pause overlay.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "LivePlay.h"
#include "Session.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "host/ProjUtil.h"
#include "menus/ArcadeScene.h"
#include "play/GameScene.h"
#include "play/StageLayer.h"

namespace {

std::unique_ptr<playtest::Session> launched() {
    playtest::SessionOptions options;
    options.packageDir = JIFFY_PACKAGE_DIR;
    auto session = std::make_unique<playtest::Session>(options);
    // Levels from an earlier run: the host's music switch (on) overrides both at launch.
    EXPECT_EQ(session->run("set Save_Of_35 int 3"), nlohmann::json::object());
    EXPECT_EQ(session->run("set Save_Of_36 int 0"), nlohmann::json::object());
    EXPECT_EQ(session->run("launch"), nlohmann::json::object());
    return session;
}

GameScene* playHost() {
    eng::Scene* scene = eng::Director::shared().runningScene();
    return scene && !scene->children().empty() ? dynamic_cast<GameScene*>(scene->children().front())
                                               : nullptr;
}

bool directorRuns() {
    const auto& director = eng::Director::shared();
    return director.isAnimating() && !director.isPaused();
}

TEST(LifeCycle, TheTitleScreenOnlyStopsAndRestartsTheDirectorAndTheMusic) {
    const auto session = launched();
    EXPECT_EQ(session->run("get Save_Of_35"), (nlohmann::json{{"value", 1}}));
    EXPECT_EQ(session->run("get Save_Of_36"), (nlohmann::json{{"value", 1}}));
    EXPECT_TRUE(eng::AudioEngine::shared().isMusicPlaying());
    session->run("background");
    EXPECT_FALSE(directorRuns());
    EXPECT_FALSE(eng::AudioEngine::shared().isMusicPlaying());
    session->run("events");
    session->run("foreground");
    EXPECT_TRUE(directorRuns());
    EXPECT_TRUE(eng::AudioEngine::shared().isMusicPlaying());
    // The remote settings are looked at again: this host has no internet, so no download.
    const std::string seen = session->run("events").dump();
    EXPECT_NE(seen.find("isInternetWorking"), std::string::npos) << seen;
    EXPECT_EQ(session->run("look").value("screen", ""), "HomeScene");
}

TEST(LifeCycle, APlayPastItsCardComesBackUnderThePauseOverlayAndTheCardStaysAsItWas) {
    const auto session = launched();
    session->run("open stage 7");
    session->run("wait 3");
    GameScene* host = playHost();
    ASSERT_NE(host, nullptr);
    ASSERT_NE(host->getStage(), nullptr);
    ASSERT_EQ(host->getStage()->gameStatus, GAME_STATUS_TUTORIAL);
    session->run("background");
    EXPECT_FALSE(directorRuns());
    EXPECT_EQ(host->getPauseLayer(), nullptr);
    session->run("foreground");
    EXPECT_TRUE(directorRuns());
    EXPECT_EQ(host->getPauseLayer(), nullptr);
    EXPECT_EQ(host->getStage()->gameStatus, GAME_STATUS_TUTORIAL);

    host->getStage()->stopTutorial();  // the card's play button
    session->run("wait 1");
    ASSERT_GT(host->getStage()->gameStatus, GAME_STATUS_TUTORIAL);
    session->run("background");
    EXPECT_FALSE(directorRuns());
    const PauseLayer* overlay = host->getPauseLayer();
    EXPECT_NE(overlay, nullptr);
    session->run("foreground");
    EXPECT_TRUE(directorRuns());
    EXPECT_EQ(host->getPauseLayer(), overlay);  // the same overlay: the player resumes from it
}

// A play inside the arcade screen is that screen's child, not the scene's: going to the background
// stops the director only, and coming back opens no overlay; the stage goes on as it was.
TEST(LifeCycle, APlayInsideTheArcadeScreenIsNotPaused) {
    const auto session = launched();
    // A run whose first round has only stage 7's tile open (entry 2), so that the roulette picks it.
    std::string results = "2,2,0,2,2,2";
    for (int entry = 6; entry < 48; ++entry) results += ",0";
    session->run("set Save_Of_16 int 0");
    session->run("set Save_Of_1 text " + results);
    session->run("set Save_Of_3 text 0,1,3,4,5");
    eng::Director::shared().replaceScene(ArcadeScene::scene());
    session->run("wait 5");  // banner, spin and pick
    ASSERT_EQ(session->run("get Save_Of_13"), (nlohmann::json{{"value", 7}}));
    ASSERT_EQ(session->run("begin"), nlohmann::json::object());
    ASSERT_EQ(playHost(), nullptr);  // not among the scene's own layers
    GameScene* host = stagetest::playHostOnScreen();
    ASSERT_NE(host, nullptr);
    const StageLayer* stage = host->getStage();
    ASSERT_EQ(stage->gameStatus, GAME_STATUS_PLAYING);

    session->run("background");
    EXPECT_FALSE(directorRuns());
    EXPECT_EQ(host->getPauseLayer(), nullptr);
    EXPECT_FALSE(stage->isPaused());
    session->run("foreground");
    EXPECT_TRUE(directorRuns());
    EXPECT_EQ(host->getPauseLayer(), nullptr);
    EXPECT_FALSE(stage->isPaused());
    EXPECT_EQ(stage->gameStatus, GAME_STATUS_PLAYING);
}

// A launch after the last run ended (a Java host's init after destroy) is a run of its own, as in a
// new process: the full-screen ad's first interval comes first again, on the same save.
TEST(LifeCycle, ALaunchAfterTheLastRunEndedStartsARunOfItsOwn) {
    const std::filesystem::path save = std::filesystem::temp_directory_path() / "lifecycle-runs";
    std::filesystem::remove_all(save);
    playtest::SessionOptions options;
    options.packageDir = JIFFY_PACKAGE_DIR;
    options.saveDir = save.string();
    const nlohmann::json first = {{"value", 60.0}}, next = {{"value", 300.0}};
    {
        playtest::Session earlier(options);
        ASSERT_EQ(earlier.run("launch"), nlohmann::json::object());
        ProjUtil::setNextFullAdShow();
        EXPECT_EQ(earlier.run("get FULL_AD_DISPLAY_INTERVAL"), first);
        ProjUtil::setNextFullAdShow();
        EXPECT_EQ(earlier.run("get FULL_AD_DISPLAY_INTERVAL"), next);
    }
    {
        playtest::Session later(options);
        ASSERT_EQ(later.run("launch"), nlohmann::json::object());
        EXPECT_EQ(later.run("get FULL_AD_DISPLAY_INTERVAL"), next);  // the save remembers
        ProjUtil::setNextFullAdShow();
        EXPECT_EQ(later.run("get FULL_AD_DISPLAY_INTERVAL"), first);
    }
    std::filesystem::remove_all(save);
}

}  // namespace
