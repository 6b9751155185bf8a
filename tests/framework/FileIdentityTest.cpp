#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "framework/FileIdentity.h"

namespace {

class FileIdentityTest : public ::testing::Test {
protected:
    std::string Path(const char* relative) const { return dir.filePath(relative).toStdString(); }
    void Write(const char* relative, const QByteArray& bytes) {
        QFile f(dir.filePath(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << relative;
        f.write(bytes);
    }
    // Gives the file the modification time of another, as a copy that keeps it does.
    void SameTimeAs(const char* relative, const char* model) {
        struct stat info {};
        ASSERT_EQ(stat(Path(model).c_str(), &info), 0);
        const timespec times[2] = {info.st_atim, info.st_mtim};
        ASSERT_EQ(utimensat(AT_FDCWD, Path(relative).c_str(), times, 0), 0);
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
    EXPECT_NE(fw::IdentityOf(Path("real/song.wav")), fw::IdentityOf(Path("hard.wav")));
}

TEST_F(FileIdentityTest, FilesLookAlikeByTheirDeviceTypeSizeAndTime) {
    Write("a.wav", "same size");
    Write("b.wav", "same size");
    Write("c.wav", "other size");
    ASSERT_TRUE(QFile::link("a.wav", dir.filePath("link.wav")));
    SameTimeAs("b.wav", "a.wav");
    SameTimeAs("c.wav", "a.wav");
    EXPECT_TRUE(fw::LookAlike(Path("a.wav"), Path("link.wav")));
    EXPECT_TRUE(fw::LookAlike(Path("a.wav"), Path("b.wav"))) << "only a chance makes them differ";
    EXPECT_FALSE(fw::LookAlike(Path("a.wav"), Path("c.wav")));
    EXPECT_FALSE(fw::LookAlike(Path("a.wav"), Path("missing.wav")));
    EXPECT_FALSE(fw::LookAlike(Path("missing.wav"), Path("missing.wav")));
    // Written a moment apart, files of one size differ by their time.
    const struct timespec earlier[2] = {{1000, 0}, {1000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, Path("b.wav").c_str(), earlier, 0), 0);
    EXPECT_FALSE(fw::LookAlike(Path("a.wav"), Path("b.wav")));
}

}  // namespace
