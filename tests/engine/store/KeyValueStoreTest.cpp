/*
 * Checks a store of typed values that answers reads from memory and carries changes to a file on
 * flush. A common sample is written and compared in memory, after reopening and through a
 * read-only store, where a flush succeeds only if nothing is owed to the file. Other tests kill a
 * writer, damage the file, make writes fail or give a path that cannot be opened. In these the
 * last good save or the values in memory must survive.
 */
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <functional>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "../TestSupport.h"

namespace {

using eng::KeyValueStore;

// Moves on by one character after a match, so overlapping ones count too: "aa" is found twice in
// "aaa".
int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Must stay in step with expectSample. Tests also call it on a store that already holds the
// sample, where it must cause no write.
void writeSample(KeyValueStore& store) {
    store.setBool("sound", true);
    // The lowest int, written as a difference because 2147483648 does not fit an int before the
    // minus is applied.
    store.setInt("coins", -2147483647 - 1);
    store.setInt("level", 12);
    store.setFloat("volume", 0.3f);
    store.setDouble("best", 1.0 / 3.0);
    // The length of 5 keeps the zero byte and what follows; without it the string would end after
    // "a". The last two bytes are not valid UTF-8.
    store.setString("name", std::string("a\0b\xff\xfe", 5));
    store.setString("title", "中文");
}

// A save file that holds the sample, flushed and closed.
void saveSample(const std::string& path) {
    KeyValueStore store;
    ASSERT_TRUE(store.open(path).ok);
    writeSample(store);
    ASSERT_TRUE(store.flush());
}

// Fractions are compared exactly, since storing must not round them. The reads at the end ask for
// another type than the one written.
void expectSample(const KeyValueStore& store) {
    EXPECT_TRUE(store.getBool("sound"));
    EXPECT_EQ(store.getInt("coins"), -2147483647 - 1);
    EXPECT_EQ(store.getInt("level"), 12);
    EXPECT_EQ(store.getFloat("volume"), 0.3f);
    EXPECT_EQ(store.getDouble("best"), 1.0 / 3.0);
    EXPECT_EQ(store.getString("name"), std::string("a\0b\xff\xfe", 5));
    EXPECT_EQ(store.getString("title"), "中文");
    // Across types.
    EXPECT_EQ(store.getFloat("level"), 12.0f);
    EXPECT_EQ(store.getDouble("coins"), -2147483648.0);
    // One third loses its fraction and becomes 0.
    EXPECT_EQ(store.getInt("best"), 0);
    EXPECT_EQ(store.getString("level"), "12");
    EXPECT_TRUE(store.getBool("level"));
}

TEST(KeyValueStore, TypedValuesRoundTripInMemoryAndThroughTheFile) {
    test::TempDir dir;
    KeyValueStore memory;
    writeSample(memory);
    expectSample(memory);
    // With no file open there is nothing to write, and that counts as success.
    EXPECT_TRUE(memory.flush());

    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(dir / "save.db").ok);
        writeSample(store);
        // This key goes before any flush has seen it, while the next one is already in the file
        // and must be deleted there by the second flush.
        store.setInt("gone", 1);
        store.remove("gone");
        store.setInt("removed-after-flush", 1);
        ASSERT_TRUE(store.flush());
        store.remove("removed-after-flush");
        ASSERT_TRUE(store.flush());
    }
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.open(dir / "save.db").ok);
    expectSample(reopened);
    EXPECT_FALSE(reopened.has("gone"));
    EXPECT_FALSE(reopened.has("removed-after-flush"));
    // Absent keys read the default.
    EXPECT_FALSE(reopened.getBool("absent"));
    EXPECT_EQ(reopened.getInt("absent"), 0);
    // The caller's default is used when the key is absent.
    EXPECT_EQ(reopened.getInt("absent", 7), 7);
    EXPECT_EQ(reopened.getFloat("absent"), 0.0f);
    EXPECT_EQ(reopened.getDouble("absent"), 0.0);
    EXPECT_EQ(reopened.getString("absent"), "");
}

// The child flushes batches of 50 keys, each batch all set to its round number, and says which round
// it has flushed. Killed at any moment, the file must hold at least that round, all 50 keys alike.
// Synced or not (a throw-away save), a killed program leaves every flushed batch whole.
class KeyValueStoreKill : public testing::TestWithParam<bool> {};

