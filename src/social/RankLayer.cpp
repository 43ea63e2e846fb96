/*
 * Builds the content of one ranking page inside a RankScene that is already its parent. Both entry
 * points replace the header band first, since that yields the y at which the list begins, then
 * stack entries downward from there, add the buttons and write the scroll limits back into the
 * scene. A logged-in stage page then scrolls to the player's row and fills in photos. Cached
 * pictures are shown at once; the remaining rows stay in photoQueue and are served one at a time
 * through the "814" notification, with downloadPhoto and callbackListener calling each other until
 * the queue is empty.
 */
#include "social/RankLayer.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "core/D.h"
#include "core/DataManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/base/NotificationCenter.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "host/ConnectCheckManager.h"
#include "host/ProjUtil.h"
#include "play/ResultRules.h"
#include "play/ScoreFormat.h"
#include "social/FBManager.h"
#include "social/RankFrame.h"
#include "social/RankScene.h"

namespace {

// Upper limit for the overview's tiles, and also the slot number that places the invite button
// below them.
constexpr int kPages = 48;
// With rows 100 high the centres are 120 apart, which leaves a gap of 20.
constexpr float kPitch = 1.2f;         // row heights from one row's centre to the next
constexpr float kOverviewBand = 0.3f;  // the band's bottom edge at (0.5 + k) H
// The stage page's band ends at 0.7 H instead of 0.8 H, so it is 0.1 H taller; it also carries the
// world record row.
constexpr float kStageBand = 0.2f;

// Reads the number at the start of the text, independent of the locale: "12.5s" gives 12.5. Text
// that does not start with a number, or is empty, gives 0.
double parsedNumber(const std::string& text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string formatted(const std::string& format, double value) {
    return jiffy::result::formatScore(format, value);
}

std::string playerId() {
    return DataManager::getStringForKey(SAVE_KEY_FB_USER_ID)->text();
}

// The stage's world record: score text and holder, or MAX with no name without world data.
std::pair<std::string, std::string> worldRecord(int stage) {
    // Entries are separated by ";" and stand in stage order, each as "score,name". Stage 3 is
    // therefore entry 2.
    const std::vector<std::string> entries =
        Utility::split(DataManager::getStringForKey(SAVE_KEY_WORLD_RECORDS)->text(), ";");
    // The loaded flag alone is not enough: a shorter list must not be indexed past its end, and
    // stage 0 would give index -1.
    if (DataManager::getBoolForKey(SAVE_KEY_WORLD_LOADED) && int(entries.size()) >= stage && stage > 0) {
        const std::vector<std::string> fields = Utility::split(entries[std::size_t(stage - 1)], ",");
        return {fields.empty() ? std::string() : fields[0], fields.size() > 1 ? fields[1] : std::string()};
    }
    // The key is padded to two digits, so stage 7 reads "STAGE_07_MAX". If the setting is absent
    // the score text is empty, which parsedNumber turns into 0.
    const eng::String* max = DataManager::getSettingForKey(fmt::format("STAGE_{:02d}_MAX", stage).c_str());
    return {max ? max->text() : std::string(), std::string()};
}

// The place is the position in the record list, so it relies on the order in which the list is
// delivered. Index 0 is place 1; -1 means the player is not in it, the value a tile takes for
// "none".
int placeAmongFriends(int stage) {
    const auto records = DataManager::getFBRecordOfStage(stage);
    const std::string me = playerId();
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i]->userId == me) return int(i) + 1;
    return -1;
}

RankFrame* makeRow(const char* picture) {
    return Utility::createSprite<RankFrame>(picture);
}

}  // namespace

