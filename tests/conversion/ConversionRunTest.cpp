#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/ConversionFixture.h"
#include "support/ListTestUtil.h"

namespace {

using ConversionRun = ConversionFixture;

std::vector<std::string> Statuses(CustomCellListbox& list) {
    std::vector<std::string> out;
    for (int r = 0; r < list.ListCount(); ++r) {
        out.push_back(list.Cell(r, column::kStatus));
    }
    return out;
}

void WriteBytes(const std::string& path, const QByteArray& bytes) {
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path;
    f.write(bytes);
}
QByteArray ReadBytes(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// How many pixels of a row's progress bar the screen shows: the window as the platform last
// received it, not a fresh rendering, so a cell that was never repainted shows its old bar.
int BarPixelsOnScreen(CustomCellListbox& list, fw::Int32 row) {
    QWidget* viewport = listtest::View(list)->viewport();
    QWidget* top = viewport->window();
    const QRect cell = listtest::View(list)->CellRect(row, 4);
    const QPoint origin = viewport->mapTo(top, cell.topLeft());
    const QImage shot = top->windowHandle()
                            ->screen()
                            ->grabWindow(top->windowHandle()->winId(), origin.x(), origin.y(),
                                         cell.width(), cell.height())
                            .toImage();
    int pixels = 0;
    for (int x = 0; x < shot.width(); ++x) {
        pixels += (shot.pixel(x, shot.height() / 2) & 0xFFFFFF) == 0x99CCFF ? 1 : 0;
    }
    return pixels;
}

TEST_F(ConversionRun, AnEmptyListStartsNothing) {
    PressConvert();
    EXPECT_TRUE(window->TBConvert().Enabled());
    Settle();
    EXPECT_TRUE(Calls().empty());
}

TEST_F(ConversionRun, RowsThatAreNotReadyArePassedOverAndStateIsKept) {
    AddRows({"a.wav", "b.wav"});
    List().SetCell(0, column::kStatus, "Complete");
    List().SetCell(1, column::kStatus, "Failed");
    window->Duration = 42;
    window->cAudioIndex = 9;
    window->cAudioNo = 8;
    PressConvert();
    EXPECT_TRUE(window->TBConvert().Enabled());
    Settle();
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(window->Duration, 42);
    EXPECT_EQ(window->cAudioIndex, 9);
    EXPECT_EQ(window->cAudioNo, 8);
}

TEST_F(ConversionRun, StartsTheFirstReadyRowAndRecordsItBeforeAnyEvent) {
    SetPlan("gate 1\nmp3");
    AddRows({"a.wav", "b.wav"});
    window->audioIndex = 6;
    AddRows({"c.wav"});
    List().SetCell(0, column::kStatus, "Complete");
    List().SetCell(1, column::kStatus, "Complete");
    PressConvert();
    EXPECT_FALSE(window->TBConvert().Enabled());
    EXPECT_EQ(window->cAudioIndex, 2);
    EXPECT_EQ(window->cAudioNo, 7);
    EXPECT_EQ(window->Duration, 0);
    EXPECT_EQ(StatusOf(2), "Converting...");
    ASSERT_TRUE(WaitAt(1));
    ASSERT_EQ(Inputs(), std::vector<std::string>{PathOf("c.wav")});
    Go(1);
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(Statuses(List()), (std::vector<std::string>{"Complete", "Complete", "Complete"}));
}

TEST_F(ConversionRun, EachRatingGivesItsBitRateAndName) {
    AddRows({"one.wav", "two.ogg", "three.mp3"});
    List().Event_CellClick(0, 3, 3, 5);   // one star
    List().Event_CellClick(2, 3, 42, 5);  // three stars
    PressConvert();
    ASSERT_TRUE(WaitForRunEnd());
    const auto calls = Calls();
    ASSERT_EQ(calls.size(), 3u);
    const std::vector<std::vector<std::string>> expected = {
        {"-i", PathOf("one.wav"), "-y", "-ab", "96k", "-f", "mp3", PathOf("one-96k.mp3")},
        {"-i", PathOf("two.ogg"), "-y", "-ab", "128k", "-f", "mp3", PathOf("two-128k.mp3")},
        {"-i", PathOf("three.mp3"), "-y", "-ab", "192k", "-f", "mp3", PathOf("three-192k.mp3")},
    };
    EXPECT_EQ(calls, expected);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(StatusOf(r), "Complete");
        EXPECT_EQ(Progress(r), 100);
    }
    EXPECT_EQ(window->Duration, -1);
    EXPECT_TRUE(window->TBConvert().Enabled());
}

TEST_F(ConversionRun, ProgressFollowsTheFirstTimeValueOfEachOutput) {
    SetPlan(R"(echo 'Duration: 00:03:20.00, start: 0' >&2
gate 1
printf 'size= 1kB time=50.12 bitrate\rsize= 2kB time=60.00 bitrate\r' >&2
gate 2
echo 'Duration: 00:00:10.00' >&2
printf 'time=150.00\r' >&2
gate 3
mp3)");
    AddRows({"a.wav"});
    PressConvert();
    ASSERT_TRUE(WaitAt(1));
    EXPECT_EQ(window->Duration, 200);
    EXPECT_EQ(Progress(0), 0);
    Go(1);
    ASSERT_TRUE(WaitAt(2));
    EXPECT_EQ(Progress(0), 25);
    Go(2);
    ASSERT_TRUE(WaitAt(3));
    // A later duration line does not change a known length.
    EXPECT_EQ(window->Duration, 200);
    EXPECT_EQ(Progress(0), 75);
    Go(3);
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(Progress(0), 100);
}

// What a single output of the process, read in one piece (one printf is one write to the pipe),
// leaves in the window.
TEST_F(ConversionRun, OneOutputGivesItsLengthAndProgress) {
    struct Case {
        const char* name;
        const char* output;
        fw::Int32 duration;
        fw::Int32 progress;
    };
    const std::vector<Case> cases = {
        // Regression: a time value before the length is known divided by zero.
        {"a time before the length", "time=7.00\\r", 0, 0},
        // The time is measured against the length found in that same output.
        {"the length and a time together",
         "Duration: 00:03:20.00, start: 0\\nsize= 1kB time=50.12 bitrate\\r", 200, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        List().DeleteAllRows();
        QFile::remove(resources + "/at1");
        QFile::remove(resources + "/go1");
        SetPlan(std::string("printf '") + c.output + "' >&2\ngate 1\nmp3");
        AddRows({"a.wav"});
        PressConvert();
        ASSERT_TRUE(WaitAt(1));
        EXPECT_EQ(window->Duration, c.duration);
        EXPECT_EQ(Progress(0), c.progress);
        Go(1);
        ASSERT_TRUE(WaitForRunEnd());
    }
}

TEST_F(ConversionRun, TheBarOnScreenFollowsEachTimeValueAndTheEnd) {
    SetPlan(R"(echo 'Duration: 00:01:40.00' >&2
gate 1
printf 'time=40.0\r' >&2
gate 2
mp3)");
    AddRows({"a.wav", "b.wav"});
    List().SetCell(1, column::kStatus, "Complete");
    ASSERT_TRUE(listtest::View(List())->viewport()->isVisible());
    PressConvert();
    ASSERT_TRUE(WaitAt(1));
    const int frame = listtest::View(List())->CellRect(0, 4).width() - 9;
    EXPECT_EQ(BarPixelsOnScreen(List(), 0), 0);
    Go(1);
    ASSERT_TRUE(WaitAt(2));
    // Waits, since the repaint comes from the event loop; a cell never repainted times out.
    EXPECT_TRUE(WaitFor(
        [&] { return std::abs(BarPixelsOnScreen(List(), 0) - frame * 40 / 100) <= 2; }, 3000))
        << BarPixelsOnScreen(List(), 0) << " pixels of " << frame;
    Go(2);
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_TRUE(WaitFor([&] { return std::abs(BarPixelsOnScreen(List(), 0) - frame) <= 2; }, 3000))
        << BarPixelsOnScreen(List(), 0) << " pixels of " << frame;
    // The row below, not converted, still shows no bar.
    EXPECT_EQ(BarPixelsOnScreen(List(), 1), 0);
}

TEST_F(ConversionRun, RowsAddedDuringARunAreReached) {
    SetPlan("case \"$in\" in *a.wav) gate 1;; esac\nmp3");
    AddRows({"a.wav"});
    PressConvert();
    ASSERT_TRUE(WaitAt(1));
    AddRows({"b.wav", "c.wav"});
    Go(1);
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(Inputs(),
              (std::vector<std::string>{PathOf("a.wav"), PathOf("b.wav"), PathOf("c.wav")}));
    EXPECT_EQ(Statuses(List()), (std::vector<std::string>{"Complete", "Complete", "Complete"}));
}

// Which row the step starts: the first "Ready" one from its start index down, then from the top.
TEST_F(ConversionRun, TheStepStartsTheFirstReadyRowBelowThenAbove) {
    struct Case {
        const char* name;
        std::vector<const char*> statuses;
        fw::Int32 from;
        fw::Int32 started;  // -1: none, and Convert is enabled again
    };
    const std::vector<Case> cases = {
        {"the start row itself", {"Ready", "Ready", "Ready"}, 1, 1},
        {"past rows that are not Ready", {"Ready", "Complete", "Failed", "Ready"}, 1, 3},
        // Regression: rows sorted or dragged above the row that ended were left for the next
        // press of Convert, which nothing told the user to make.
        {"nothing Ready below, one above", {"Ready", "Complete", "Complete"}, 2, 0},
        {"past the last row", {"Complete", "Ready"}, 2, 1},
        {"below goes before above", {"Ready", "Complete", "Ready"}, 2, 2},
        {"the first from the top", {"Complete", "Ready", "Ready", "Complete"}, 3, 1},
        {"none at all", {"Complete", "Failed", "Complete"}, 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        List().DeleteAllRows();
        QFile::remove(resources + "/calls");
        for (std::size_t r = 0; r < c.statuses.size(); ++r) {
            // Named first: GCC 12 at -O3 warns falsely on "literal" + a temporary.
            const std::string number = std::to_string(r);
            AddRows({("r" + number + ".wav").c_str()});
            List().SetCell(List().LastIndex(), column::kStatus, c.statuses[r]);
        }
        window->TBConvert().SetEnabled(false);
        window->TransCoding(c.from);
        const auto statuses = Statuses(List());
        const auto converting = std::find(statuses.begin(), statuses.end(), "Converting...");
        if (c.started < 0) {
            EXPECT_EQ(converting, statuses.end());
            EXPECT_TRUE(window->TBConvert().Enabled());
        } else {
            EXPECT_EQ(converting - statuses.begin(), c.started);
            EXPECT_EQ(window->cAudioIndex, c.started);
            EXPECT_FALSE(window->TBConvert().Enabled());
        }
        ASSERT_TRUE(WaitForRunEnd());
    }
}

// Regression: rows sorted or dragged above the converting row stayed "Ready" when the run ended.
TEST_F(ConversionRun, OnePressConvertsEveryReadyRowWhateverIsSortedOrDraggedMeanwhile) {
    SetPlan("case \"$in\" in *a.wav) gate 1;; *d.wav) gate 2;; esac\nmp3");
    AddRows({"a.wav", "b.wav", "c.wav", "d.wav"});
    ClickToolbar(window->TBConvert());
    ASSERT_TRUE(WaitAt(1));
    // Twice on the name's heading, as the user does: down to d, c, b, a, the converting row last.
    listtest::ClickHeading(List(), column::kName);
    listtest::ClickHeading(List(), column::kName);
    ASSERT_EQ(listtest::ColumnTexts(List(), column::kName),
              (std::vector<std::string>{"d.wav", "c.wav", "b.wav", "a.wav"}));
    Go(1);
    ASSERT_TRUE(WaitAt(2));
    // While d converts at the top, b is dragged above it: b, d, c, a.
    listtest::DragRow(List(), 2, QPoint(10, 1));
    ASSERT_EQ(listtest::ColumnTexts(List(), column::kName),
              (std::vector<std::string>{"b.wav", "d.wav", "c.wav", "a.wav"}));
    Go(2);
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(Inputs(), (std::vector<std::string>{PathOf("a.wav"), PathOf("d.wav"), PathOf("c.wav"),
                                                  PathOf("b.wav")}));
    EXPECT_EQ(Statuses(List()),
              (std::vector<std::string>{"Complete", "Complete", "Complete", "Complete"}));
    for (const char* mp3 : {"a-128k.mp3", "b-128k.mp3", "c-128k.mp3", "d-128k.mp3"}) {
        EXPECT_TRUE(QFile::exists(QString::fromStdString(PathOf(mp3)))) << mp3;
    }
}

TEST_F(ConversionRun, RowsRemovedAboveTheConvertingRowBetweenOutputEvents) {
    SetPlan(R"(case "$in" in *c.wav)
echo 'Duration: 00:01:40.00' >&2
gate 1
printf 'time=40.0\r' >&2
gate 2
printf 'time=60.0\r' >&2
gate 3
;; esac
mp3)");
    AddRows({"a.wav", "b.wav", "c.wav", "d.wav"});
    List().SetCell(0, column::kStatus, "Complete");
    List().SetCell(1, column::kStatus, "Complete");
    PressConvert();
    ASSERT_TRUE(WaitAt(1));
    ASSERT_EQ(window->cAudioIndex, 2);
    List().SetSelected(0, true);
    window->Remove();
    Go(1);
    ASSERT_TRUE(WaitAt(2));
    EXPECT_EQ(window->cAudioIndex, 1);
    EXPECT_EQ(Progress(RowOf("c.wav")), 40);
    EXPECT_EQ(Progress(RowOf("d.wav")), 0);
    // Now the remembered index lies past the last row.
    List().SetSelected(0, true);
    List().SetSelected(2, true);
    window->Remove();
    ASSERT_EQ(List().ListCount(), 1);
    Go(2);
    ASSERT_TRUE(WaitAt(3));
    EXPECT_EQ(window->cAudioIndex, 0);
    EXPECT_EQ(Progress(0), 60);
    Go(3);
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(StatusOf(0), "Complete");
}

// Regression: the end event read a row past the last one and the run stopped with Convert
// disabled for good.
TEST_F(ConversionRun, RowsRemovedAboveTheConvertingRowBeforeItsEnd) {
    SetPlan("case \"$in\" in *c.wav) gate 1;; esac\nmp3");
    AddRows({"a.wav", "b.wav", "c.wav"});
    List().SetCell(0, column::kStatus, "Complete");
    List().SetCell(1, column::kStatus, "Complete");
    PressConvert();
    ASSERT_TRUE(WaitAt(1));
    List().SetSelected(0, true);
    List().SetSelected(1, true);
    window->Remove();
    ASSERT_EQ(List().ListCount(), 1);
    Go(1);
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(StatusOf(0), "Complete");
    EXPECT_EQ(Progress(0), 100);
}

TEST_F(ConversionRun, TheConvertingRowSortedAwayEndsWhereItIsNow) {
    SetPlan("case \"$in\" in *b.wav) gate 1;; esac\nmp3");
    AddRows({"d.wav", "b.wav", "a.wav", "c.wav"});
    List().SetCell(0, column::kStatus, "Complete");
    PressConvert();
    ASSERT_TRUE(WaitAt(1));
    ASSERT_EQ(window->cAudioNo, 2);
    List().SortByColumn(0, true);  // a, b, c, d
    Go(1);
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(StatusOf(RowOf("b.wav")), "Complete");
    EXPECT_EQ(Progress(RowOf("b.wav")), 100);
    // c follows b's new place, then a, which now stands above it.
    EXPECT_EQ(Inputs(),
              (std::vector<std::string>{PathOf("b.wav"), PathOf("c.wav"), PathOf("a.wav")}));
    EXPECT_EQ(Statuses(List()),
              (std::vector<std::string>{"Complete", "Complete", "Complete", "Complete"}));
}

TEST_F(ConversionRun, TheRatingIsReadWhenARowStarts) {
    SetPlan("case \"$in\" in *a.wav) gate 1;; esac\nmp3");
    AddRows({"a.wav", "b.wav"});
    PressConvert();
    ASSERT_TRUE(WaitAt(1));
    List().Event_CellClick(0, 3, 42, 5);  // the running row: no effect on its process
    List().Event_CellClick(1, 3, 3, 5);   // the waiting row: takes effect
    Go(1);
    ASSERT_TRUE(WaitForRunEnd());
    const auto calls = Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0][4], "128k");
    EXPECT_EQ(calls[1][4], "96k");
    EXPECT_EQ(calls[1][7], PathOf("b-96k.mp3"));
}

// Regression: every ended process was "Complete" at 100 %, whether it wrote an MP3 or not.
TEST_F(ConversionRun, AProcessThatFailsIsFailedAndTheRunGoesOn) {
    SetPlan(R"(echo 'Duration: 00:01:40.00' >&2
printf 'time=30.0\r' >&2
case "$in" in
*exit.wav) exit 1 ;;
*signal.wav) mp3; kill -KILL $$ ;;
*nothing.wav) exit 0 ;;
*empty.wav) : > "$out"; exit 0 ;;
esac
mp3)");
    AddRows({"exit.wav", "signal.wav", "nothing.wav", "empty.wav", "good.wav"});
    PressConvert();
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(Calls().size(), 5u);
    EXPECT_EQ(Statuses(List()),
              (std::vector<std::string>{"Failed", "Failed", "Failed", "Failed", "Complete"}));
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(Progress(r), 30) << "a failed row keeps the progress it reached";
    }
    EXPECT_EQ(Progress(4), 100);
    EXPECT_EQ(window->Duration, -1);
    // A failed row is not tried again by the next run.
    PressConvert();
    EXPECT_TRUE(window->TBConvert().Enabled());
    Settle();
    EXPECT_EQ(Calls().size(), 5u);
}

