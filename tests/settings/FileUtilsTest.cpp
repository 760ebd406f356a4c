/*
 * Tests FilePath, the value that splits a path into Dir, NameWithExt, BaseName and Ext and keeps
 * Drive, the mount point the path lies on. SetFullName fills every part from a whole path. SetDir
 * swaps the directory while keeping the file name, and a relative or empty directory falls back to
 * the old Drive. FreeSpace reads the space of Drive and gives -1 when there is none. Each test
 * builds its own FilePath, and TempDir gives a real folder where a real mount point is needed.
 */
#include "platform/FileUtils.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

using testing_support::TempDir;

// The table covers these rules. The extension is only the last dot-suffix, so archive.tar.gz gives
// ".gz". A dot in a folder name is not an extension. The root stays "/". A trailing slash leaves
// an empty name. The extension keeps its case.
TEST(Path, SplitsIntoItsParts) {
    struct Case {
        const char* path;
        const char* dir;
        const char* nameWithExt;
        const char* baseName;
        const char* ext;
    } cases[] = {
        {"/music/song.wav", "/music", "song.wav", "song", ".wav"},
        {"song", "", "song", "song", ""},
        {"/music/archive.tar.gz", "/music", "archive.tar.gz", "archive.tar", ".gz"},
        {"/my.dir/readme", "/my.dir", "readme", "readme", ""},
        {"/song.wav", "/", "song.wav", "song", ".wav"},
        {"/music/", "/music", "", "", ""},
        {"rel/dir/a.WAV", "rel/dir", "a.WAV", "a", ".WAV"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        FilePath path;
        path.SetFullName(c.path);
        EXPECT_EQ(path.FullName, c.path);
        EXPECT_EQ(path.Dir, c.dir) << c.path;
        EXPECT_EQ(path.NameWithExt, c.nameWithExt) << c.path;
        EXPECT_EQ(path.BaseName, c.baseName) << c.path;
        EXPECT_EQ(path.Ext, c.ext) << c.path;
    }
}

TEST(Path, DriveIsTheMountPointEvenForFoldersNotYetMade) {
    TempDir tmp;
    // The expected drive comes from the temporary folder itself, which exists; the folders under
    // it in the path below are never created.
    const std::string mount = MountPointOf(tmp.Path().string());
    ASSERT_FALSE(mount.empty());
    FilePath path;
    path.SetFullName(tmp.File("not/yet/made/out.wav"));
    EXPECT_EQ(path.Drive, mount);
    // Another file system is another drive.
    path.SetFullName("/proc/self/status");
    EXPECT_EQ(path.Drive, "/proc");
    path.SetFullName("/proc/no/such/folder/x.wav");
    EXPECT_EQ(path.Drive, "/proc");
    path.SetFullName("relative/x.wav");
    EXPECT_EQ(path.Drive, "");
}

TEST(Path, SetDirNormalisesAndKeepsTheName) {
    FilePath path;
    path.SetFullName("/old/a.wav");
    path.SetDir("/music/");
    EXPECT_EQ(path.Dir, "/music");
    EXPECT_EQ(path.FullName, "/music/a.wav");

    path.SetDir("/");
    EXPECT_EQ(path.Dir, "/");
    EXPECT_EQ(path.FullName, "/a.wav");

    // With no name yet, FullName keeps the trailing slash exactly as given while Dir drops it.
    FilePath empty;
    empty.SetDir("/music/");
    EXPECT_EQ(empty.FullName, "/music/");
    EXPECT_EQ(empty.Dir, "/music");

    FilePath none;
    none.SetDir("");
    EXPECT_EQ(none.FullName, "");
    EXPECT_EQ(none.Dir, "");
}

TEST(Path, RelativeOrEmptyDirStaysOnTheOldDrive) {
    FilePath path;
    path.SetFullName("/proc/old/a.wav"); // drive /proc
    path.SetDir("music");
    EXPECT_EQ(path.FullName, "/proc/music/a.wav");
    EXPECT_EQ(path.Dir, "/proc/music");
    path.SetDir("");
    EXPECT_EQ(path.Dir, "/proc");
    EXPECT_EQ(path.FullName, "/proc/a.wav");
}

TEST(Path, FreeSpaceOfTheDrive) {
    TempDir tmp;
    FilePath path;
    path.SetFullName(tmp.File("out.wav"));
    EXPECT_GT(path.FreeSpace(), 0);
    path.SetFullName("relative.wav");
    EXPECT_EQ(path.FreeSpace(), -1);
    // Drive can be set directly; a mount point that does not exist also gives -1.
    path.Drive = "/no/such/mount";
    EXPECT_EQ(path.FreeSpace(), -1);
}
