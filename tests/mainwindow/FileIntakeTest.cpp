/*
 * These tests check how the main window's list takes in audio files: through the file dialog, the
 * folder dialog, the toolbar buttons, drag and drop, and the list's drop handler called directly.
 * The fixture builds on MainFixture. Files are made in the temporary folder `dir`, dialog answers
 * are queued in ui->fileAnswers and ui->folderAnswers, and each dialog the window opens is
 * recorded in ui->requests. The drag helpers wrap paths as file URLs and send enter, move and drop
 * events straight to the list view's viewport, as the system would. Each test then reads back the
 * list's columns, the status line "selected / total 선택됨" and the messages the window showed.
 */
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/DragItem.h"
#include "framework/ListboxView.h"
#include "framework/ToolbarItem.h"
#include "support/MainFixture.h"
#include "support/RawNames.h"
#include "support/WindowTestUtil.h"

namespace {

// These are the exact prompt texts each recorded dialog request must carry; the tests compare
// against them byte for byte.
const char* const kFilePrompt = "변환할 음악 파일을 선택하세요.";
const char* const kFolderPrompt = "변환할 음악 폴더를 선택하세요.";

class FileIntake : public MainFixture {
protected:
    // Only joins the name onto the temporary folder; no file is made.
    std::string PathOf(const std::string& name) {
        return dir.filePath(QString::fromStdString(name)).toStdString();
    }
    // Makes a folder in the temporary folder holding empty files of these names; a name ending
    // in "/" is a subfolder.
    std::string MakeFolder(const std::string& folder, const std::vector<std::string>& entries) {
        // mkpath also creates missing parents, and entries are handled in order, so a subfolder
        // such as "sub/" must be listed before "sub/deep.mp3", or the file cannot be opened.
        const QString root = dir.filePath(QString::fromStdString(folder));
        EXPECT_TRUE(QDir().mkpath(root));
        for (const auto& e : entries) {
            const QString path = QDir(root).filePath(QString::fromStdString(e));
            if (!e.empty() && e.back() == '/') {
                EXPECT_TRUE(QDir().mkpath(path)) << e;
                continue;
            }
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << e;
        }
        return root.toStdString();
    }
    // Reads one column of every row, top to bottom. In these tests column 0 holds the name, 1 the
    // lowercased extension, 2 the folder, 6 the 1-based number and 7 the status.
    std::vector<std::string> Column(int column) {
        std::vector<std::string> out;
        for (int r = 0; r < List().ListCount(); ++r) {
            out.push_back(List().Cell(r, column));
        }
        return out;
    }
    // The cast holds only while the list's widget is a fw::ListboxView.
    fw::ListboxView& View() { return *static_cast<fw::ListboxView*>(List().Widget()); }