TEST_P(KeyValueStoreKill, FlushedWritesSurviveKillAndBatchesAreWhole) {
    KeyValueStore::OpenOptions options;
    options.synced = GetParam();
    test::TempDir dir;
    const std::string path = dir / "save.db";
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    // The store is opened in the child alone, so the parent shares no open file with it and first
    // opens the save after the kill.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        KeyValueStore store;
        // The exit codes mark a failed open, flush or pipe write. With any of them the child ends
        // without a signal and the WIFSIGNALED check fails. _exit also keeps the child from
        // running the test program's own exit steps.
        if (!store.open(path, options).ok) _exit(1);
        for (int round = 1;; ++round) {
            for (int k = 0; k < 50; ++k) store.setInt("key" + std::to_string(k), round);
            if (!store.flush()) _exit(2);
            // Sent after the flush, so a number in the pipe proves that its round was flushed.
            if (write(pipeEnds[1], &round, sizeof round) != sizeof round) _exit(3);
        }
    }
    // If the parent kept this end open, a child that died early would leave the read below waiting
    // forever instead of reporting the end of the pipe.
    close(pipeEnds[1]);
    int flushed = 0;
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(read(pipeEnds[0], &flushed, sizeof flushed), ssize_t(sizeof flushed));
    // Twenty rounds are confirmed by now, and the child is probably busy with a later one.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeEnds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

    KeyValueStore store;
    const auto opened = store.open(path);
    ASSERT_TRUE(opened.ok) << opened.message;
    // A kill must not make the file look damaged.
    EXPECT_TRUE(opened.setAsidePath.empty());
    const int round = store.getInt("key0");
    // May be higher than 20: the child can flush more rounds before the signal arrives.
    EXPECT_GE(round, flushed);
    // One differing key would mean that part of a batch was saved.
    for (int k = 1; k < 50; ++k) EXPECT_EQ(store.getInt("key" + std::to_string(k)), round) << k;
}

INSTANTIATE_TEST_SUITE_P(Saves, KeyValueStoreKill, testing::Bool(),
                         [](const auto& test) { return std::string(test.param ? "Synced" : "Unsynced"); });

TEST(KeyValueStore, DamagedFileIsSetAsideAndAFreshStoreStarts) {
    test::TempDir dir;
    const std::string garbage =
        "this is not a database at all, just bytes \x01\x02\x03" + std::string(4096, '\x7f');
    const std::string path = dir.write("save.db", garbage);
    KeyValueStore store;
    // Captured because the damage must be logged as well as returned to the caller.
    testing::internal::CaptureStderr();
    const auto opened = store.open(path);
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(opened.ok) << opened.message;
    ASSERT_FALSE(opened.setAsidePath.empty());
    EXPECT_NE(opened.setAsidePath.find("save.db.damaged-"), std::string::npos);
    EXPECT_NE(opened.message.find("damaged"), std::string::npos);
    EXPECT_NE(log.find("damaged"), std::string::npos) << log;
    // The damaged file is moved, not altered, so its bytes can still be examined.
    EXPECT_EQ(test::readFile(opened.setAsidePath), garbage);

    EXPECT_FALSE(store.has("anything"));
    // The fresh store uses the original path, as the second open below confirms.
    store.setInt("coins", 3);
    EXPECT_TRUE(store.flush());
    store.close();
    KeyValueStore again;
    ASSERT_TRUE(again.open(path).ok);
    EXPECT_EQ(again.getInt("coins"), 3);
}

// A way to make writing fail, given through the open options. The name becomes part of the test's
// name, so it must hold letters and digits only.
struct FailingWrite {
    const char* name;
    KeyValueStore::OpenOptions options;
};

class KeyValueStoreWriteFailure : public testing::TestWithParam<FailingWrite> {};

TEST_P(KeyValueStoreWriteFailure, IsReportedOnceAndLeavesTheLastGoodSave) {
    test::TempDir dir;
    const std::string path = dir / "save.db";
    {
        // The good save gets its own scope, so this store is gone before the file is opened with
        // the failing options.
        KeyValueStore store;
        ASSERT_TRUE(store.open(path).ok);
        store.setInt("coins", 5);
        store.setString("name", "kept");
        ASSERT_TRUE(store.flush());
    }
    {
        KeyValueStore store;
        // Opening still succeeds; the failure shows at the flush.
        ASSERT_TRUE(store.open(path, GetParam().options).ok);
        store.setInt("coins", 6);
        store.setString("name", std::string(std::size_t{256} * 1024, 'x'));  // more than a few pages hold
        testing::internal::CaptureStderr();
        EXPECT_FALSE(store.flush());
        // The changes are still owed, so this fails again, but the log must not repeat the
        // message.
        EXPECT_FALSE(store.flush());
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(countOf(log, "cannot write save"), 1) << log;
        EXPECT_EQ(store.getInt("coins"), 6);  // still readable in memory
    }
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.open(path).ok);
    // The small change to coins must not slip through beside the large one that failed: a batch is
    // saved whole or not at all.
    EXPECT_EQ(reopened.getInt("coins"), 5);
    EXPECT_EQ(reopened.getString("name"), "kept");
}

