// The one owner of a descriptor, the whole-file writer and the claim on a file name.

#include "platform/SafeFile.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// fcntl with F_GETFD returns -1 for a descriptor that is not open, so this tells whether a number
// still names an open file.
bool IsOpen(int fd) {
    return ::fcntl(fd, F_GETFD) != -1;
}

TEST(UniqueFd, ClosesOnceWhereverItEndsUp) {
    const int raw = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(raw, 0);
    {
        UniqueFd first(raw);
        // Moving hands ownership on and leaves the source invalid, so only third closes raw, at
        // the end of this block.
        UniqueFd second(std::move(first));
        EXPECT_FALSE(first.Valid());
        UniqueFd third;
        third = std::move(second);
        EXPECT_EQ(third.Get(), raw);
        EXPECT_TRUE(IsOpen(raw));
    }
    EXPECT_FALSE(IsOpen(raw));

    UniqueFd released(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    // Release gives up ownership without closing, so the descriptor stays open until the new
    // UniqueFd closes it.
    const int kept = released.Release();
    EXPECT_FALSE(released.Valid());
    EXPECT_TRUE(IsOpen(kept));
    UniqueFd closing(kept);
    EXPECT_EQ(closing.Close(), 0);
    EXPECT_FALSE(IsOpen(kept));
}

TEST(SafeFile, ReplacesTheFileOrTheLinkAtItsNameAndKeepsItsMode) {
    TempDir dir;
    const std::string name = dir.File("settings.ini");
    WriteFileBytes(name, Bytes{'o', 'l', 'd'});
    fs::permissions(name, fs::perms(0604));
    // The existing file's mode 0604 is kept although 0600 is asked for.
    ASSERT_EQ(WriteFileSafely(name, "new", 0600).Error, 0);
    EXPECT_EQ(FileText(name), "new");
    EXPECT_EQ(fs::status(name).permissions(), fs::perms(0604));

    // A symlink is replaced by the file, and what it named stays as it was.
    WriteFileBytes(dir.File("other"), Bytes{'x'});
    fs::create_symlink("other", dir.File("link"));
    ASSERT_EQ(WriteFileSafely(dir.File("link"), "text", 0644).Error, 0);
    EXPECT_FALSE(fs::is_symlink(dir.File("link")));
    EXPECT_EQ(FileText(dir.File("link")), "text");
    EXPECT_EQ(FileText(dir.File("other")), "x");

    // A new file: the mode asked for, less the umask.
    const mode_t old = ::umask(022);
    // 0666 less the 022 umask is 0644; the old umask is put back right after so later files are
    // not affected.
    ASSERT_EQ(WriteFileSafely(dir.File("fresh"), "", 0666).Error, 0);
    ::umask(old);
    EXPECT_EQ(fs::status(dir.File("fresh")).permissions(), fs::perms(0644));
    // Only these four names remain, so no temporary file is left beside them.
    EXPECT_EQ(FolderNames(dir.Path().string()),
              (std::vector<std::string>{"fresh", "link", "other", "settings.ini"}));
}

TEST(SafeFile, AFailedWriteKeepsWhatWasThereAndLeavesNothingBehind) {
    TempDir dir;
    const std::string name = dir.File("trace.txt");
    WriteFileBytes(name, Bytes{'o', 'l', 'd'});
    WriteResult result;
    // With the process file size limit at 10 bytes, writing 100 fails with EFBIG; Created is true
    // because a file had been made, yet the old text stays and the listing below shows nothing was
    // left.
    WithFileSizeLimit(10, [&] { result = WriteFileSafely(name, std::string(100, 'n'), 0644); });
    EXPECT_EQ(result.Error, EFBIG);
    EXPECT_TRUE(result.Created);
    EXPECT_EQ(FileText(name), "old");

    result = WriteFileSafely(dir.File("no folder/a.txt"), "x", 0644);
    EXPECT_EQ(result.Error, ENOENT);
    EXPECT_FALSE(result.Created);
    result = WriteFileSafely(dir.Path().string(), "x", 0644);
    EXPECT_EQ(result.Error, EISDIR);
    EXPECT_FALSE(result.Created);
    EXPECT_EQ(FolderNames(dir.Path().string()), std::vector<std::string>{"trace.txt"});

    // A device is written through, never replaced; so is a link through /proc (as /dev/stdout
    // is), even to a regular file.
    result = WriteFileSafely("/dev/full", "x", 0644);
    EXPECT_EQ(result.Error, ENOSPC);
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    {
        const UniqueFd open(::open(name.c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(open.Valid());
        const std::string stdoutLike = dir.File("stdout");
        // The symlink names this process's open descriptor through /proc, so writing through it
        // changes trace.txt while the link itself stays.
        fs::create_symlink("/proc/self/fd/" + std::to_string(open.Get()), stdoutLike);
        EXPECT_EQ(WriteFileSafely(stdoutLike, "through", 0644).Error, 0);
        EXPECT_TRUE(fs::is_symlink(stdoutLike));
        EXPECT_EQ(FileText(name), "through");
        fs::remove(stdoutLike);
        WriteFileBytes(name, Bytes{'o', 'l', 'd'});
    }

    // Prepared but not committed: nothing changes.
    {
        FileReplacement replacement;
        ASSERT_EQ(replacement.Prepare(name, "never", 0644).Error, 0);
        // Prepare leaves a second entry beside the target; leaving the block without committing
        // removes it.
        EXPECT_EQ(FolderNames(dir.Path().string()).size(), 2u) << "the new file waits beside it";
    }
    EXPECT_EQ(FileText(name), "old");
    EXPECT_EQ(FolderNames(dir.Path().string()), std::vector<std::string>{"trace.txt"});
}

TEST(NameClaim, OneHolderAtATimeAndNoneLeftBehind) {
    TempDir dir;
    const std::string target = dir.File("out.wav");
    NameClaim first;
    NameClaim second;
    ASSERT_EQ(first.Acquire(target), 0);
    // The claim is a hidden lock file beside the target; a second holder is refused with
    // EWOULDBLOCK and Held stays false.
    EXPECT_EQ(FolderNames(dir.Path().string()), std::vector<std::string>{".out.wav.brindle-lock"});
    EXPECT_EQ(second.Acquire(target), EWOULDBLOCK);
    EXPECT_FALSE(second.Held());
    first.Release();
    // Release removes the lock file, and then the second claim succeeds.
    EXPECT_TRUE(FolderNames(dir.Path().string()).empty());
    ASSERT_EQ(second.Acquire(target), 0);
    second.Release();

    // A lock file left by a killed join holds no lock: it is taken over.
    WriteFileBytes(dir.File(".out.wav.brindle-lock"), {});
    // A plain leftover lock file is taken over because no one holds it, and once it is taken the
    // second holder is refused again.
    EXPECT_EQ(first.Acquire(target), 0);
    EXPECT_EQ(second.Acquire(target), EWOULDBLOCK);
    first.Release();
    EXPECT_TRUE(FolderNames(dir.Path().string()).empty());
    EXPECT_EQ(first.Acquire(dir.File("no folder/out.wav")), ENOENT);
}

} // namespace