TEST_F(ConversionRun, AMissingFfmpegFailsEveryRowAndEndsTheRun) {
    QFile::remove(resources + "/ffmpeg");
    AddRows({"a.wav", "b.wav"});
    PressConvert();
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(Statuses(List()), (std::vector<std::string>{"Failed", "Failed"}));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(PathOf("a-128k.mp3"))));
}

// Regression: a name without any of the six extensions gave the source's own path as the
// output, which ffmpeg -y overwrote.
TEST_F(ConversionRun, ASourceIsNeverTheOutput) {
    AddRows({"noextension"});
    {
        QFile source(QString::fromStdString(PathOf("noextension")));
        ASSERT_TRUE(source.open(QIODevice::WriteOnly));
        source.write("original");
    }
    PressConvert();
    ASSERT_TRUE(WaitForRunEnd());
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0][7], PathOf("noextension-128k.mp3"));
    QFile source(QString::fromStdString(PathOf("noextension")));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    EXPECT_EQ(source.readAll(), "original");
    EXPECT_EQ(StatusOf(0), "Complete");
}

// Regression: the conversion of c.wav wrote c-128k.mp3 over a listed file, before or after
// that file's own row was converted.
TEST_F(ConversionRun, AListedFileKeepsItsBytesWhateverTheOrderOrItsStatus) {
    struct Case {
        const char* name;
        std::vector<const char*> rows;
        const char* listedStatus;  // of each row named c-128k.mp3
        const char* outputOfC;     // where c.wav's MP3 goes
    };
    const std::vector<Case> cases = {
        {"source first", {"c.wav", "c-128k.mp3"}, "Ready", "c.wav-128k.mp3"},
        {"listed file first", {"c-128k.mp3", "c.wav"}, "Ready", "c.wav-128k.mp3"},
        {"listed file already converted", {"c.wav", "c-128k.mp3"}, "Complete", "c.wav-128k.mp3"},
        {"same name in another folder", {"c.wav", "sub/c-128k.mp3"}, "Ready", "c-128k.mp3"},
        // The look must not step past the listed file when a namesake stands above it.
        {"a namesake above the listed file",
         {"sub/c-128k.mp3", "c-128k.mp3", "c.wav"},
         "Ready",
         "c.wav-128k.mp3"},
    };
    ASSERT_TRUE(QDir(dir.path()).mkpath("sub"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        List().DeleteAllRows();
        QFile::remove(resources + "/calls");
        for (const char* name : {"c-128k.mp3", "c.wav-128k.mp3", "sub/c-128k.mp3"}) {
            QFile::remove(QString::fromStdString(PathOf(name)));
        }
        for (const char* row : c.rows) {
            AddRows({row});
            WriteBytes(PathOf(row), QByteArray("bytes of ") + row);
            if (List().Cell(List().LastIndex(), column::kName) == "c-128k.mp3") {
                List().SetCell(List().LastIndex(), column::kStatus, c.listedStatus);
            }
        }
        // Not listed: an earlier output, overwritten as before.
        AddRows({"b.wav"});
        WriteBytes(PathOf("b-128k.mp3"), "an earlier output");
        std::size_t ready = 0;
        for (int r = 0; r < List().ListCount(); ++r) {
            ready += StatusOf(r) == "Ready" ? 1 : 0;
        }
        PressConvert();
        ASSERT_TRUE(WaitForRunEnd());

        for (const char* row : c.rows) {
            EXPECT_EQ(ReadBytes(PathOf(row)), QByteArray("bytes of ") + row) << row;
        }
        EXPECT_EQ(ReadBytes(PathOf(c.outputOfC)), "ID3 mp3 data");
        EXPECT_EQ(ReadBytes(PathOf("b-128k.mp3")), "ID3 mp3 data");
        EXPECT_EQ(StatusOf(RowOf("c.wav")), "Complete");
        const auto calls = Calls();
        EXPECT_EQ(calls.size(), ready);
        for (const auto& call : calls) {
            if (call[1] == PathOf("c.wav")) {
                EXPECT_EQ(call.back(), PathOf(c.outputOfC));
            }
        }
    }
}

// Regression: the folder's ".wav" was the one replaced, so the MP3 went over a WAV in another
// folder and the row said "Complete".
TEST_F(ConversionRun, TheOutputLandsBesideItsSourceWhateverTheFolderIsCalled) {
    ASSERT_TRUE(QDir(dir.path()).mkpath("old.wav files"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("old-128k.mp3 files"));
    WriteBytes(PathOf("old-128k.mp3 files/song.wav"), "unrelated");
    AddRows({"old.wav files/song.wav"});
    PressConvert();
    ASSERT_TRUE(WaitForRunEnd());
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].back(), PathOf("old.wav files/song-128k.mp3"));
    EXPECT_EQ(ReadBytes(PathOf("old.wav files/song-128k.mp3")), "ID3 mp3 data");
    EXPECT_EQ(ReadBytes(PathOf("old-128k.mp3 files/song.wav")), "unrelated");
    EXPECT_EQ(StatusOf(0), "Complete");
}