INSTANTIATE_TEST_SUITE_P(Ways, KeyValueStoreWriteFailure,
                         testing::Values(FailingWrite{"ReadOnly", {.readOnly = true}},
                                         FailingWrite{"DiskFull", {.maxPages = 3}}),
                         [](const auto& test) { return std::string(test.param.name); });

// Setting a key to the value it holds writes nothing (a read-only save shows any write); another
// value, or the same number as another type, still goes to the file.
TEST(KeyValueStore, TheValueAlreadyHeldIsNotWrittenAgain) {
    test::TempDir dir;
    const std::string path = dir / "save.db";
    saveSample(path);
    KeyValueStore store;
    ASSERT_TRUE(store.open(path, {.readOnly = true}).ok);
    // The same values again, so the flush below has nothing to write and succeeds although the
    // file is read-only.
    writeSample(store);
    EXPECT_TRUE(store.flush());
    expectSample(store);
    testing::internal::CaptureStderr();
    // The file holds 12 as an int. The same number as a double is a change of type and must be
    // written.
    store.setDouble("level", 12);
    EXPECT_FALSE(store.flush());
    store.setDouble("level", 12);  // held now, but its write is still owed
    EXPECT_FALSE(store.flush());
    testing::internal::GetCapturedStderr();
}

// Keys moved away and back to what the file holds owe no write (a read-only save shows any write),
// also after a flush that failed; one that ends elsewhere still does.
TEST(KeyValueStore, AKeyWrittenBackToWhatTheFileHoldsOwesNoWrite) {
    test::TempDir dir;
    const std::string path = dir / "save.db";
    saveSample(path);
    // A series of writes on the sample and whether its end state differs from the file.
    struct Case {
        const char* what;
        std::function<void(KeyValueStore&)> writes;
        bool owesAWrite;
    };
    // What counts is where a key ends, not how often it moved: level going 12, 1, 2, 12 owes
    // nothing, while sound going from true to the double 1 does, because its type has changed.
    const Case cases[] = {
        {"away and back", [](KeyValueStore& s) { s.setBool("sound", false), s.setBool("sound", true); },
         false},
        {"twice away and back",
         [](KeyValueStore& s) { s.setInt("level", 1), s.setInt("level", 2), s.setInt("level", 12); }, false},
        {"removed and back", [](KeyValueStore& s) { s.remove("title"), s.setString("title", "中文"); },
         false},
        {"a new key removed", [](KeyValueStore& s) { s.setInt("new", 1), s.remove("new"); }, false},
        {"back as another type", [](KeyValueStore& s) { s.setInt("sound", 0), s.setDouble("sound", 1); },
         true},
        {"away for good",
         [](KeyValueStore& s) { s.setBool("sound", false), s.setBool("sound", true), s.remove("sound"); },
         true},
    };
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        // A new store for each case, so no owed write carries over to the next one.
        KeyValueStore store;
        ASSERT_TRUE(store.open(path, {.readOnly = true}).ok);
        c.writes(store);
        EXPECT_EQ(store.flush(), !c.owesAWrite) << c.what;
    }
    KeyValueStore store;
    ASSERT_TRUE(store.open(path, {.readOnly = true}).ok);
    // The failed flush leaves this write owed; setting 12 again, as in the file, must cancel it.
    store.setInt("level", 3);
    EXPECT_FALSE(store.flush());
    store.setInt("level", 12);
    EXPECT_TRUE(store.flush()) << "back after a failed flush";
    expectSample(store);
    testing::internal::GetCapturedStderr();
}

TEST(KeyValueStore, UnopenableFileKeepsWorkingInMemory) {
    test::TempDir dir;
    KeyValueStore store;
    const auto opened = store.open(dir / "no-such-folder/save.db");
    EXPECT_FALSE(opened.ok);
    EXPECT_FALSE(opened.message.empty());
    store.setInt("coins", 2);
    EXPECT_EQ(store.getInt("coins"), 2);
    // Without a file the store works in memory alone, so a flush has nothing to fail on.
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(std::filesystem::exists(dir / "no-such-folder"));
}

}  // namespace