    // What the system's drag and drop delivers to the list's viewport.
    std::unique_ptr<QMimeData> Mime(const std::vector<std::string>& paths) {
        auto mime = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const auto& p : paths) {
            urls << QUrl::fromLocalFile(QString::fromStdString(p));
        }
        mime->setUrls(urls);
        return mime;
    }
    // A false result means the list refused the data at entry, so Qt would never deliver a drop
    // from this drag.
    bool DragEnter(const QMimeData& mime) {
        QDragEnterEvent enter(At(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(View().viewport(), &enter);
        return enter.isAccepted();
    }
    bool DragMove(const QMimeData& mime) {
        QDragMoveEvent move(At(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(View().viewport(), &move);
        return move.isAccepted();
    }
    // Qt hands a drop only to the widget that accepted the drag when it entered.
    bool Drop(const QMimeData& mime) {
        QDropEvent drop(At(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(View().viewport(), &drop);
        testutil::Settle();
        return drop.isAccepted();
    }
    // The whole gesture: the drag comes in, moves over the list, and is let go.
    bool DragAndDrop(const QMimeData& mime) {
        // Enter is sent first and its result is kept. Move is only checked as an expectation,
        // while the && skips the drop entirely when enter was refused, as a real drag would.
        const bool entered = DragEnter(mime);
        EXPECT_TRUE(DragMove(mime));
        return entered && Drop(mime);
    }
    // The centre of the viewport, a point that is always inside the list.
    QPoint At() { return View().viewport()->rect().center(); }
};

// With a fresh window the list accepts exactly one type, "Audio", and an empty list shows 0
// selected of 0.
TEST_F(FileIntake, ListAcceptsDropsOfTheAudioTypeOnceOpened) {
    EXPECT_EQ(List().AcceptedFileTypes(), (std::vector<std::string>{"Audio"}));
    EXPECT_TRUE(View().viewport()->acceptDrops());
    EXPECT_EQ(Status(), "0 / 0 선택됨");
}

TEST_F(FileIntake, OpenFileAsksForAnAudioFileAndAddsTheChosenOne) {
    MakeFile("chosen song.mp3");
    ui->fileAnswers.push_back(PathOf("chosen song.mp3"));
    // The status is set to "stale" first, so the final check proves OpenFile rewrote it rather
    // than leaving it.
    window->StatusBar().SetText("stale");
    window->OpenFile();

    ASSERT_EQ(ui->requests.size(), 1u);
    EXPECT_EQ(ui->requests[0].kind, "file");
    EXPECT_EQ(ui->requests[0].text, kFilePrompt);
    // This is the dialog's extension filter, in this order.
    EXPECT_EQ(ui->requests[0].extensions,
              (std::vector<std::string>{".wma", ".wav", ".aac", ".m4a", ".ogg", ".mp3"}));
    ASSERT_EQ(List().ListCount(), 1);
    EXPECT_EQ(List().Cell(0, column::kName), "chosen song.mp3");
    // The folder column holds the parent folder without a trailing slash, and numbering starts at
    // 1.
    EXPECT_EQ(List().Cell(0, column::kFolder), dir.path().toStdString());
    EXPECT_EQ(List().Cell(0, column::kNumber), "1");
    EXPECT_EQ(Status(), "0 / 1 선택됨");
    EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(FileIntake, OpenFileCancelledAddsNothingButRewritesTheStatus) {
    AddRows({"already.mp3"});
    List().SetListIndex(0);
    // A nullopt answer means the dialog was cancelled. Unlike a cancelled OpenFolder, the status
    // is still rewritten: one selected row of one gives "1 / 1".
    ui->fileAnswers.push_back(std::nullopt);
    window->StatusBar().SetText("stale");
    window->OpenFile();
    EXPECT_EQ(ui->requests.size(), 1u);
    EXPECT_EQ(List().ListCount(), 1);
    EXPECT_EQ(Status(), "1 / 1 선택됨");
    EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(FileIntake, OpenFileAddsNoFileOfAnotherTypeTypedIntoTheDialog) {
    // A dialog lets the user type any name; only audio becomes a row.
    const std::vector<std::string> typed = {"notes.txt", "README", "song.mp3.txt", "song.flac"};
    for (const auto& name : typed) {
        MakeFile(name);
        ui->fileAnswers.push_back(PathOf(name));
    }
    MakeFile("SONG.WAV");
    ui->fileAnswers.push_back(PathOf("SONG.WAV"));
    // The loop runs typed.size() + 1 = 5 times, and each OpenFile consumes the next queued answer.
    // The four rejected names add no row and take no number, so SONG.WAV becomes row 1. That also
    // shows the extension test ignores case and looks only at the last suffix ("song.mp3.txt"
    // fails).
    for (std::size_t i = 0; i <= typed.size(); ++i) {
        window->OpenFile();
    }
    EXPECT_EQ(Column(0), (std::vector<std::string>{"SONG.WAV"}));
    EXPECT_EQ(Column(6), (std::vector<std::string>{"1"}));
    EXPECT_EQ(Status(), "0 / 1 선택됨");
    EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(FileIntake, OpenFolderAddsTheAudioFilesDirectlyInItInTheirOrder) {
    // Only the two audio files directly in the folder are taken. sub/deep.mp3 and sub/deeper.wav
    // are not, so the folder is not searched recursively.
    const std::string folder = MakeFolder(
        "My Music",
        {"song1.mp3", "notes.txt", "sub/", "sub/deep.mp3", "sub/deeper.wav", "song2.wav"});
    AddRows({"earlier.ogg"});
    ui->folderAnswers.push_back(folder);
    window->StatusBar().SetText("stale");
    window->OpenFolder();

    ASSERT_EQ(ui->requests.size(), 1u);
    EXPECT_EQ(ui->requests[0].kind, "folder");
    EXPECT_EQ(ui->requests[0].text, kFolderPrompt);
    // The folder request has no extension filter.
    EXPECT_TRUE(ui->requests[0].extensions.empty());
    // New rows follow the existing one, and numbering continues from it: earlier.ogg is 1, so the
    // two new rows get 2 and 3.
    EXPECT_EQ(Column(0), (std::vector<std::string>{"earlier.ogg", "song1.mp3", "song2.wav"}));
    EXPECT_EQ(Column(6), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(List().Cell(1, column::kFolder), folder);
    EXPECT_EQ(List().Cell(2, column::kExtension), "wav");
    EXPECT_EQ(Status(), "0 / 3 선택됨");
    EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(FileIntake, OpenFolderTakesEveryAudioExtensionAndPassesOverFoldersAndOtherFiles) {
    // Case by case: a to f match the six audio extensions in any letter case. g.flac and k.mp4 are
    // not in the list, h.mp3.txt ends in .txt, i has no extension, and j.mp3/ is a folder. That
    // leaves six rows.
    const std::string folder =
        MakeFolder("mixed", {"a.wma", "b.WAV", "c.aac", "d.m4a", "e.Ogg", "f.mp3", "g.flac",
                             "h.mp3.txt", "i", "j.mp3/", "k.mp4"});
    ui->folderAnswers.push_back(folder);
    window->OpenFolder();
    // Entries come in name order here; a folder whose name looks like audio is still a folder.
    EXPECT_EQ(Column(0),
              (std::vector<std::string>{"a.wma", "b.WAV", "c.aac", "d.m4a", "e.Ogg", "f.mp3"}));
    // The extension column is lowercased and has no dot: "WAV" becomes "wav" and "Ogg" becomes
    // "ogg".
    EXPECT_EQ(Column(1), (std::vector<std::string>{"wma", "wav", "aac", "m4a", "ogg", "mp3"}));
}

TEST_F(FileIntake, OpenFolderWithoutAudioFilesAddsNothingSaysNothingAndRewritesTheStatus) {
    struct Case {
        const char* folder;
        std::vector<std::string> entries;
    };
    // In the second case the only audio file sits in a subfolder, so neither case adds a row, and
    // the count stays 0 across both loops.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"texts only", {"a.txt", "b.flac", "sub/", "sub/inner.mp3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        ui->folderAnswers.push_back(MakeFolder(c.folder, c.entries));
        window->StatusBar().SetText("stale");
        window->OpenFolder();
        EXPECT_EQ(List().ListCount(), 0);
        EXPECT_EQ(Status(), "0 / 0 선택됨");
        EXPECT_TRUE(ui->Messages().empty());
    }
}

// A cancelled folder dialog leaves everything alone: the status text, the rows, and audioIndex,
// which is 1 after the single row AddRows made.
TEST_F(FileIntake, OpenFolderCancelledChangesNothingAtAll) {
    AddRows({"kept.mp3"});
    ui->folderAnswers.push_back(std::nullopt);
    window->StatusBar().SetText("untouched");
    window->OpenFolder();
    EXPECT_EQ(ui->requests.size(), 1u);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"kept.mp3"}));
    EXPECT_EQ(Status(), "untouched");
    EXPECT_EQ(window->audioIndex, 1);
    EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(FileIntake, OpenFolderOfSomethingUnreadableAddsNothingWithoutFailing) {
    MakeFile("plain.mp3");
    struct Case {
        const char* what;
        std::string path;
    };
    const std::vector<Case> cases = {
        {"a folder that does not exist", PathOf("gone away")},
        {"an audio file instead of a folder", PathOf("plain.mp3")},
    };
    // The framework's count of unhandled exceptions is taken before both cases and must be
    // unchanged after. An error raised while reading a missing folder or a plain file would
    // therefore fail the test even if something caught it.
    const int reports = fw::UnhandledExceptionCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui->folderAnswers.push_back(c.path);
        window->StatusBar().SetText("stale");
        window->OpenFolder();
        EXPECT_EQ(List().ListCount(), 0);
        // The dialog did give an item, so the status line is rewritten.
        EXPECT_EQ(Status(), "0 / 0 선택됨");
    }
    EXPECT_EQ(fw::UnhandledExceptionCount(), reports);
    EXPECT_TRUE(ui->Messages().empty());
}

// Each link is judged by its own name. link.mp3 points at a real file and is kept. alias has no
// extension and is dropped. dangling.wav points at nothing yet is kept. "folder link.mp3" points
// at a folder and is dropped. The hidden file is kept.
TEST_F(FileIntake, OpenFolderJudgesLinksAndHiddenEntriesByTheirNames) {
    const std::string target = MakeFolder("elsewhere", {"real.mp3"});
    const std::string folder = MakeFolder("links", {".hidden.mp3"});
    ASSERT_TRUE(QFile::link(QString::fromStdString(target + "/real.mp3"),
                            QString::fromStdString(folder + "/link.mp3")));
    ASSERT_TRUE(QFile::link(QString::fromStdString(target + "/real.mp3"),
                            QString::fromStdString(folder + "/alias")));
    ASSERT_TRUE(QFile::link(QString::fromStdString(target + "/missing.wav"),
                            QString::fromStdString(folder + "/dangling.wav")));
    ASSERT_TRUE(QFile::link(QString::fromStdString(target),
                            QString::fromStdString(folder + "/folder link.mp3")));
    ui->folderAnswers.push_back(folder);
    window->OpenFolder();
    // This platform lists hidden entries and links; a link counts by its own name, as a file
    // does, even when it leads nowhere; a link to a folder is a folder.
    EXPECT_EQ(Column(0), (std::vector<std::string>{".hidden.mp3", "dangling.wav", "link.mp3"}));
    // The row names the link where it lies, not its target.
    for (int r = 0; r < List().ListCount(); ++r) {
        EXPECT_EQ(List().Cell(r, column::kFolder), folder);
    }
}

TEST_F(FileIntake, ToolbarButtonsOpenTheDialogs) {
    MakeFile("from toolbar.wav");
    const std::string folder = MakeFolder("toolbar folder", {"x.ogg", "y.aac"});
    ui->fileAnswers.push_back(PathOf("from toolbar.wav"));
    ui->folderAnswers.push_back(folder);

    // Through the toolbar's own actions, as a click on them does.
    window->TBFile().Action()->trigger();
    ASSERT_EQ(ui->requests.size(), 1u);
    EXPECT_EQ(ui->requests[0].kind, "file");
    EXPECT_EQ(ui->requests[0].text, kFilePrompt);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"from toolbar.wav"}));

    window->TBFolder().Action()->trigger();
    ASSERT_EQ(ui->requests.size(), 2u);
    EXPECT_EQ(ui->requests[1].kind, "folder");
    EXPECT_EQ(ui->requests[1].text, kFolderPrompt);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"from toolbar.wav", "x.ogg", "y.aac"}));
    EXPECT_EQ(Status(), "0 / 3 선택됨");

    // Pressed with nothing chosen: asked once more each, nothing added.
    window->TBFile().Press();
    window->TBFolder().Press();
    EXPECT_EQ(ui->requests.size(), 4u);
    EXPECT_EQ(List().ListCount(), 3);
}

TEST_F(FileIntake, DropOfThreeFilesAddsThemInTheDropsOrder) {
    for (const char* n : {"c third.mp3", "a first.wav", "b second.ogg"}) {
        MakeFile(n);
    }
    const auto mime = Mime({PathOf("c third.mp3"), PathOf("a first.wav"), PathOf("b second.ogg")});
    EXPECT_TRUE(DragAndDrop(*mime));
    // Rows keep the drop's own order (c, a, b), not name order.
    EXPECT_EQ(Column(0), (std::vector<std::string>{"c third.mp3", "a first.wav", "b second.ogg"}));
    EXPECT_EQ(Column(6), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(Column(7), (std::vector<std::string>{"Ready", "Ready", "Ready"}));
    EXPECT_EQ(List().Cell(0, column::kFolder), dir.path().toStdString());
    EXPECT_EQ(Status(), "0 / 3 선택됨");
}

TEST_F(FileIntake, DroppedNamesArriveUnchanged) {
    // Characters that a file address has to escape.
    const std::vector<std::string> names = {
        "100% #1?.mp3",  "it's \"quoted\".wav", "노래 🎵.ogg",
        "a+b&c=d;e.m4a", "%20 literal.aac",     "back\\ slash.wma",
    };
    std::vector<std::string> paths;
    for (const auto& n : names) {
        MakeFile(n);
        paths.push_back(PathOf(n));
    }
    EXPECT_TRUE(DragAndDrop(*Mime(paths)));
    EXPECT_EQ(Column(0), names);
    for (int r = 0; r < List().ListCount(); ++r) {
        SCOPED_TRACE(r);
        const std::string full =
            List().Cell(r, column::kFolder) + "/" + List().Cell(r, column::kName);
        // Joining the folder and name columns must give a path that exists, so no character was
        // altered along the way.
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(full))) << full;
    }
}

