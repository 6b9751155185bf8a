/*
 * Tests how the main window adds audio rows to its list and finds them again later. Each test goes
 * through MainFixture's window and list: AddAudioRow or AddRows puts a file in as a row, then Cell
 * and CellTag read back texts and cell objects by column. Row numbers come from the window's
 * audioIndex counter, which the tests expect never to go back. RefreshCellIndex turns a number
 * into a row index in cAudioIndex after sorting, dragging or removal. Files are made on disk under
 * the fixture's dir, so the folder and name columns can be joined back into a real path.
 */
#include <QDir>
#include <QFileInfo>

#include <optional>
#include <string>
#include <vector>

#include "framework/FolderItem.h"
#include "framework/Variant.h"
#include "listview/ButtonsCell.h"
#include "listview/ProgressCell.h"
#include "listview/RatingCell.h"
#include "support/MainFixture.h"

namespace {

// Adds three helpers to MainFixture: files in subfolders, one column's texts read in display
// order, and the index of the last row.
class AudioRows : public MainFixture {
protected:
    // A file inside a subfolder of the temporary folder, made on disk.
    std::shared_ptr<fw::FolderItem> MakeFileIn(const std::string& folder, const std::string& name) {
        // A folder such as "노래 모음/하위 폴더" has two levels, so mkpath makes every missing level.
        // EXPECT is used instead of ASSERT because gtest's ASSERT macros only work in functions
        // that return void.
        const QString sub = dir.filePath(QString::fromStdString(folder));
        EXPECT_TRUE(QDir().mkpath(sub)) << folder;
        const QString path = QDir(sub).filePath(QString::fromStdString(name));
        // Opening for writing creates the file empty on disk, and f closes it when it goes out of
        // scope at the return.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << name;
        return std::make_shared<fw::FolderItem>(path.toStdString());
    }
    // Reads row by row in the list's current order, so after a sort or a drag the vector follows
    // what is shown.
    std::vector<std::string> Column(int column) {
        std::vector<std::string> out;
        for (int r = 0; r < List().ListCount(); ++r) {
            out.push_back(List().Cell(r, column));
        }
        return out;
    }
    int Last() { return List().LastIndex(); }
};

TEST_F(AudioRows, ExtensionColumnIsTheLastRunOfWordCharactersInLowerCase) {
    struct Case {
        const char* name;
        const char* extension;
    };
    // The extension is the run of word characters at the end of the name, led by one character of
    // any kind. For "a.b-c" the '-' starts the match and leaves "c". A name ending in '.', ' ' or
    // '-' has no run and gives "". A lone "🎵" is used up as that leading character, so the
    // extension is empty.
    const std::vector<Case> cases = {
        {"song.WAV", "wav"},
        {"live.at.home.ogg", "ogg"},
        {"My Song 01.m4a", "m4a"},
        {"Mixed.Mp3", "mp3"},
        {"노래.mp3", "mp3"},
        {"archive.tar.gz", "gz"},
        {"ends in a dot.", ""},
        {"ends in a space.mp3 ", ""},
        {"ends in a dash-", ""},
        // Without a dot the pattern's first character takes the name's first one.
        {"README", "eadme"},
        {"track-01", "01"},
        {"snake_case_name", "nake_case_name"},
        {".hidden", "hidden"},
        {"a.b-c", "c"},
        // The character before the extension is one character, however many bytes it takes.
        {"노래mp3", "mp3"},
        {"🎵wav", "wav"},
        {"song🎵.ogg", "ogg"},
        {"곡.MP3", "mp3"},
        {"🎵", ""},
    };
    // The list is never cleared between cases, so Last() is always the row just added and the
    // count ends equal to the number of cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window->AddAudioRow(MakeFile(c.name));
        EXPECT_EQ(List().Cell(Last(), column::kName), c.name);
        EXPECT_EQ(List().Cell(Last(), column::kExtension), c.extension);
        // A name without a usable extension is added all the same.
        EXPECT_EQ(List().Cell(Last(), column::kStatus), "Ready");
    }
    EXPECT_EQ(List().ListCount(), static_cast<int>(cases.size()));
}

TEST_F(AudioRows, NumbersCountUpAndAreNeverGivenOutAgain) {
    AddRows({"one.mp3", "two.mp3"});
    EXPECT_EQ(Column(6), (std::vector<std::string>{"1", "2"}));

    // The row numbered 2 goes; the next row still gets 3.
    List().RemoveRow(1);
    AddRows({"three.mp3"});
    EXPECT_EQ(Column(6), (std::vector<std::string>{"1", "3"}));

    // Not even an emptied list starts again.
    List().RemoveRow(1);
    List().RemoveRow(0);
    ASSERT_EQ(List().ListCount(), 0);
    AddRows({"four.mp3"});
    EXPECT_EQ(Column(6), (std::vector<std::string>{"4"}));
    // audioIndex holds the last number handed out: four adds in total, so it is 4 even though only
    // one row is left.
    EXPECT_EQ(window->audioIndex, 4);
}