// With both names an output may take listed, the row writes nothing, and the run goes on
// whether the row comes first or last.
TEST_F(ConversionRun, ARowWhoseOutputNamesAreBothListedFailsAndTheRunGoesOn) {
    const std::vector<std::vector<const char*>> orders = {
        {"c.wav", "c-128k.mp3", "c.wav-128k.mp3", "d.wav"},
        {"d.wav", "c-128k.mp3", "c.wav-128k.mp3", "c.wav"},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(order.front());
        List().DeleteAllRows();
        QFile::remove(resources + "/calls");
        for (const char* row : order) {
            AddRows({row});
        }
        WriteBytes(PathOf("c-128k.mp3"), "one");
        WriteBytes(PathOf("c.wav-128k.mp3"), "two");
        PressConvert();
        ASSERT_TRUE(WaitForRunEnd());
        EXPECT_EQ(ReadBytes(PathOf("c-128k.mp3")), "one");
        EXPECT_EQ(ReadBytes(PathOf("c.wav-128k.mp3")), "two");
        EXPECT_EQ(StatusOf(RowOf("c.wav")), "Failed");
        EXPECT_EQ(Progress(RowOf("c.wav")), 0);
        EXPECT_EQ(StatusOf(RowOf("d.wav")), "Complete");
        EXPECT_EQ(StatusOf(RowOf("c-128k.mp3")), "Complete");
        EXPECT_EQ(StatusOf(RowOf("c.wav-128k.mp3")), "Complete");
        EXPECT_EQ(Calls().size(), 3u);
        for (const auto& input : Inputs()) {
            EXPECT_NE(input, PathOf("c.wav"));
        }
    }
}