// Old archives name files in Latin-1 and other encodings; a file manager sends such a name's
// bytes escaped one by one, and the row keeps them, so that its path is the file's own.
TEST_F(FileIntake, ADroppedNameThatIsNotUtf8KeepsItsBytes) {
    // These names are raw bytes that are not valid UTF-8, so RawNamedFiles creates the files
    // outside QString.
    const std::vector<std::string> names = {"caf\xe9.wav", "\xff\xfe 100%.MP3", "\xc3.ogg"};
    testutil::RawNamedFiles raw;
    QByteArray uris;
    for (const auto& name : names) {
        const std::string path = dir.path().toStdString() + "/" + name;
        ASSERT_TRUE(raw.Make(path)) << testing::PrintToString(name);
        // The uri-list is written by hand: every byte except "/" is percent-encoded, and each line
        // ends in CRLF, as that format requires.
        uris += "file://" + QByteArray::fromStdString(path).toPercentEncoding("/") + "\r\n";
    }
    QMimeData mime;
    mime.setData("text/uri-list", uris);
    EXPECT_TRUE(DragAndDrop(mime));
    EXPECT_EQ(Column(0), names);
    for (int r = 0; r < List().ListCount(); ++r) {
        const std::string full = List().Cell(r, 2) + "/" + List().Cell(r, 0);
        // stat on the raw bytes checks that the path rebuilt from the cells names the real file,
        // without a round trip through QString.
        struct stat file {};
        EXPECT_EQ(::stat(full.c_str(), &file), 0) << testing::PrintToString(full);
    }
    // The extension is lowercased here too, so "MP3" becomes "mp3".
    EXPECT_EQ(Column(1), (std::vector<std::string>{"wav", "mp3", "ogg"}));
}

