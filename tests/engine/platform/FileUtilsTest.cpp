/*
 * Checks how files are looked up in a package folder and a writable folder, and that writes
 * replace a file as a whole. Each test fills new temporary folders and points the shared FileUtils
 * at them, because that one instance carries its paths from test to test. The last test kills a
 * writing process again and again to show that no half-written file is left.
 */
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "../TestSupport.h"

namespace {

class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        package.write("images/stage01/01_egg-mdpi.png", "egg");
        package.write("sounds/tap.wav", "tap");
        package.write("a/same.txt", "first");
        package.write("b/same.txt", "second");
        // The package is filled before its root is set: bare names come from an index that does
        // not follow later additions.
        files.setPackageRoot(package.path());
        ASSERT_TRUE(files.setWritablePath(writable.path() / "saves"));
    }
    eng::FileUtils& files = eng::FileUtils::shared();
    test::TempDir package, writable;
};

TEST_F(FileUtilsTest, FindsByBareNameRelativePathAbsolutePathAndWritablePath) {
    const std::string egg = package / "images/stage01/01_egg-mdpi.png";
    EXPECT_EQ(files.fullPathForFilename("01_egg-mdpi.png"), egg);
    EXPECT_EQ(files.fullPathForFilename("images/stage01/01_egg-mdpi.png"), egg);
    EXPECT_EQ(files.fullPathForFilename(egg), egg);
    EXPECT_EQ(files.getStringFromFile("tap.wav"), "tap");
    EXPECT_EQ(files.getStringFromFile("same.txt"), "first");  // first in path order wins

    ASSERT_TRUE(files.writeFileAtomically("best.json", std::string_view("{}")));
    EXPECT_EQ(files.fullPathForFilename("best.json"), files.getWritablePath() + "best.json");
    // The closing slash is what lets callers append a file name directly, as above.
    EXPECT_EQ(files.getWritablePath().back(), '/');
}

TEST_F(FileUtilsTest, MissingFileIsEmptyNotAnError) {
    for (const std::string name : {"nothing.png", "images/nothing.png", "", "/no/such/file"}) {
        EXPECT_EQ(files.fullPathForFilename(name), "") << name;
        EXPECT_FALSE(files.isFileExist(name)) << name;
        EXPECT_FALSE(files.getFileData(name).has_value()) << name;
    }
    // Indexed once: a file added later is found by path but not by bare name.
    package.write("late/late.txt", "x");
    EXPECT_TRUE(files.isFileExist("late/late.txt"));
    EXPECT_FALSE(files.isFileExist("late.txt"));
}

TEST_F(FileUtilsTest, AtomicWriteReplacesWholeAndLeavesNoTemporaryFiles) {
    // Zero bytes at both ends would be lost if the data were treated as a C string.
    const std::vector<std::uint8_t> bytes{0, 1, 2, 0xff, 0};
    ASSERT_TRUE(files.writeFileAtomically("state.bin", bytes));
    ASSERT_TRUE(files.writeFileAtomically("state.bin", std::string_view("new")));
    EXPECT_EQ(files.getStringFromFile("state.bin"), "new");
    ASSERT_TRUE(files.writeFileAtomically("state.bin", bytes));
    EXPECT_EQ(files.getFileData("state.bin"), bytes);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(files.getWritablePath()))
        ++entries;
    // The one entry is state.bin itself; a leftover temporary file in this folder would make it
    // two.
    EXPECT_EQ(entries, 1);

    // A missing parent folder is a failure and is not created.
    EXPECT_FALSE(files.writeFileAtomically("no-such-folder/x.bin", bytes));
    EXPECT_TRUE(files.removeFile("state.bin"));
    EXPECT_FALSE(files.isFileExist("state.bin"));
}

TEST_F(FileUtilsTest, KilledWriterLeavesOldOrNewContent) {
    // A mebibyte each, so that a kill has a good chance of landing in the middle of a write.
    const std::string oldText(1 << 20, 'o'), newText(1 << 20, 'n');
    ASSERT_TRUE(files.writeFileAtomically("big.txt", std::string_view(oldText)));
    for (int round = 0; round < 5; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Even rounds write the new text and odd ones the old, so each round replaces what the
            // last one wrote. The child never leaves this loop and so never returns into the test
            // runner.
            for (;;) files.writeFileAtomically("big.txt", std::string_view(round % 2 ? oldText : newText));
        }
        // Waits 20, 27, 34, 41 and 48 ms, to hit different moments of the write.
        usleep(20000 + round * 7000);
        kill(child, SIGKILL);
        // The child must be gone before the file is read, or it could still be replacing it.
        waitpid(child, nullptr, 0);
        const std::string now = files.getStringFromFile("big.txt");
        EXPECT_TRUE(now == oldText || now == newText) << "round " << round << ": " << now.size() << " bytes";
    }
}

}  // namespace