// Regression: song.wav and song.ogg both wrote song-128k.mp3, so the later conversion took
// the MP3 of the earlier one while both rows read "Complete".
TEST_F(ConversionRun, SourcesThatShareAnOutputNameEachKeepAnMp3OfTheirOwn) {
    // Each MP3 says which source it was made from.
    SetPlan("printf 'mp3 of %s' \"${in##*/}\" > \"$out\"");
    using Files = std::vector<std::pair<const char*, const char*>>;  // output, its source
    struct Case {
        const char* name;
        std::vector<std::vector<const char*>> runs;  // rows added before each press of Convert
        Files outputs;
        std::vector<const char*> statuses;  // of the rows, in the order they were added
    };
    const std::vector<Case> cases = {
        {"two extensions",
         {{"song.wav", "song.ogg", "song.m4a"}},
         {{"song-128k.mp3", "song.wav"},
          {"song.ogg-128k.mp3", "song.ogg"},
          {"song.m4a-128k.mp3", "song.m4a"}},
         {"Complete", "Complete", "Complete"}},
        {"letter case",
         {{"Track.wav", "Track.WAV"}},
         {{"Track-128k.mp3", "Track.wav"}, {"Track.WAV-128k.mp3", "Track.WAV"}},
         {"Complete", "Complete"}},
        // The same source replaces its own MP3, whether it is listed twice or added again.
        {"listed twice",
         {{"twice.wav", "twice.wav"}},
         {{"twice-128k.mp3", "twice.wav"}},
         {"Complete", "Complete"}},
        {"added again after a run",
         {{"again.wav", "again.ogg"}, {"again.ogg", "again.wav"}},
         {{"again-128k.mp3", "again.wav"}, {"again.ogg-128k.mp3", "again.ogg"}},
         {"Complete", "Complete", "Complete", "Complete"}},
        // a.flac has no MP3's name of its own, and its other name is what a.flac.wav made.
        {"the other name made from another source",
         {{"a.flac.wav", "a.flac"}},
         {{"a.flac-128k.mp3", "a.flac.wav"}},
         {"Complete", "Failed"}},
        {"the same pair the other way round",
         {{"b.flac", "b.flac.wav"}},
         {{"b.flac-128k.mp3", "b.flac"}, {"b.flac.wav-128k.mp3", "b.flac.wav"}},
         {"Complete", "Complete"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        List().DeleteAllRows();
        std::vector<std::string> added;
        for (const auto& run : c.runs) {
            for (const char* row : run) {
                AddRows({row});
                added.push_back(row);
            }
            PressConvert();
            ASSERT_TRUE(WaitForRunEnd());
        }
        for (const auto& [output, source] : c.outputs) {
            EXPECT_EQ(ReadBytes(PathOf(output)).toStdString(), std::string("mp3 of ") + source)
                << output;
        }
        std::vector<std::string> statuses;
        for (int r = 0; r < List().ListCount(); ++r) {
            statuses.push_back(StatusOf(r));
        }
        EXPECT_EQ(statuses, std::vector<std::string>(c.statuses.begin(), c.statuses.end()));
    }
    // Only the MP3s above, besides the sources: no conversion wrote anywhere else.
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        for (const auto& run : c.runs) {
            expected.insert(expected.end(), run.begin(), run.end());
        }
        for (const auto& [output, source] : c.outputs) {
            expected.emplace_back(output);
        }
    }
    std::sort(expected.begin(), expected.end());
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    std::vector<std::string> present;
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) {
        present.push_back(name.toStdString());
    }
    std::sort(present.begin(), present.end());
    EXPECT_EQ(present, expected);
}