TEST_F(FileIntake, DropStatusCountsTheSelectionToo) {
    AddRows({"selected.mp3"});
    List().SetListIndex(0);
    MakeFile("new.mp3");
    window->StatusBar().SetText("stale");
    EXPECT_TRUE(DragAndDrop(*Mime({PathOf("new.mp3")})));
    // The drop keeps the existing selection: 1 of the now 2 rows is selected.
    EXPECT_EQ(Status(), "1 / 2 선택됨");
}

TEST_F(FileIntake, DropOfMixedItemsAddsOnlyTheAudioFiles) {
    for (const char* n : {"one.mp3", "readme.txt", "two.WAV", "cover.jpg"}) {
        MakeFile(n);
    }
    // A folder whose name ends in .mp3 is left out of the drop, just like the text and image
    // files.
    MakeFolder("a folder.mp3", {"inside.mp3"});
    const auto mime = Mime({PathOf("one.mp3"), PathOf("readme.txt"), PathOf("a folder.mp3"),
                            PathOf("two.WAV"), PathOf("cover.jpg")});
    EXPECT_TRUE(DragAndDrop(*mime));
    EXPECT_EQ(Column(0), (std::vector<std::string>{"one.mp3", "two.WAV"}));
    EXPECT_EQ(Status(), "0 / 2 선택됨");
}

