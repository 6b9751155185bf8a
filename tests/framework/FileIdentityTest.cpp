/*
 * Checks that fw::IdentityOf gives one value for every path that reaches the same file, whether
 * through a linked folder, a symbolic link, a dot-dot step or a hard link, and a different value
 * or none otherwise. It also checks that fw::StoredName answers with the folder's own spelling of
 * a name on an exFAT mount, and with the asked name elsewhere. The fixture's Path and Write
 * helpers build paths and files inside one temporary folder per test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/FileIdentity.h"
#include "support/ExfatMount.h"

namespace {

class FileIdentityTest : public ::testing::Test {
protected:
    std::string Path(const char* relative) const { return dir.filePath(relative).toStdString(); }
    void Write(const char* relative, const QByteArray& bytes) {
        QFile f(dir.filePath(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << relative;
        f.write(bytes);
    }
    QTemporaryDir dir;
};

TEST_F(FileIdentityTest, PathsOfOneFileShareItsIdentityThroughLinks) {
    ASSERT_TRUE(QDir(dir.path()).mkpath("real"));
    Write("real/song.wav", "one");
    Write("real/other.wav", "two");
    ASSERT_TRUE(QFile::link(dir.filePath("real"), dir.filePath("link")));
    ASSERT_TRUE(QFile::link("song.wav", dir.filePath("real/linked.wav")));
    ASSERT_TRUE(QFile::link("nowhere.wav", dir.filePath("real/dangling.wav")));
    // QFile::link makes only symbolic links, so the hard link comes from POSIX link, which returns
    // 0 on success.
    ASSERT_EQ(::link(Path("real/song.wav").c_str(), Path("hard.wav").c_str()), 0);

    const auto song = fw::IdentityOf(Path("real/song.wav"));
    ASSERT_TRUE(song.has_value());
    for (const char* same : {"link/song.wav", "real/linked.wav", "link/linked.wav",
                             "real/../real/song.wav", "hard.wav"}) {
        EXPECT_EQ(fw::IdentityOf(Path(same)), song) << same;
    }
    EXPECT_NE(fw::IdentityOf(Path("real/other.wav")), song);
    EXPECT_NE(fw::IdentityOf(Path("real")), song);
    // A link that reaches nothing is no file, as a name that names nothing.
    EXPECT_EQ(fw::IdentityOf(Path("real/dangling.wav")), std::nullopt);
    EXPECT_EQ(fw::IdentityOf(Path("real/missing.wav")), std::nullopt);
    EXPECT_EQ(fw::IdentityOf(""), std::nullopt);
    // A file replaced by another under its name is another file.
    ASSERT_TRUE(QFile::remove(dir.filePath("real/song.wav")));
    Write("real/song.wav", "one");
    // The old file lives on under hard.wav, so the new file has the same name and the same bytes
    // but is a different file.
    EXPECT_NE(fw::IdentityOf(Path("real/song.wav")), fw::IdentityOf(Path("hard.wav")));
}

// Where a file system finds a file by a name in any letter case, the folder's own name for it;
// elsewhere the name as it is.
TEST_F(FileIdentityTest, TheStoredNameIsTheFoldersOwn) {
    // The plain-folder checks come before the mount is tested, so they run on every machine.
    testutil::ExfatMount stick(dir.path().toStdString());
    ASSERT_TRUE(QDir(dir.path()).mkpath("plain"));
    Write("plain/Summer.wav", "plain");
    EXPECT_EQ(fw::StoredName(Path("plain"), "Summer.wav"), "Summer.wav");
    // Where the temporary folder's file system tells letter cases apart, the asked spelling comes
    // back unchanged, though only Summer.wav exists.
    EXPECT_EQ(fw::StoredName(Path("plain"), "SUMMER.wav"), "SUMMER.wav");
    EXPECT_EQ(fw::StoredName(Path("missing"), "Summer.wav"), "Summer.wav");
    if (!stick.Mounted()) {
        GTEST_SKIP() << "a plain folder only; no exFAT mount: " << stick.Reason();
    }
    const std::string root = stick.Path();
    for (const char* name : {"Summer.wav", "summer.WAV-128k.mp3", "Été.wav"}) {
        QFile f(QString::fromStdString(root) + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name;
    }
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Summer.wav", "Summer.wav"},
        {"SUMMER.WAV", "Summer.wav"},
        {"SUMMER.wav-128k.MP3", "summer.WAV-128k.mp3"},
        {"éTÉ.wav", "Été.wav"},
        {"Autumn.wav", "Autumn.wav"},
    };
    // Autumn.wav was never made, so it comes back as asked.
    for (const auto& [asked, stored] : cases) {
        EXPECT_EQ(fw::StoredName(root, asked), stored) << asked;
    }
}

}  // namespace