// Regression: the clash checks compared path texts, so a folder reached through a link let
// one source write over another's MP3 or over a listed file. What is taken is a file.
TEST_F(ConversionRun, ANameIsTakenByTheFileItReachesWhateverThePathsText) {
    // Each MP3 says which source it was made from; a source with a ".fail" file beside it fails.
    SetPlan("[ -e \"$in.fail\" ] && exit 1\nprintf 'mp3 of %s' \"${in##*/}\" > \"$out\"");
    ASSERT_TRUE(QDir(dir.path()).mkpath("real"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("other"));
    ASSERT_TRUE(QFile::link(dir.filePath("real"), dir.filePath("link")));
    const auto list = [&](const std::string& name, const char* status = "Ready") {
        window->AddAudioRow(std::make_shared<fw::FolderItem>(PathOf(name)));
        List().SetCell(List().LastIndex(), column::kStatus, status);
    };
    const auto statusOf = [&](const std::string& name) {
        for (int r = 0; r < List().ListCount(); ++r) {
            if (List().Cell(r, column::kFolder) + "/" + List().Cell(r, column::kName) ==
                PathOf(name)) {
                return StatusOf(r);
            }
        }
        return std::string("(not listed)");
    };
    for (const char* source :
         {"real/a.wav", "real/a.ogg", "real/c.wav", "real/d.wav", "real/f.wav", "real/g.wav",
          "real/k.wav", "real/m.wav", "real/n.wav", "real/o.wav", "real/h.wav", "other/h.wav",
          "real/i.wav", "real/i.ogg", "real/b.wav"}) {
        WriteBytes(PathOf(source), QByteArray("source ") + source);
    }
    for (const char* earlier :
         {"real/m-128k.mp3", "real/k-128k.mp3", "real/b-128k.mp3", "real/f-128k.mp3",
          "other/h-128k.mp3", "real/i-128k.mp3", "real/g old.mp3"}) {
        WriteBytes(PathOf(earlier), "earlier");
    }

    // One source by each path of its folder: two MP3s.
    list("real/a.wav");
    list("link/a.ogg");
    // A listed MP3, named by the other path.
    list("link/b-128k.mp3", "Complete");
    list("real/b.wav");
    // One source listed by both paths replaces its own MP3.
    list("real/c.wav");
    list("link/c.wav");
    // A link at the output's name that reaches the listed source.
    ASSERT_TRUE(QFile::link("d.wav", dir.filePath("real/d-128k.mp3")));
    list("real/d.wav");
    // A link at the output's name that will reach another source's MP3 once that is made.
    list("real/o.wav");
    ASSERT_TRUE(QFile::link("o-128k.mp3", dir.filePath("real/n-128k.mp3")));
    list("real/n.wav");
    // A row that is gone no longer holds its file, by whatever path it was listed.
    list("link/f-128k.mp3");
    List().RemoveRow(List().LastIndex());
    list("real/f.wav");
    // A row holds the file its path reaches now: its first file, moved on to the output's
    // name since, is free.
    list("real/g old.mp3", "Complete");
    ASSERT_TRUE(QDir().rename(QString::fromStdString(PathOf("real/g old.mp3")),
                              QString::fromStdString(PathOf("real/g-128k.mp3"))));
    WriteBytes(PathOf("real/g old.mp3"), "new g old");
    list("real/g.wav");
    // A listed file replaced by another since is still the file its row names.
    list("real/k-128k.mp3", "Complete");
    WriteBytes(PathOf("real/k new"), "replaced k");
    ASSERT_TRUE(::rename(PathOf("real/k new").c_str(), PathOf("real/k-128k.mp3").c_str()) == 0);
    list("real/k.wav");
    // A listed file deleted since leaves its name free: there is nothing left to harm.
    list("real/m-128k.mp3", "Complete");
    ASSERT_TRUE(QFile::remove(QString::fromStdString(PathOf("real/m-128k.mp3"))));
    list("real/m.wav");
    // One name in two folders: each source replaces the earlier MP3 in its own.
    list("real/h.wav");
    list("other/h.wav");
    // A run that failed made nothing, so the earlier MP3 is not another source's.
    WriteBytes(PathOf("real/i.wav.fail"), "");
    list("real/i.wav");
    list("real/i.ogg");

    PressConvert();
    ASSERT_TRUE(WaitForRunEnd());

    const std::vector<std::pair<const char*, const char*>> files = {
        {"real/a-128k.mp3", "mp3 of a.wav"},     {"real/a.ogg-128k.mp3", "mp3 of a.ogg"},
        {"real/b-128k.mp3", "earlier"},          {"real/b.wav-128k.mp3", "mp3 of b.wav"},
        {"real/c-128k.mp3", "mp3 of c.wav"},     {"real/d.wav", "source real/d.wav"},
        {"real/d.wav-128k.mp3", "mp3 of d.wav"}, {"real/f-128k.mp3", "mp3 of f.wav"},
        {"real/o-128k.mp3", "mp3 of o.wav"},     {"real/n.wav-128k.mp3", "mp3 of n.wav"},
        {"real/g-128k.mp3", "mp3 of g.wav"},     {"real/g old.mp3", "new g old"},
        {"real/k-128k.mp3", "replaced k"},       {"real/k.wav-128k.mp3", "mp3 of k.wav"},
        {"real/m-128k.mp3", "mp3 of m.wav"},     {"real/h-128k.mp3", "mp3 of h.wav"},
        {"other/h-128k.mp3", "mp3 of h.wav"},    {"real/i.wav", "source real/i.wav"},
        {"real/i.ogg", "source real/i.ogg"},     {"real/i-128k.mp3", "mp3 of i.ogg"},
    };
    for (const auto& [name, bytes] : files) {
        EXPECT_EQ(ReadBytes(PathOf(name)), bytes) << name;
    }
    for (const char* name : {"real/c.wav-128k.mp3", "real/f.wav-128k.mp3", "real/g.wav-128k.mp3",
                             "real/m.wav-128k.mp3", "real/h.wav-128k.mp3", "other/h.wav-128k.mp3",
                             "real/i.ogg-128k.mp3"}) {
        EXPECT_FALSE(QFile::exists(QString::fromStdString(PathOf(name)))) << name;
    }
    EXPECT_EQ(QFile::symLinkTarget(QString::fromStdString(PathOf("real/d-128k.mp3"))),
              dir.filePath("real/d.wav"));
    for (const char* name :
         {"real/a.wav", "link/a.ogg", "real/b.wav", "real/c.wav", "link/c.wav", "real/d.wav",
          "real/f.wav", "real/g.wav", "real/k.wav", "real/m.wav", "real/n.wav", "real/o.wav",
          "real/h.wav", "other/h.wav", "real/i.ogg"}) {
        EXPECT_EQ(statusOf(name), "Complete") << name;
    }
    EXPECT_EQ(statusOf("real/i.wav"), "Failed");
}

TEST_F(ConversionRun, ResourcesInAFolderWithSpacesAndQuotes) {
    // The application folder moves to a name the shell would split or end a quote at.
    const QString moved = dir.filePath("It's my app");
    ASSERT_TRUE(QDir().rename(appDir, moved));
    appDir = moved;
    resources = moved + "/Resources";
    fw::Runtime::SetExecutablePath((moved + "/bin/tunemill").toStdString());
    AddRows({"a b.wav"});
    PressConvert();
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(StatusOf(0), "Complete");
    EXPECT_EQ(Inputs(), std::vector<std::string>{PathOf("a b.wav")});
}

TEST_F(ConversionRun, TheConvertingRowCannotBeRemoved) {
    SetPlan("gate 1\nmp3");
    AddRows({"a.wav", "b.wav"});
    PressConvert();
    ASSERT_TRUE(WaitAt(1));
    List().SetSelected(0, true);
    List().SetSelected(1, true);
    window->Remove();
    ASSERT_EQ(List().ListCount(), 1);
    EXPECT_EQ(StatusOf(0), "Converting...");
    EXPECT_EQ(ui->Messages(), std::vector<std::string>{"변환중인 파일은 삭제할 수 없습니다."});
    Go(1);
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(StatusOf(0), "Complete");
}

}  // namespace