TEST_F(AudioRows, SameFileTwiceGivesTwoReadyRowsWithTwoNumbers) {
    // One FolderItem object is added twice, so there is no second file on disk to tell the rows
    // apart.
    const auto file = MakeFile("twice.mp3");
    window->AddAudioRow(file);
    window->AddAudioRow(file);
    ASSERT_EQ(List().ListCount(), 2);
    // Every compared column matches, while the number column (6) still differs between the two
    // rows.
    for (int column : {0, 1, 2, 7}) {
        SCOPED_TRACE(column);
        EXPECT_EQ(List().Cell(0, column), List().Cell(1, column));
    }
    EXPECT_EQ(Column(6), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Column(7), (std::vector<std::string>{"Ready", "Ready"}));
}

TEST_F(AudioRows, NewRowHoldsItsThreeCellObjectsAndPlainTexts) {
    AddRows({"cells.mp3"});
    ASSERT_EQ(List().ListCount(), 1);

    // VariantAs gives null when the tag holds some other type, so the non-null checks prove each
    // column carries the right cell class. A rating starts at 2 and a progress at 0, both through
    // getValue and through its value field.
    auto* rating = fw::VariantAs<RatingCell>(List().CellTag(0, column::kRating));
    ASSERT_NE(rating, nullptr);
    EXPECT_EQ(rating->getValue(), 2);
    auto* progress = fw::VariantAs<ProgressCell>(List().CellTag(0, column::kProgress));
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->getValue(), 0);
    EXPECT_EQ(progress->value, 0);
    EXPECT_NE(fw::VariantAs<ButtonsCell>(List().CellTag(0, column::kButtons)), nullptr);

    // Each row has cells of its own.
    AddRows({"cells2.mp3"});
    // Different pointers mean a change to one row's rating or progress cannot show up in another
    // row.
    EXPECT_NE(fw::VariantAs<RatingCell>(List().CellTag(1, column::kRating)), rating);
    EXPECT_NE(fw::VariantAs<ProgressCell>(List().CellTag(1, column::kProgress)), progress);

    // The three columns that hold cell objects show no text. The other columns hold text and have
    // no tag (IsNil).
    for (int column : {3, 4, 5}) {
        SCOPED_TRACE(column);
        EXPECT_EQ(List().Cell(0, column), "");
    }
    for (int column : {0, 1, 2, 6, 7}) {
        SCOPED_TRACE(column);
        EXPECT_TRUE(List().CellTag(0, column).IsNil());
    }
    EXPECT_EQ(List().Cell(0, column::kStatus), "Ready");
}

TEST_F(AudioRows, FolderColumnHasPlainSpacesAndWithTheNameGivesTheFile) {
    const std::vector<std::string> folders = {
        "My Music",
        "two  spaces",
        " leading space",
        "trailing space ",
        "back\\ slash and space",
        "plain",
        "노래 모음/하위 폴더",
    };
    for (const auto& folder : folders) {
        SCOPED_TRACE(folder);
        const auto file = MakeFileIn(folder, "song 1.mp3");
        window->AddAudioRow(file);
        // The folder text is expected exactly as on disk: doubled, leading and trailing spaces and
        // backslashes are neither escaped nor trimmed.
        const QString expectedFolder = dir.filePath(QString::fromStdString(folder));
        EXPECT_EQ(List().Cell(Last(), column::kFolder), expectedFolder.toStdString());
        EXPECT_EQ(List().Cell(Last(), column::kName), "song 1.mp3");
        // Joining the folder and the name with "/" must give back exactly the file's NativePath,
        // with no separator added or lost.
        const std::string full =
            List().Cell(Last(), column::kFolder) + "/" + List().Cell(Last(), column::kName);
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(full))) << full;
        EXPECT_EQ(full, file->NativePath());
    }
}

TEST_F(AudioRows, NamesAreShownUnchanged) {
    const std::vector<std::string> names = {
        "with spaces in it.mp3",
        "it's mine.wav",
        "say \"hi\".ogg",
        "back\\slash.m4a",
        "back\\ slash space.m4a",
        "$HOME and $(cmd) `x`.aac",
        "-leading dash.wma",
        "--help.mp3",
        "한국어 노래 제목.mp3",
        "emoji 🎵🎶.wav",
        "strângë chàrs фズ.wav",
        std::string(251, 'a') + ".wav",  // 255 bytes, the longest name a file can have
        std::string(83, 'x') + "가" + std::string(164, 'y') + ".mp3",
    };
    for (const auto& name : names) {
        // The trace is cut to 40 bytes so the long names do not flood the failure output.
        SCOPED_TRACE(name.substr(0, 40));
        window->AddAudioRow(MakeFile(name));
        EXPECT_EQ(List().Cell(Last(), column::kName), name);
        EXPECT_EQ(List().Cell(Last(), column::kFolder), dir.path().toStdString());
        const std::string full =
            List().Cell(Last(), column::kFolder) + "/" + List().Cell(Last(), column::kName);
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(full))) << full;
    }
}

