/*
 * Checks the friend ranking, the overtaken friends, the handling of server answers, the player's
 * own score texts and the login. Most tests write saved strings in their stored format through
 * friends, add the player's result with finish, and read back what DataManager makes of them.
 * Server answers go straight into HttpManager's completion handler, so no request is sent, and
 * their effect is read from the saved keys.
 */
#include "../host/HostTestSupport.h"
#include "CoreTestSupport.h"
#include "core/HttpManager.h"
#include "engine/base/NotificationCenter.h"

namespace {

using coretest::CoreTest;

// Fifty scores, the stage's own at its place and "na" elsewhere.
std::string scoresWith(int stage, const std::string& score) {
    // For stage 3 and "30" the text begins "na,na,30,na".
    std::string text;
    for (int s = 1; s <= 50; ++s) text += std::string(s > 1 ? "," : "") + (s == stage ? score : "na");
    return text;
}

class FriendsTest : public CoreTest {
  protected:
    // Replaces the saved friends with these and makes "me" the player. Records are stored as
    // id@scores joined by semicolons. An empty name is left out of the list, not stored as a gap,
    // and names are matched by position, so nameless friends must come last: Ann followed by a
    // nameless friend gives the ids "a,b" but only the name "Ann".
    void friends(const std::vector<std::tuple<std::string, std::string, std::string>>& idNameScore,
                 int stage) {
        std::vector<std::string> ids, names, records;
        for (const auto& [id, name, score] : idNameScore) {
            ids.push_back(id);
            if (!name.empty()) names.push_back(name);
            records.push_back(id + "@" + scoresWith(stage, score));
        }
        DataManager::setStringForKey(SAVE_KEY_FB_FRIEND_IDS, fmt::format("{}", fmt::join(ids, ",")));
        DataManager::setStringForKey(SAVE_KEY_FB_FRIEND_NAMES, fmt::format("{}", fmt::join(names, ",")));
        DataManager::setStringForKey(SAVE_KEY_FRIEND_RECORDS, fmt::format("{}", fmt::join(records, ";")));
        DataManager::setStringForKey(SAVE_KEY_FB_USER_ID, "me");
        DataManager::setStringForKey(SAVE_KEY_FB_USER_NAME, "Me");
    }
    static std::vector<std::string> scoresOf(const std::vector<eng::Ref<FBRecord>>& records) {
        std::vector<std::string> scores;
        scores.reserve(records.size());
        for (const auto& record : records) scores.push_back(record->score);
        return scores;
    }
    // The tag alone tells the handler which request is being answered. The response lives on the
    // stack, so it is valid only during the call.
    void answer(const std::string& tag, const std::string& body, bool succeeded = true) {
        eng::HttpResponse response;
        response.tag = tag;
        response.succeeded = succeeded;
        response.status = succeeded ? 200 : 500;
        response.body.assign(body.begin(), body.end());
        HttpManager::create()->onHttpRequestCompleted(nullptr, &response);
    }
};

TEST_F(FriendsTest, OvertakenFriendsAreThoseBetweenTheOldAndTheNewScore) {
    friends({{"a", "Ann", "5"}, {"b", "Bob", "15"}, {"c", "Cid", "20"}, {"d", "Dee", "25"}}, 1);
    finish(1, 10, 1);
    // The player goes from 10 to 20. Only 15 lies between; 5 was beaten before, and 20 is a tie,
    // which does not count as beaten. With true, friends already behind are listed as well, best
    // first.
    EXPECT_EQ(scoresOf(DataManager::getWhoWasDefeated(1, 20, false)), std::vector<std::string>{"15"});
    EXPECT_EQ(scoresOf(DataManager::getWhoWasDefeated(1, 20, true)), (std::vector<std::string>{"15", "5"}));

    friends({{"a", "Ann", "7.0"}, {"b", "Bob", "9.0"}}, 2);
    // The direction must be given, as finish otherwise records higher as better. From 8 down to 6
    // the player passes 7.0, while 9.0 was already behind.
    finish(2, 8, 1, COMPARE_KEY_LOWER_BETTER);
    const auto beaten = DataManager::getWhoWasDefeated(2, 6, false);
    ASSERT_EQ(beaten.size(), 1u);
    EXPECT_EQ(beaten[0]->name, "Ann");
    EXPECT_EQ(beaten[0]->score, "7.0");
}

TEST_F(FriendsTest, TheRankingHoldsFriendsWithAScoreAndThePlayer) {
    friends({{"a", "Ann", "30"}, {"b", "Bob", "na"}, {"c", "Cid", "5"}}, 3);
    finish(3, 12.5f, 1);
    const auto ranking = DataManager::getFBRecordOfStage(3);
    // The order is numeric, since as text "5" would stand above "30". The player's score is
    // written with six decimals, while friends keep their stored text.
    EXPECT_EQ(scoresOf(ranking), (std::vector<std::string>{"30", "12.500000", "5"}));
    EXPECT_EQ(ranking[1]->userId, "me");
    EXPECT_EQ(ranking[1]->name, "Me");
    EXPECT_EQ(DataManager::getCurrStageRankNum(3, false), 2);
    EXPECT_EQ(DataManager::getCurrStageRankNum(3, true), -1);
    // The player has no result on stage 4 either, yet still takes a place in the ranking.
    EXPECT_EQ(DataManager::getFBRecordOfStage(4).size(), 1u);  // nobody else played stage 4
}

TEST_F(FriendsTest, NamesFollowTheIdsAndAShortNameListLeavesNamesEmpty) {
    friends({{"a", "Ann", "30"}, {"b", "", "20"}, {"c", "", "10"}}, 1);
    // Adds by hand what friends cannot express: a second record for "a" and one for an id missing
    // from the friend list.
    DataManager::setStringForKey(SAVE_KEY_FRIEND_RECORDS,
                                 DataManager::getStringForKey(SAVE_KEY_FRIEND_RECORDS)->text() + ";a@" +
                                     scoresWith(1, "40") + ";zz@" + scoresWith(1, "50"));
    finish(1, 1, 0);
    // Names are given out in record order, before sorting. The 30 of "a" comes first and takes
    // "Ann"; its later 40 gets no name but ranks higher, so "a:" stands before "a:Ann".
    const auto ranking = DataManager::getFBRecordOfStage(1);
    std::vector<std::string> names;
    names.reserve(ranking.size());
    for (const auto& record : ranking) names.push_back(record->userId + ":" + record->name);
    // The second entry of "a" finds its name already taken; "zz" is no known friend.
    EXPECT_EQ(names, (std::vector<std::string>{"zz:", "a:", "a:Ann", "b:", "c:", "me:Me"}));
}

TEST_F(FriendsTest, FriendPagesKeepOnlyWholeEntriesAndEndTheDownload) {
    int pages = 0;
    // The string serves only as the observer's identity.
    eng::Ref<eng::Object> listener = eng::String::create("listener");
    eng::NotificationCenter::shared().addObserver(listener, "902", [&](eng::Object*) { ++pages; });
    // The line break is dropped, and so is "y@", which has no scores. The rest moves to the
    // records, leaving the buffer empty, and the time is taken from the fixed clock.
    answer("902", "x@1,2;\ny@;z@3");
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(DataManager::getStringForKey(SAVE_KEY_FRIEND_RECORDS)->text(), "x@1,2;z@3");
    EXPECT_EQ(DataManager::getStringForKey(SAVE_KEY_FRIENDS_BUFFER)->text(), "");
    EXPECT_EQ(DataManager::getIntegerForKey(SAVE_KEY_FRIENDS_TIME), int(clock.now()));

    DataManager::setStringForKey(SAVE_KEY_FRIENDS_BUFFER, "w@9");
    answer("905", "", false);  // a failed page drops what was gathered
    EXPECT_EQ(DataManager::getStringForKey(SAVE_KEY_FRIENDS_BUFFER)->text(), "");
    // The centre outlives this test, and the callback holds a reference to the local page count.
    eng::NotificationCenter::shared().removeAllObservers(listener);
}

TEST_F(FriendsTest, WorldRecordsAndUploadAnswers) {
    answer("903", "12,Ann;13");  // one entry without a holder: the whole answer is ignored
    EXPECT_EQ(DataManager::getStringForKey(SAVE_KEY_WORLD_RECORDS)->text(), "");
    EXPECT_EQ(DataManager::getIntegerForKey(SAVE_KEY_WORLD_TIME), 0);
    // An entry's position is its stage, so "13,Bob,x" belongs to stage 2 and stage 3 has none.
    // Fields after the holder are kept.
    answer("903", "12,Ann;\n13,Bob,x");
    EXPECT_EQ(DataManager::getStringForKey(SAVE_KEY_WORLD_RECORDS)->text(), "12,Ann;13,Bob,x");
    EXPECT_TRUE(DataManager::getBoolForKey(SAVE_KEY_WORLD_LOADED));
    EXPECT_EQ(DataManager::getWorldRankOfStage(2), (std::vector<std::string>{"13", "Bob", "x"}));
    EXPECT_TRUE(DataManager::getWorldRankOfStage(3).empty());

    // An upload answer clears the count in either case. Only with the pending flag set does it
    // also clear that flag and put the world time back to 0, the value it had before any world
    // records arrived.
    DataManager::setIntegerForKey(SAVE_KEY_UPLOAD_COUNT, 4);
    answer("901", "ok");
    EXPECT_EQ(DataManager::getIntegerForKey(SAVE_KEY_UPLOAD_COUNT), 0);
    EXPECT_NE(DataManager::getIntegerForKey(SAVE_KEY_WORLD_TIME), 0);  // untouched: nothing was pending
    DataManager::setBoolForKey(SAVE_KEY_UPLOAD_PENDING, true);
    answer("901", "ok");
    EXPECT_FALSE(DataManager::getBoolForKey(SAVE_KEY_UPLOAD_PENDING));
    EXPECT_EQ(DataManager::getIntegerForKey(SAVE_KEY_WORLD_TIME), 0);
}

// These texts carry six significant digits, unlike the six decimals of the ranking: 12.5 stays
// "12.5", and 1234567 becomes "1.23457e+06".
TEST_F(FriendsTest, ThePlayersOwnScoresInTheFriendFormat) {
    finish(1, 12.5f, 2);
    finish(3, 1234567.0f, 2);
    const std::vector<std::string> scores = [] {
        std::vector<std::string> pieces;
        std::string text = DataManager::getUserScores(), piece;
        // The added comma pushes out the last piece, which has none after it in the text.
        for (char c : text + ",") c == ',' ? (pieces.push_back(piece), piece.clear()) : piece.push_back(c);
        return pieces;
    }();
    ASSERT_EQ(scores.size(), 50u);
    EXPECT_EQ(scores[0], "12.5");
    EXPECT_EQ(scores[1], "na");
    EXPECT_EQ(scores[2], "1.23457e+06");
    DataManager::setStringForKey(SAVE_KEY_FB_USER_ID, "me");
    const std::string json = DataManager::getUserScoresJSON()->text();
    EXPECT_TRUE(json.starts_with(R"({"USER_ID":"me","USER_SCORES":[[1,10,11,12],[0,20,21,22],[1,30,31,32],)"))
        << json;
}

using LoginTest = hosttest::HostTest;

TEST_F(LoginTest, ALoginIsRecordedAndThePlayerRegisteredForPushes) {
    DataManager::setStringForKey(SAVE_KEY_FB_USER_ID, "1234");
    DataManager::recordLoginFB();
    EXPECT_TRUE(DataManager::getBoolForKey(SAVE_KEY_FB_LOGIN_DONE));
    // Stops the test before back() would be called on an empty list.
    ASSERT_FALSE(host.calls.empty());
    // The registration must be the last call to the host, with the saved user id as its first
    // argument.
    EXPECT_EQ(host.calls.back().method, "registPushNotification");
    EXPECT_EQ(host.text(host.calls.size() - 1, 0), "1234");
}

}  // namespace