TEST_F(FileIntake, DropOfNoAudioFileIsRefusedAtTheDoor) {
    for (const char* n : {"a.txt", "b.flac", "audio.mp3"}) {
        MakeFile(n);
    }
    const auto accepted = Mime({PathOf("audio.mp3")});
    struct Case {
        const char* what;
        std::unique_ptr<QMimeData> mime;
    };
    std::vector<Case> cases;
    // These cases cover non-audio files, a folder, a non-local https address and plain text that
    // merely looks like a path. Each must be refused on enter and move.
    cases.push_back({"text files", Mime({PathOf("a.txt"), PathOf("b.flac")})});
    cases.push_back({"a folder", Mime({dir.path().toStdString()})});
    {
        auto web = std::make_unique<QMimeData>();
        web->setUrls({QUrl("https://example.invalid/song.mp3")});
        cases.push_back({"a remote address", std::move(web)});
    }
    {
        auto text = std::make_unique<QMimeData>();
        text->setText("/tmp/song.mp3");
        cases.push_back({"plain text", std::move(text)});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window->StatusBar().SetText("untouched");
        EXPECT_FALSE(DragEnter(*c.mime));
        EXPECT_FALSE(DragMove(*c.mime));
        // Even a drop that reached the list, after a drag that it did accept, brings nothing.
        ASSERT_TRUE(DragEnter(*accepted));
        EXPECT_FALSE(Drop(*c.mime));
        EXPECT_EQ(List().ListCount(), 0);
        EXPECT_EQ(Status(), "untouched");
    }
}