TEST_F(AudioRows, AddingShowsNothingAndLeavesStatusAndSelectionAlone) {
    AddRows({"a.mp3", "b.mp3"});
    List().SetListIndex(0);
    window->StatusBar().SetText("untouched");
    AddRows({"c.mp3"});
    EXPECT_EQ(Status(), "untouched");
    EXPECT_TRUE(List().Selected(0));
    EXPECT_FALSE(List().Selected(2));
    EXPECT_EQ(List().SelCount(), 1);
    // ui records every dialog or menu the window asks for, so an empty list means adding raised
    // nothing modal.
    EXPECT_TRUE(ui->requests.empty());
}

TEST_F(AudioRows, NewRowGoesAfterAllOthersWhateverTheSortOrder) {
    AddRows({"m.mp3", "z.mp3"});
    // Sorting by column 0 in descending order puts z before m. The new row is then appended at the
    // end, not placed by the sort.
    List().SortByColumn(0, false);
    ASSERT_EQ(Column(0), (std::vector<std::string>{"z.mp3", "m.mp3"}));
    AddRows({"a.mp3"});
    EXPECT_EQ(Column(0), (std::vector<std::string>{"z.mp3", "m.mp3", "a.mp3"}));
    EXPECT_EQ(Last(), 2);
    EXPECT_EQ(List().Cell(2, column::kNumber), "3");
    EXPECT_NE(fw::VariantAs<RatingCell>(List().CellTag(2, column::kRating)), nullptr);
}

TEST_F(AudioRows, RefreshCellIndexFindsARowByItsNumberAfterASort) {
    AddRows({"e.mp3", "d.mp3", "c.mp3", "b.mp3", "a.mp3"});
    List().SortByColumn(0, true);
    // Sorting the names ascending reverses the order they were added in, so the numbers read 5
    // down to 1.
    ASSERT_EQ(Column(6), (std::vector<std::string>{"5", "4", "3", "2", "1"}));

    struct Case {
        int number;
        int index;
    };
    for (const auto& c : std::vector<Case>{{5, 0}, {4, 1}, {3, 2}, {2, 3}, {1, 4}}) {
        SCOPED_TRACE(c.number);
        // The index is set to -5 before each call so that a value left over from the previous case
        // cannot pass the check.
        window->cAudioIndex = -5;
        window->RefreshCellIndex(c.number);
        EXPECT_EQ(window->cAudioIndex, c.index);
    }
}

TEST_F(AudioRows, RefreshCellIndexFollowsARowThatWasDragged) {
    AddRows({"a.mp3", "b.mp3", "c.mp3"});
    // The first row dragged to the end.
    List().MoveRows({0}, List().ListCount());
    ASSERT_EQ(Column(6), (std::vector<std::string>{"2", "3", "1"}));
    window->cAudioIndex = 0;
    window->RefreshCellIndex(1);
    EXPECT_EQ(window->cAudioIndex, 2);
    // Rows above it removed: it moves up.
    List().RemoveRow(0);
    window->RefreshCellIndex(1);
    EXPECT_EQ(window->cAudioIndex, 1);
}

TEST_F(AudioRows, RefreshCellIndexWithoutAMatchChangesNothing) {
    enum class Then { Keep, RemoveLast, RemoveAll };
    struct Case {
        const char* what;
        int rows;
        Then then;
        // The number looked for; none: the number of the last row, before it goes.
        std::optional<int> number;
    };
    const std::vector<Case> cases = {
        {"list never filled", 0, Then::Keep, 1},
        {"list emptied", 2, Then::RemoveAll, std::nullopt},
        {"row removed", 2, Then::RemoveLast, std::nullopt},
        {"never given out", 2, Then::Keep, 999},
        {"zero", 1, Then::Keep, 0},
        {"negative", 1, Then::Keep, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is emptied for each case, but the number counter keeps climbing across cases,
        // which is why 999 stays unused.
        List().DeleteAllRows();
        for (int i = 0; i < c.rows; ++i) {
            window->AddAudioRow(MakeFile("row" + std::to_string(i) + ".mp3"));
        }
        // With no number given, the last row's number is read before that row goes, so the lookup
        // is for a number that was handed out but is no longer in the list.
        const int number = c.number ? *c.number : std::stoi(List().Cell(Last(), column::kNumber));
        if (c.then == Then::RemoveLast) {
            List().RemoveRow(Last());
        } else if (c.then == Then::RemoveAll) {
            List().DeleteAllRows();
        }
        // These values are planted first, so a lookup that finds no row must leave the index,
        // number, duration and status text all as they were.
        window->cAudioIndex = 7;
        window->cAudioNo = 3;
        window->Duration = 42;
        window->StatusBar().SetText("untouched");
        window->RefreshCellIndex(number);
        EXPECT_EQ(window->cAudioIndex, 7);
        EXPECT_EQ(window->cAudioNo, 3);
        EXPECT_EQ(window->Duration, 42);
        EXPECT_EQ(Status(), "untouched");
    }
}

}  // namespace
