/*
 * Exercises fw::FolderItem, the path item that yields names, parents, children, numbered folder
 * entries, a shell-escaped form and file facts such as existence, length and type. It also
 * exercises the fw::FileType registry, which gives each file its type by extension. The fixtures
 * work in a fresh QTemporaryDir per test, and FileTypeTest adds an audio type that stays
 * registered only while the fixture holds it. The FolderListingTest cases compare a folder's
 * numbered entries with QDir's name order and check that entries carry the same identity as
 * fw::IdentityOf. They also check that names which are not UTF-8 keep their bytes and a stable
 * order.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/FileIdentity.h"
#include "framework/FileType.h"
#include "framework/FolderItem.h"
#include "framework/Strings.h"
#include "support/ExfatMount.h"
#include "support/RawNames.h"

namespace {

// Names with spaces, quotes, a dollar sign, a leading dash, backslashes and non-ASCII letters;
// each test that loops over them checks every one.
const std::vector<std::string> kAwkwardNames = {
    "with space.wav",
    "two  spaces .mp3",
    "it's.wav",
    "\"quoted\".ogg",
    "$HOME.m4a",
    "-dash.wav",
    "파일 이름.wav",
    "😀 emoji.aac",
    "back\\slash.wav",
    "back\\ space.wav",
    "strângë chàrs фズ.wav",
};

class FolderItemTest : public ::testing::Test {
protected:
    // Fails the test at once if the temporary folder could not be made, since every helper writes
    // inside it.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    std::string Root() const { return dir.path().toStdString(); }
    // Creates an empty file and returns its full path; a failed open is recorded, but the path is
    // still returned so the test carries on.
    std::string MakeFile(const std::string& relative) {
        const QString path = dir.filePath(QString::fromStdString(relative));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << relative;
        return path.toStdString();
    }
    // mkpath also makes missing parents and counts an existing folder as success.
    std::string MakeFolder(const std::string& relative) {
        EXPECT_TRUE(QDir(dir.path()).mkpath(QString::fromStdString(relative))) << relative;
        return dir.filePath(QString::fromStdString(relative)).toStdString();
    }

    QTemporaryDir dir;
};

TEST_F(FolderItemTest, NameAndParentOfAPath) {
    for (const auto& name : kAwkwardNames) {
        SCOPED_TRACE(name);
        const fw::FolderItem item(Root() + "/" + name);
        EXPECT_EQ(item.Name(), name);
        ASSERT_NE(item.Parent(), nullptr);
        // The parent is the folder holding the name, whatever characters the name has.
        EXPECT_EQ(item.Parent()->NativePath(), Root());
    }
    // A trailing separator does not make an empty name.
    EXPECT_EQ(fw::FolderItem(Root() + "/sub/").Name(), "sub");
    // The parent of a folder just below the root is the root itself, spelled as a single slash.
    EXPECT_EQ(fw::FolderItem("/tmp").Parent()->NativePath(), "/");
}

TEST_F(FolderItemTest, RootHasNoParent) {
    EXPECT_EQ(fw::FolderItem("/").Parent(), nullptr);
    // Joining a child to the root adds no second slash.
    EXPECT_EQ(fw::FolderItem("/").Child("tmp")->NativePath(), "/tmp");
}

TEST_F(FolderItemTest, ShellPathEscapesEachSpaceAndNothingElse) {
    struct Case {
        std::string path, shell;
    };
    // Only the space is escaped: quotes, the dollar sign, the leading dash and the tab stay as
    // written, and two spaces become two escaped spaces.
    const std::vector<Case> cases = {
        {"/tmp/plain.wav", "/tmp/plain.wav"},
        {"/tmp/a b/c d.wav", "/tmp/a\\ b/c\\ d.wav"},
        {"/tmp/two  spaces .mp3", "/tmp/two\\ \\ spaces\\ .mp3"},
        {"/tmp/it's \"q\" $HOME -x.wav", "/tmp/it's\\ \"q\"\\ $HOME\\ -x.wav"},
        {"/tmp/파일 이름.wav", "/tmp/파일\\ 이름.wav"},
        {"/tmp/😀 x.aac", "/tmp/😀\\ x.aac"},
        {"/tmp/tab\there.wav", "/tmp/tab\there.wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(fw::FolderItem(c.path).ShellPath(), c.shell);
    }
}

TEST_F(FolderItemTest, GetFolderItemReadsTheShellPathBack) {
    for (const auto& name : kAwkwardNames) {
        SCOPED_TRACE(name);
        const std::string path = MakeFile(name);
        const fw::FolderItem original(path);
        // Here 1 is passed with the shell form that ShellPath writes and 0 with a plain path.
        // Reading the shell form back must give the file's own path, keeping the name's own
        // backslashes and dropping only the escaping ones.
        const auto back = fw::GetFolderItem(original.ShellPath(), 1);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->NativePath(), path);
        EXPECT_TRUE(back->Exists());
        // A plain path is taken as written.
        const auto plain = fw::GetFolderItem(path, 0);
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(plain->NativePath(), path);
    }
    // The shell form is not a plain path: its backslashes stay when read as one.
    EXPECT_EQ(fw::GetFolderItem("/tmp/a\\ b.wav", 0)->NativePath(), "/tmp/a\\ b.wav");
}

TEST_F(FolderItemTest, GetFolderItemNeedsAnAbsolutePath) {
    // Only absolute paths are accepted: an empty or relative path gives nullptr whether it is read
    // as shell form or plain.
    EXPECT_EQ(fw::GetFolderItem("", 1), nullptr);
    EXPECT_EQ(fw::GetFolderItem("song.wav", 1), nullptr);
    EXPECT_EQ(fw::GetFolderItem("relative/dir", 0), nullptr);
}

TEST_F(FolderItemTest, ChildIsTheEntryOfThatNameWhetherOrNotItExists) {
    const std::string existing = MakeFile("파일 이름.wav");
    const fw::FolderItem folder(Root());
    // A child item is made for an existing name and for a missing one alike; the missing one
    // reports Exists false and still has the folder as parent.
    const auto child = folder.Child("파일 이름.wav");
    EXPECT_EQ(child->NativePath(), existing);
    EXPECT_TRUE(child->Exists());
    EXPECT_FALSE(child->Directory());
    const auto missing = folder.Child("missing.wav");
    EXPECT_EQ(missing->NativePath(), Root() + "/missing.wav");
    EXPECT_FALSE(missing->Exists());
    EXPECT_EQ(missing->Parent()->NativePath(), Root());
}

TEST_F(FolderItemTest, EntriesAreNumberedFromOneInNameOrder) {
    const std::string folderPath = MakeFolder("music");
    for (const char* name : {"c.txt", "a.wav", "b d.mp3"}) {
        MakeFile(std::string("music/") + name);
    }
    MakeFolder("music/e folder");
    const fw::FolderItem folder(folderPath);
    // Three files and one folder: Count includes folders.
    ASSERT_EQ(folder.Count(), 4);
    std::vector<std::string> names;
    // Entries are numbered from 1 to Count. Folders are sorted among files by name rather than put
    // first, so e folder comes last.
    for (fw::Int32 i = 1; i <= folder.Count(); ++i) {
        const auto item = folder.Item(i);
        ASSERT_NE(item, nullptr) << i;
        EXPECT_EQ(item->Parent()->NativePath(), folderPath);
        names.push_back(item->Name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a.wav", "b d.mp3", "c.txt", "e folder"}));
    // Indices outside 1..Count, zero and negatives included, give nullptr.
    EXPECT_EQ(folder.Item(0), nullptr);
    EXPECT_EQ(folder.Item(5), nullptr);
    EXPECT_EQ(folder.Item(-1), nullptr);
}

TEST_F(FolderItemTest, CountIsReadAfresh) {
    const std::string folderPath = MakeFolder("grow");
    const fw::FolderItem folder(folderPath);
    EXPECT_EQ(folder.Count(), 0);
    MakeFile("grow/b.wav");
    // Count rereads the folder on each call, so a file made after the item was built is counted.
    EXPECT_EQ(folder.Count(), 1);
    MakeFile("grow/a.wav");
    ASSERT_EQ(folder.Count(), 2);
    // Numbering follows the current listing: b.wav was entry 1 and moves to 2 once a.wav sorts
    // before it.
    EXPECT_EQ(folder.Item(1)->Name(), "a.wav");
    EXPECT_EQ(folder.Item(2)->Name(), "b.wav");
    ASSERT_TRUE(QFile::remove(QString::fromStdString(folderPath + "/a.wav")));
    ASSERT_EQ(folder.Count(), 1);
    EXPECT_EQ(folder.Item(1)->Name(), "b.wav");
}

TEST_F(FolderItemTest, FolderThatCannotBeReadHasNoEntries) {
    const std::string file = MakeFile("not a folder.wav");
    // A missing folder, or a path that names a file, lists as empty instead of failing, and asking
    // for an entry then gives nullptr.
    EXPECT_EQ(fw::FolderItem(Root() + "/missing").Count(), 0);
    EXPECT_EQ(fw::FolderItem(Root() + "/missing").Item(1), nullptr);
    EXPECT_EQ(fw::FolderItem(file).Count(), 0);
    // Root reads a folder regardless of its permission bits, so the locked case runs only for
    // other users.
    if (geteuid() != 0) {
        const std::string locked = MakeFolder("locked");
        MakeFile("locked/inside.wav");
        ASSERT_TRUE(
            QFile::setPermissions(QString::fromStdString(locked), QFileDevice::Permissions()));
        // A folder without read permission also lists as empty.
        EXPECT_EQ(fw::FolderItem(locked).Count(), 0);
        // Owner rights are given back so the temporary folder and the file inside it can be
        // removed when the test ends.
        QFile::setPermissions(QString::fromStdString(locked), QFileDevice::ReadOwner |
                                                                  QFileDevice::WriteOwner |
                                                                  QFileDevice::ExeOwner);
    }
}

// The file type the program registers, kept for the test's life only.
class FileTypeTest : public FolderItemTest {
protected:
    void SetUp() override {
        FolderItemTest::SetUp();
        audio = std::make_shared<fw::FileType>();
        audio->Name = "Audio";
        audio->Extensions = ".wma;.wav;.aac;.m4a;.ogg;.mp3";
        fw::RegisterFileType(audio);
    }
    // The fixture's pointer is what keeps the type registered. Registration does not hold it, as
    // TypeIsUnregisteredWhenItsLastReferenceGoes shows, so the type leaves the registry when the
    // fixture is destroyed.
    std::shared_ptr<fw::FileType> audio;
};

TEST_F(FileTypeTest, ExtensionListSplitsAtSemicolons) {
    EXPECT_EQ(audio->ExtensionList(),
              (std::vector<std::string>{".wma", ".wav", ".aac", ".m4a", ".ogg", ".mp3"}));
    fw::FileType sparse;
    sparse.Extensions = ";.a;;.b;";
    // Empty pieces from leading, trailing and doubled semicolons are dropped, and an empty
    // Extensions gives an empty list.
    EXPECT_EQ(sparse.ExtensionList(), (std::vector<std::string>{".a", ".b"}));
    EXPECT_TRUE(fw::FileType().ExtensionList().empty());
}

TEST_F(FileTypeTest, MatchesFileNamesIgnoringCase) {
    struct Case {
        std::string name;
        bool matches;
    };
    // A name matches when it ends, in any letter case, with one extension including its dot.
    // song.wave and songwav fail because neither ends with .wav, song.wav.txt fails because it
    // ends with .txt, and song. ends with a bare dot.
    const std::vector<Case> cases = {
        {"song.wav", true},      {"SONG.WAV", true}, {"Song.Mp3", true},      {"a.m4a", true},
        {"파일 이름.ogg", true}, {"x.wma", true},    {"song.wav.txt", false}, {"song.wave", false},
        {"songwav", false},      {"README", false},  {"song.flac", false},    {"song.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(audio->Matches(c.name), c.matches);
    }
    // Empty pieces of the extensions are no extension, which would match every name.
    fw::FileType sparse;
    sparse.Extensions = ";.a;;.B;";
    EXPECT_TRUE(sparse.Matches("x.A"));
    EXPECT_TRUE(sparse.Matches("x.b"));
    EXPECT_FALSE(sparse.Matches("x.c"));
    EXPECT_FALSE(sparse.Matches("README"));
    // A default FileType has no extensions, so it matches no name.
    EXPECT_FALSE(fw::FileType().Matches("x.a"));
}

TEST_F(FileTypeTest, RegisteredTypeIsFoundByNameIgnoringCase) {
    for (const char* name : {"Audio", "audio", "AUDIO"}) {
        SCOPED_TRACE(name);
        // The lookup returns the very pointer that was registered, matched on the whole name in
        // any case; a prefix such as Audi is not enough.
        EXPECT_EQ(fw::FileTypeNamed(name), audio);
    }
    EXPECT_EQ(fw::FileTypeNamed("Audi"), nullptr);
    EXPECT_EQ(fw::FileTypeNamed("Video"), nullptr);
}

TEST_F(FileTypeTest, TypeOfAFileIsItsRegisteredType) {
    MakeFolder("x.wav");
    struct Case {
        std::string name;
        std::string type;
    };
    const std::vector<Case> cases = {
        {"song.wav", "Audio"},
        {"UPPER.WAV", "Audio"},
        {"파일 이름.mp3", "Audio"},
        {"😀 emoji.aac", "Audio"},
        {"notes.txt", ""},
        {"README", ""},
        // A folder is of no type, whatever its name.
        {"x.wav", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // x.wav was already made as a folder, so no file is written under that name.
        if (c.name != "x.wav") {
            MakeFile(c.name);
        }
        // Type gives the registered type's Name, or an empty string for no type.
        EXPECT_EQ(fw::FolderItem(Root() + "/" + c.name).Type(), c.type);
    }
}

// A link is what it reaches: a listed link to a song is found, has the song's length and plays.
TEST_F(FileTypeTest, ALinkIsTheFileOrFolderItReaches) {
    {
        QFile song(QString::fromStdString(MakeFile("song.wav")));
        ASSERT_TRUE(song.open(QIODevice::WriteOnly));
        song.write(QByteArray(1234, 'x'));
    }
    MakeFolder("folder");
    // A relative link target is taken from the link's own folder, so these links reach the entries
    // beside them.
    ASSERT_TRUE(QFile::link("song.wav", dir.filePath("to song.wav")));
    ASSERT_TRUE(QFile::link("folder", dir.filePath("to folder.wav")));
    ASSERT_TRUE(QFile::link("nowhere.wav", dir.filePath("to nothing.wav")));
    struct Case {
        const char* name;
        bool exists;
        bool directory;
        std::int64_t length;
        const char* type;
    };
    // The dangling link does not exist and has no length, yet its name still gives it the audio
    // type. The folder link is a directory and so has no type, whatever its name.
    const std::vector<Case> cases = {
        {"to song.wav", true, false, 1234, "Audio"},
        {"to folder.wav", true, true, 0, ""},
        {"to nothing.wav", false, false, 0, "Audio"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fw::FolderItem item(Root() + "/" + c.name);
        EXPECT_EQ(item.Exists(), c.exists);
        EXPECT_EQ(item.Directory(), c.directory);
        EXPECT_EQ(item.Length(), c.length);
        EXPECT_EQ(item.Type(), c.type);
        // Only the link reaching the 1234-byte song opens as a movie; the folder link and the
        // dangling link give nullptr.
        EXPECT_EQ(item.OpenAsMovie() != nullptr, c.length > 0);
    }
}

TEST_F(FileTypeTest, TypeIsUnregisteredWhenItsLastReferenceGoes) {
    const std::string song = MakeFile("song.wav");
    std::shared_ptr<fw::FileType> other = audio;
    audio.reset();
    // Another reference keeps it registered.
    EXPECT_EQ(fw::FileTypeNamed("audio"), other);
    other.reset();
    // Once the last pointer goes, lookups by name, by item and by file name all find no type.
    EXPECT_EQ(fw::FileTypeNamed("audio"), nullptr);
    EXPECT_EQ(fw::FolderItem(song).Type(), "");
    EXPECT_EQ(fw::TypeOfFileName("song.wav"), "");
}

TEST_F(FileTypeTest, SecondTypeIsFoundBesideTheFirst) {
    auto pictures = std::make_shared<fw::FileType>();
    pictures->Name = "Picture";
    pictures->Extensions = ".tiff;.png";
    fw::RegisterFileType(pictures);
    EXPECT_EQ(fw::FileTypeNamed("picture"), pictures);
    EXPECT_EQ(fw::FileTypeNamed("audio"), audio);
    // Lookup by file name ignores case and finds the extension among all registered types, so both
    // types answer side by side.
    EXPECT_EQ(fw::TypeOfFileName("icon.TIFF"), "Picture");
    EXPECT_EQ(fw::TypeOfFileName("song.ogg"), "Audio");
}

// The folder listing orders itself as QDir does by name, and knows which entries are folders.
TEST(FolderListingTest, EntriesComeInQDirsNameOrderAndFoldersMatchNoType) {
    // A local type named audio, registered only while this pointer lives; Type below reports this
    // lowercase name as written.
    auto audio = std::make_shared<fw::FileType>();
    audio->Name = "audio";
    audio->Extensions = ".wav;.mp3;.ogg;.m4a";
    fw::RegisterFileType(audio);
    QTemporaryDir dir;
    const QStringList names = {
        "b.wav", "B.wav", "a.WAV", "Äb.mp3", "ab.mp3", ".hidden.mp3", "zz folder.mp3", "日本.ogg",
        "\xF0\x9F\x8E\xB5 note.wav", "\xEF\xBC\xA1 wide.wav", "\xEE\x80\x80 private.wav",
        "\xF0\x9F\x8E\xB5\xEF\xBC\xA1.wav", "\xF0\x9F\x8E\xB5\xF0\x9F\x8E\xB6.wav", "_x.m4a",
        // Long shared beginnings, differing before, at and after the
        // eighth and sixteenth bytes, and by length alone.
        "Artist Name - Album - 01.mp3", "Artist Name - Album - 01 .mp3",
        "Artist Name - album - 01.mp3", "Artist Name - Album - 1.mp3", "Artist Nam.mp3",
        "Artist N.mp3", "Artist M.mp3", "Artist Name - Albun.mp3"};
    for (const auto& n : names) {
        QFile f(dir.filePath(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A folder with an audio extension, to show that folders match no type.
    QDir().mkpath(dir.filePath("sub.wav"));
    // A link to a folder is a folder; a link to nothing is a file by its name.
    QDir().mkpath(dir.filePath("target"));
    ASSERT_TRUE(QFile::link(dir.filePath("target"), dir.filePath("linked.wav")));
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), dir.filePath("dangling.wav")));
    const QStringList folders = {"sub.wav", "linked.wav", "target"};
    // Hidden brings in .hidden.mp3 and System is needed for QDir to list the dangling link, so
    // QDir lists every entry the folder holds.
    const QStringList expected =
        QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);

    fw::FolderItem folder(dir.path().toStdString());
    // Count must match QDir's list, with the hidden file and the dangling link included.
    ASSERT_EQ(folder.Count(), expected.size());
    for (fw::Int32 i = 1; i <= folder.Count(); ++i) {
        const auto item = folder.Item(i);
        EXPECT_EQ(item->Name(), expected[i - 1].toStdString()) << "entry " << i;
        const bool folderEntry = folders.contains(QString::fromStdString(item->Name()));
        // The folders, linked.wav included, have no type; every other entry, the dangling link
        // among them, is audio by its name.
        EXPECT_EQ(item->Type(), folderEntry ? "" : "audio") << item->Name();
        EXPECT_EQ(item->Parent()->NativePath(), dir.path().toStdString());
    }
}

// The files of a listing are known as the folder names them, where it names them as the files
// themselves say; a file system in user space names none so, and each file is then asked.
TEST(FolderListingTest, EntriesKnowTheFilesTheyReach) {
    QTemporaryDir dir;
    // The exFAT mount is made inside the temporary folder; when it is not available, only the
    // plain folder is checked.
    testutil::ExfatMount stick(dir.path().toStdString());
    QStringList folders = {dir.filePath("plain")};
    ASSERT_TRUE(QDir().mkpath(folders[0]));
    if (stick.Mounted()) {
        folders.push_back(QString::fromStdString(stick.Path()));
    }
    for (const QString& folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        for (const char* name : {"a.wav", "b.wav"}) {
            QFile f(folder + "/" + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(name);
        }
        ASSERT_TRUE(QDir().mkpath(folder + "/sub.wav"));
        // exFAT has no links.
        QFile::link("a.wav", folder + "/to a.wav");
        const auto listed = std::make_shared<fw::FolderItem>(folder.toStdString());
        // At least a.wav, b.wav and sub.wav are listed; the link adds a fourth where links exist.
        ASSERT_GE(listed->Count(), 3);
        for (fw::Int32 i = 1; i <= listed->Count(); ++i) {
            const auto item = listed->Item(i);
            // The identity an entry carries must equal a fresh lookup of its path, and every
            // entry, the folder and link included, must have one.
            EXPECT_EQ(item->Identity(), fw::IdentityOf(item->NativePath())) << item->Name();
            EXPECT_TRUE(item->Identity().has_value()) << item->Name();
        }
        // In name order, entries 1 and 2 are a.wav and b.wav, two different files.
        EXPECT_NE(listed->Item(1)->Identity(), listed->Item(2)->Identity());
    }
    if (!stick.Mounted()) {
        // The skip comes after the plain folder has been checked, so that part still counts.
        GTEST_SKIP() << "a plain folder only; no exFAT mount: " << stick.Reason();
    }
}

// A large folder comes in QDir's order, with many names that share a long beginning and the
// letters whose order differs between bytes and UTF-16 all through it.
TEST(FolderListingTest, ALargeFolderComesInQDirsNameOrder) {
    QTemporaryDir dir;
    const QStringList heads = {"Artist Name - Album - ", "artist name - album - ",   "Artist N",
                               "\xEF\xBC\xA1 wide - ",   "\xF0\x9F\x8E\xB5 note - ", "Zoë - "};
    // A fixed seed gives the same names on every run. A name drawn twice just reopens one file, so
    // the expected list comes from QDir and not from the number of draws.
    std::mt19937 rng(7);
    for (int i = 0; i < 12000; ++i) {
        const QString name = heads[static_cast<qsizetype>(rng() % heads.size())] +
                             QString::number(rng() % 100000) + QString(".wav");
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QStringList expected = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    fw::FolderItem folder(dir.path().toStdString());
    // Count reads the folder afresh: once.
    const fw::Int32 count = folder.Count();
    ASSERT_EQ(count, expected.size());
    for (fw::Int32 i = 1; i <= count; ++i) {
        // ASSERT stops at the first entry out of order instead of reporting thousands.
        ASSERT_EQ(folder.Item(i)->Name(), expected[i - 1].toStdString()) << "entry " << i;
    }
}

// Old archives name files in Latin-1 and other encodings. Each such name keeps its own bytes,
// so that its path opens the file; the order is QDir's for the names that are UTF-8 and one
// order, whatever order the folder gives, for all; the listing of a folder held by reference
// makes that folder its entries' parent.
TEST(FolderListingTest, NamesThatAreNotUtf8KeepTheirBytes) {
    std::vector<std::string> names = {"caf\xE9.wav",
                                      "ok.wav",
                                      "\xC3(.wav",
                                      "\xED\xA0\x80.wav",
                                      "\xF0\x9F\x8E.wav",
                                      "\xEE\x80\x80 private.wav",
                                      "\xEF\xBC\xA1 wide.wav",
                                      "\xF0\x9F\x8E\xB5 note.wav"};
    // Bytes that UTF-8 never uses beside those that rank apart from byte order, in numbers that
    // a sort takes in more than one step.
    for (const char* lead : {"\xEE", "\xEF", "\xF0", "\xF4", "\xF5", "\xFE", "\xFF"}) {
        for (const char* next : {"a", "\x80", "\xBF", "z"}) {
            names.push_back(std::string(lead) + next + ".mp3");
        }
    }
    // Names that differ only after a long common beginning, which follows a first byte that
    // ranks apart from its byte order or one that UTF-8 never uses: each run in its own order.
    for (const char* lead : {"\xEE", "\xFE"}) {
        for (int k = 10; k < 40; ++k) {
            // k runs over two-digit numbers only, so the names of a run sort by bytes in the same
            // order as by number.
            names.push_back(std::string(lead) + "aaaaaaaa" + std::to_string(k) + ".mp3");
        }
    }
    std::vector<std::vector<std::string>> listings;
    // The same names are made in both orders, and the two listings must come out alike, so the
    // listing order cannot depend on the order the folder gives.
    for (const bool reversed : {false, true}) {
        QTemporaryDir dir;
        const std::string root = dir.path().toStdString();
        testutil::RawNamedFiles raw;
        std::vector<std::string> made = names;
        if (reversed) {
            std::reverse(made.begin(), made.end());
        }
        for (const auto& name : made) {
            ASSERT_TRUE(raw.Make(root + "/" + name)) << testing::PrintToString(name);
        }
        auto folder = std::make_shared<fw::FolderItem>(root);
        ASSERT_EQ(folder->Count(), static_cast<fw::Int32>(names.size()));
        std::vector<std::string> listed;
        for (fw::Int32 i = 1; i <= folder->Count(); ++i) {
            const auto item = folder->Item(i);
            listed.push_back(item->Name());
            // Each entry's path is the folder path plus the name's own bytes, and that path must
            // reach the file.
            EXPECT_EQ(item->NativePath(), root + "/" + item->Name());
            EXPECT_TRUE(item->Exists()) << testing::PrintToString(item->Name());
            // The folder was held by shared pointer, so each entry must give back that very
            // pointer as its parent.
            EXPECT_EQ(item->Parent(), folder);
        }
        std::vector<std::string> sorted = listed;
        std::sort(sorted.begin(), sorted.end());
        std::vector<std::string> expected = names;
        std::sort(expected.begin(), expected.end());
        // Sorted by bytes, the listed names and the made names must be the same, with no name
        // lost, repeated or changed.
        EXPECT_EQ(sorted, expected);
        // The names that are UTF-8 keep QDir's order among themselves.
        QStringList valid;
        std::vector<std::string> validListed;
        for (const auto& name : listed) {
            // A name counts as UTF-8 only when its whole length is valid.
            if (fw::ValidUtf8Length(name) == name.size()) {
                valid << QString::fromStdString(name);
                validListed.push_back(name);
            }
        }
        // QString's own ordering stands for QDir's name order among these names.
        std::sort(valid.begin(), valid.end());
        std::vector<std::string> validExpected;
        for (const auto& name : valid) {
            validExpected.push_back(name.toStdString());
        }
        EXPECT_EQ(validListed, validExpected);
        for (const char lead : {'\xEE', '\xFE'}) {
            std::vector<std::string> run;
            for (const auto& name : listed) {
                // Picks the long names of one run. The short names of the first loop, a lead byte
                // plus a plus .mp3, have 6 bytes and are left out, while the long ones have 1 + 8
                // + 2 + 4 = 15.
                if (name.size() > 9 && name[0] == lead && name[1] == 'a') {
                    run.push_back(name);
                }
            }
            EXPECT_TRUE(std::is_sorted(run.begin(), run.end())) << testing::PrintToString(run);
        }
        listings.push_back(listed);
    }
    // Both orders of creation must give exactly the same listing.
    EXPECT_EQ(listings[0], listings[1]);
}

// The root's entries are named "/name", not "//name".
TEST(FolderListingTest, EntriesOfTheRootHaveOneSeparator) {
    const fw::FolderItem root("/");
    // Assumes the root folder has at least one entry.
    ASSERT_GT(root.Count(), 0);
    const auto first = root.Item(1);
    // Joining a name to the root adds no second slash.
    EXPECT_EQ(first->NativePath(), "/" + first->Name());
    EXPECT_EQ(first->Parent()->NativePath(), "/");
}

}  // namespace