TEST_F(FileIntake, DropOfAFileTheListHoldsAddsASecondRow) {
    AddRows({"again.mp3"});
    // Rows are not merged by path. The one existing row plus two dropped copies make three rows,
    // numbered 1 to 3.
    EXPECT_TRUE(DragAndDrop(*Mime({PathOf("again.mp3"), PathOf("again.mp3")})));
    EXPECT_EQ(Column(0), (std::vector<std::string>{"again.mp3", "again.mp3", "again.mp3"}));
    EXPECT_EQ(Column(6), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(Status(), "0 / 3 선택됨");
}

TEST_F(FileIntake, DropHandlerPassesOverItemsWithoutAFile) {
    const auto first = MakeFile("first.mp3");
    const auto last = MakeFile("last.mp3");
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<fw::FolderItem>> items;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        {"a gap in the middle", {first, nullptr, last}, {"first.mp3", "last.mp3"}},
        {"a gap first", {nullptr, last}, {"last.mp3"}},
        {"only a gap", {nullptr}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows are cleared before each case, so the expected status is "0 / rows" for that case
        // alone.
        List().DeleteAllRows();
        window->StatusBar().SetText("stale");
        fw::DragItem items(c.items);
        // This calls the drop handler directly with fw::FolderItem pointers. A null item is
        // skipped without taking a row, wherever it sits, and a drop of only nulls adds nothing
        // but still rewrites the status to "0 / 0".
        List().RaiseDropObject(items, 1);
        EXPECT_EQ(Column(0), c.rows);
        EXPECT_EQ(Status(), "0 / " + std::to_string(c.rows.size()) + " 선택됨");
    }
}

}  // namespace