// Only initialises the bare layer. The page itself is built later by one of the initRankLayerFor
// methods, because they reach the scene through parent().
RankLayer* RankLayer::create() {
    auto* layer = new RankLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

RankLayer::~RankLayer() {
    // The observer's callback captures this layer, so it has to go before the layer does. That
    // happens when the page is changed while a photo is still being fetched.
    eng::NotificationCenter::shared().removeObserver(this, "814");
    if (loginButton) loginButton->stopAllActions();
}

// Null until the layer has been added to a RankScene; the callers then give up without building
// anything.
RankScene* RankLayer::screen() const {
    return dynamic_cast<RankScene*>(parent());
}

// The background is centred on the screen, so the part above (0.5 + k) H is half its height minus
// k H. With H = 1000, a picture 1200 high and k = 0.3 the band is 300 high, centred at 950, with
// its bottom at 800; the list then starts at 795.
float RankLayer::replaceHeaderBand(float k) {
    RankScene* host = screen();
    const float H = D::H();
    eng::Texture* texture = eng::TextureCache::shared().addImage(Utility::addSuffix("FBrank_bg.jpg"));
    // Gives the same list top as the normal path, 795 in that example.
    if (!host || !texture) return (0.5f + k) * H - 0.005f * H;
    // The headings or the world record row are children of the band and leave with it, which is
    // why each page adds its own again.
    if (host->headerBand) host->headerBand->removeFromParent(true);
    const eng::Size picture = texture->contentSize();
    // A picture too short to reach the line gives a band of height 0 instead of a negative one.
    const float bandHeight = std::max(0.0f, picture.height * 0.5f - k * H);
    eng::Sprite* band = eng::Sprite::createWithTexture(texture, {0, 0, picture.width, bandHeight});
    band->setPosition(D::CX(), D::CY() + k * H + bandHeight * 0.5f);
    // Above the list, which the scene adds at 1, so rows slide under the band; below the title and
    // arrows at 3.
    host->addChild(band, 2);
    host->headerBand = band;
    return band->boundingBox().minY() - 0.005f * H;
}

// The anchor lets callers align a button by its edge: {1, 0.5} puts the right edge at the given x.
// Returns null if the sprite cannot be made.
eng::Sprite* RankLayer::addButton(const char* picture, eng::Vec2 anchor, eng::Vec2 at) {
    eng::Sprite* button = Utility::createSprite<eng::Sprite>(picture);
    if (!button) return nullptr;
    button->setAnchorPoint(anchor);
    button->setPosition(at);
    addChild(button, 1);
    return button;
}

// The limits are positions of the whole list layer. At 0 the list shows its top; at the maximum
// the button's bottom edge stands a tenth of an entry above the screen's bottom. With entries 100
// high and the button's bottom at -900 the maximum is 10 + 900 = 910. If all of it fits, or the
// entry or button is missing, the maximum is 0 and the list rests at its top.
void RankLayer::setScrollBounds(eng::Node* lastEntry, eng::Node* buttonAfter) {
    RankScene* host = screen();
    if (!host) return;
    host->scrollMinPoint = {0, 0};
    float highest = 0;
    if (lastEntry && buttonAfter)
        highest = 0.1f * lastEntry->boundingBox().size.height - buttonAfter->boundingBox().minY();
    host->scrollMaxPoint = {0, std::max(0.0f, highest)};
}

// --- the overview

void RankLayer::initRankLayerForOverview() {
    RankScene* host = screen();
    if (!host) return;
    const float W = D::W();
    overviewPlayButtons.clear();
    const float top = replaceHeaderBand(kOverviewBand);
    // Both headings on the line the first one sets.
    float headingY = 0;
    for (const auto& [picture, x] :
         {std::pair{"ranking_stage.png", 0.28f}, std::pair{"ranking_ranked.png", 0.66f}})
        if (eng::Sprite* heading = Utility::createSprite<eng::Sprite>(picture)) {
            // 0 means not set yet, so if the first picture is missing the second one sets the
            // line.
            if (headingY == 0) headingY = heading->contentSize().height * 0.75f;
            heading->setPosition(x * W, headingY);
            host->headerBand->addChild(heading);
        }
    const bool loggedIn = FBManager::isLogin();
    RankFrame* last = nullptr;
    float h = 0;
    for (int i = 0; i < kPages && i < int(host->pageStages.size()); ++i) {
        // Page i + 1 shows the stage named at index i; page number and stage number need not be
        // equal.
        const int stage = std::atoi(host->pageStages[std::size_t(i)].c_str());
        // Only the flag "0" locks a page. A page without a flag counts as unlocked.
        const bool locked =
            std::size_t(i) < host->pageLockFlags.size() && host->pageLockFlags[std::size_t(i)] == "0";
        const int place = !locked && DataManager::getCompareKeyOfStage(stage) != 0 && loggedIn
                              ? placeAmongFriends(stage)
                              : -1;
        // The position below comes from i, so a tile that cannot be made leaves its slot empty and
        // the others keep their places.
        RankFrame* tile = makeRow("select_stage01.png");
        if (!tile) continue;
        tile->setScale(0.85f);
        // Measured after scaling, so the spacing follows the visible height. The last value also
        // places the invite button.
        h = tile->boundingBox().size.height;
        tile->setPosition(0.22f * W, top - h * 0.5f - float(i) * kPitch * h);
        addChild(tile);
        tile->setInitDataForOverView(i + 1, stage, locked, place);
        if (eng::Sprite* play = tile->tilePlayButton()) {
            // The two tags differ on purpose: the play button carries the stage to start, the tile
            // the page to open. RankScene::tapAt relies on both.
            play->setTag(stage);
            overviewPlayButtons.emplace_back(play);
        }
        tile->setTag(i + 1);
        overviewTiles.emplace_back(tile);
        last = tile;
    }
    eng::Sprite* button = nullptr;
    if (loggedIn) {
        // Centred where a 49th tile would be.
        button = inviteButton = addButton("FBrank_button04.png", {1, 0.5f},
                                          {0.95f * W, top - h * 0.5f - float(kPages) * kPitch * h});
    } else if (last) {
        button = loginButton =
            addButton("FBrank_button05.png", {1, 1}, {0.95f * W, last->boundingBox().minY()});
        if (loginButton) loginButton->runAction(eng::blink(0.75f, 3));
    }
    setScrollBounds(last, button);
}

// --- a stage page

void RankLayer::initRankLayerForStage(int stage, bool locked) {
    RankScene* host = screen();
    if (!host) return;
    const jiffy::ScoreFormat score = jiffy::scoreFormatOfStage(stage);
    photoQueue.clear();
    const float top = replaceHeaderBand(kStageBand);
    const auto [worldScore, worldName] = worldRecord(stage);
    // Placed in the band's own coordinates, where y = 0 is its bottom edge, so the row rests on
    // that edge.
    if ((worldRow = makeRow("FBrank_ranked03.png"))) {
        worldRow->setPosition(host->headerBand->contentSize().width * 0.5f,
                              worldRow->contentSize().height * 0.5f);
        host->headerBand->addChild(worldRow);
        // The stored score is parsed and formatted again, so it gets the same format as the other
        // scores of this stage.
        worldRow->setInitDateForStage(nullptr, &worldName, score.unit,
                                      formatted(score.format, parsedNumber(worldScore)), false);
    }
    if (FBManager::isLogin())
        addLoggedInRows(stage, locked, score, top);
    else
        addLoggedOutRows(stage, score, top);
}

// A record stored for the player is shown only once the stage counts as finished here; otherwise
// the player gets a row with "NA" at the end.
void RankLayer::addLoggedInRows(int stage, bool locked, const jiffy::ScoreFormat& score, float top) {
    const std::string& format = score.format;
    const std::string& unit = score.unit;
    const std::string me = playerId();
    const bool finished = DataManager::getCompareKeyOfStage(stage) != 0;
    // n counts rows shown, not records read, so skipping the player's record leaves no gap: if it
    // was second of three, the two friends get places 1 and 2 and the player's "NA" row gets 3.
    int n = 0, playerIndex = -1;
    float h = 0;
    RankFrame* last = nullptr;
    const auto addRow = [&](const std::string& name, const std::string& scoreText, const std::string& id,
                            bool isPlayer) {
        RankFrame* row = makeRow("FBrank_ranked01.png");
        if (!row) return;
        h = row->boundingBox().size.height;
        row->setPosition(D::CX(), top - h * 0.5f - float(n) * kPitch * h);
        addChild(row);
        const std::string place = std::to_string(n + 1);
        row->setInitDateForStage(&place, &name, unit, scoreText, isPlayer);
        row->setAccountID(id);
        // Taken before the row is appended, so it is this row's own index in photoQueue.
        if (isPlayer) playerIndex = int(photoQueue.size());
        photoQueue.emplace_back(row);
        last = row;
        ++n;
    };
    for (const auto& record : DataManager::getFBRecordOfStage(stage)) {
        const bool isPlayer = record->userId == me;
        if (isPlayer && !finished) continue;
        addRow(isPlayer ? std::string("ME") : record->name, formatted(format, parsedNumber(record->score)),
               record->userId, isPlayer);
    }
    if (!finished) addRow("ME", "NA", me, true);
    // n now points at the free slot after the last row. Invite takes its right edge and play its
    // left edge. On a locked stage playButton stays null, and tapAt passes over null buttons.
    if (last) {
        const float y = top - h * 0.5f - float(n) * kPitch * h;
        inviteButton = addButton("FBrank_button04.png", {1, 0.5f}, {last->boundingBox().maxX(), y});
        if (!locked &&
            (playButton = addButton("FBrank_button07.png", {0, 0.5f}, {last->boundingBox().minX(), y})))
            playButton->setTag(stage);
    }
    // The order matters: placeAtPlayersRow reads the limits set here, and its index refers to the
    // full photoQueue, which loadCachedPhotos then cuts down.
    setScrollBounds(last, inviteButton);
    placeAtPlayersRow(playerIndex);
    loadCachedPhotos();
}

// Without a login there are just two rows, the player's own from the local save and a sample
// friend with score 0, followed by the log-in button. These rows do not enter photoQueue.
void RankLayer::addLoggedOutRows(int stage, const jiffy::ScoreFormat& score, float top) {
    const std::string& format = score.format;
    const std::string& unit = score.unit;
    const std::string me = "ME";
    const bool finished = DataManager::getCompareKeyOfStage(stage) != 0;
    if (RankFrame* mine = makeRow("FBrank_ranked01.png")) {
        mine->setPosition(D::CX(), top - mine->contentSize().height * 0.5f);
        addChild(mine);
        const std::string place = "1";
        mine->setInitDateForStage(&place, &me, unit,
                                  finished ? formatted(format, DataManager::getScoreOfStage(stage)) : "NA",
                                  true);
    }
    if (RankFrame* friendRow = makeRow("FBrank_ranked04.png")) {
        // 1.7 is the first row's 0.5 plus the pitch of 1.2.
        friendRow->setPosition(D::CX(), top - friendRow->contentSize().height * 1.7f);
        addChild(friendRow);
        const std::string place = "2";
        friendRow->setInitDateForStage(&place, nullptr, unit, formatted(format, 0), false);
        const eng::Rect box = friendRow->boundingBox();
        if ((loginButton = addButton("FBrank_button05.png", {1, 1}, {box.maxX(), box.minY()})))
            loginButton->runAction(eng::blink(0.75f, 3));
    }
    if (RankScene* host = screen()) host->scrollMinPoint = host->scrollMaxPoint = {0, 0};
}

// The player's row among the first four: the list's top; among the last three: its end;
// otherwise that row at 0.4 H.
void RankLayer::placeAtPlayersRow(int playerIndex) {
    RankScene* host = screen();
    if (!host) return;
    const int rows = int(photoQueue.size());
    // Also takes -1, when no row belongs to the player. With 10 rows, indices 0 to 3 show the top,
    // 7 to 9 the end, and 4 to 6 are moved: for H = 1000 and a row at y = -300 the layer goes to
    // 700, which shows the row at 400.
    if (playerIndex <= 3)
        setPosition(host->scrollMinPoint);
    else if (playerIndex >= rows - 3)
        setPosition(host->scrollMaxPoint);
    else
        setPosition(0, 0.4f * D::H() - photoQueue[std::size_t(playerIndex)]->position().y);
}

// Rows whose photo is cached show it now; the others wait for a download, which needs the
// internet (without it they keep the placeholder).
void RankLayer::loadCachedPhotos() {
    const bool online = ConnectCheckManager::isInternetWorking();
    // Collected apart because photoQueue is being walked. A cached file that yields no texture is
    // queued like a missing one, while rows without a usable id drop out and keep the placeholder.
    std::vector<eng::Ref<RankFrame>> waiting;
    for (const auto& row : photoQueue) {
        const std::string path = ProjUtil::getFBPhotoTempPath().pathFor(row->accountId());
        eng::Texture* photo =
            FBManager::isUsableUserId(row->accountId()) && eng::FileUtils::shared().isFileExist(path)
                ? eng::TextureCache::shared().addImage(path)
                : nullptr;
        if (photo && row->photoSprite())
            row->photoSprite()->setTexture(photo);
        else if (!photo && online && FBManager::isUsableUserId(row->accountId()))
            waiting.push_back(row);
    }
    photoQueue = std::move(waiting);
    if (!photoQueue.empty()) downloadPhoto();
}

void RankLayer::downloadPhoto() {
    if (photoQueue.empty()) return;
    // Registered before the request, so the outcome has a listener whenever it arrives.
    // callbackListener removes it again after each photo.
    eng::NotificationCenter::shared().addObserver(this, "814",
                                                  [this](eng::Object* r) { callbackListener(r); });
    FBManager::fectchImageFromID(photoQueue.front()->accountId());
}

void RankLayer::callbackListener(eng::Object* result) {
    const auto* text = dynamic_cast<eng::String*>(result);
    // The outcome carries no user id. It belongs to the front row because only one request is open
    // at a time, so nothing else may reorder the queue meanwhile.
    if (!text || photoQueue.empty()) return;
    const bool saved = text->text() == "FB_GET_PHOTO_SUCCESS";
    if (!saved && text->text() != "FB_GET_PHOTO_FAIL") return;
    eng::NotificationCenter::shared().removeObserver(this, "814");
    // This reference keeps the row alive once the queue lets go of it.
    eng::Ref<RankFrame> row = photoQueue.front();
    photoQueue.erase(photoQueue.begin());  // a failed photo keeps the placeholder; the next row goes on
    if (saved) {
        const std::string path = ProjUtil::getFBPhotoTempPath().pathFor(row->accountId());
        // Drops any texture held under this path, so the file just saved is loaded instead of an
        // earlier picture.
        eng::TextureCache::shared().removeTextureForKey(path);
        // The row is held until the picture arrives, so a page that has gone meanwhile is no harm.
        eng::TextureCache::shared().addImageAsync(path, [row](eng::Texture* photo) {
            if (photo && row->photoSprite()) row->photoSprite()->setTexture(photo);
        });
    }
    // The next request does not wait for the picture above to finish loading.
    if (!photoQueue.empty()) downloadPhoto();
}
