/*
 * A randomized test builds, for each seed, a fresh window with a few WAV rows and converts them
 * through the fixture's scripted plan, while random edits run between short slices of the event
 * loop. RunSequence clears the per-sequence state, reopens the window and wraps both shell
 * handlers so that each output or end event is bracketed by a progress snapshot and a Check. Check
 * records each row's rating the first time it is seen converting, along with the order rows start
 * in. CheckEnd then matches the recorded calls against that order and those ratings. Seeds come
 * from `--seed=N`, or else 1 to kSequences.
 */
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "framework/Strings.h"
#include "support/ConversionFixture.h"

// Random editing of the list while a run converts it: sorting, dragging, removing, adding,
// star and disc clicks and Convert, between the shell's events, with the run's promises checked
// after every action and every event. A failure names its seed; `--seed=N` on the command line
// replays that one sequence (with the same actions; the events may fall between them a little
// differently).
namespace {

// The test stops at the first seed whose sequence fails, because RandomEditsKeepTheRunsPromises
// uses ASSERT_TRUE.
constexpr int kSequences = 1000;
constexpr int kActionsPerSequence = 24;

class EditingDuringRun : public ConversionFixture {
protected:
    void SetUp() override {
        ConversionFixture::SetUp();
        // The plan reports a 10 s duration and then two progress lines with a short sleep between
        // them, which leaves room for edits to land mid-conversion; an input whose name contains
        // "fail" makes it exit 1.
        SetPlan(R"(echo 'Duration: 00:00:10.00, start: 0' >&2
printf 'size= 1kB time=2.00 bitrate\r' >&2
sleep 0.002
printf 'size= 2kB time=7.00 bitrate\r' >&2
case "$in" in *fail*) exit 1 ;; esac
mp3)");
    }

    // One sequence on a fresh window; false with the log filled when a promise was broken.
    bool RunSequence(unsigned seed) {
        // Every map and set keyed by row number is cleared, because a fresh window can reuse the
        // numbers of the previous sequence.
        rng.seed(seed);
        log.str("");
        failure.clear();
        started.clear();
        everLeftReady.clear();
        numberOfName.clear();
        ClearCalls();
        // Each seed gets its own folder; nextFile is never reset, so file names also stay unique
        // across sequences.
        folder = dir.filePath(QString("seq%1").arg(seed));
        QDir().mkpath(folder);

        window->Close();
        // The window is replaced before WatchShellEvents, since the handlers are connected to the
        // new window's shell.
        window = Main::Instance();
        // Starting at true keeps the first Check from reading an enabled Convert as the end of a
        // run.
        convertWasEnabled = true;
        WatchShellEvents();

        const int rows = Pick(1, 6);
        for (int i = 0; i < rows; ++i) {
            Add();
        }
        for (int step = 0; step < kActionsPerSequence && failure.empty(); ++step) {
            RandomAction();
            Check("after the action");
            // Between 0 and 4 ms of event processing follow each action; this timing is not
            // seeded, which is why a replay can interleave events differently.
            const int ms = Pick(0, 4);
            QElapsedTimer t;
            t.start();
            do {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            } while (t.elapsed() < ms && failure.empty());
        }
        // Let the run finish: a run ends by itself once no Ready row follows.
        if (failure.empty() && !WaitForRunEnd(20000)) {
            failure = "the run never ended";
        }
        if (failure.empty()) {
            CheckEnd();
        }
        return failure.empty();
    }

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }

    void Add() {
        // About one name in eight carries "fail" (for example "t3fail.wav"), so some rows are made
        // to fail. The file is created empty.
        const std::string name =
            "t" + std::to_string(nextFile++) + (Pick(0, 7) == 0 ? "fail" : "") + ".wav";
        QFile f(folder + "/" + QString::fromStdString(name));
        (void)f.open(QIODevice::WriteOnly);
        window->AddAudioRow(std::make_shared<fw::FolderItem>(f.fileName().toStdString()));
        // Reading the last index assumes AddAudioRow appends the row; the number text is what
        // later maps a call's file name back to its row.
        numberOfName[name] = List().Cell(List().LastIndex(), column::kNumber);
        log << "add " << name << "; ";
    }

    void RandomAction() {
        auto& list = List();
        const int count = list.ListCount();
        // Pick(0, 7) makes values 6 and 7 both fall to default, so Convert/wait is chosen twice as
        // often as each other action.
        switch (Pick(0, 7)) {
            case 0: {
                const int column = Pick(0, 7);
                const bool ascending = Pick(0, 1) == 1;
                log << "sort " << column << (ascending ? " up; " : " down; ");
                list.SortByColumn(column, ascending);
                break;
            }
            case 1: {
                if (count == 0) {
                    break;
                }
                // Each row is picked with probability 1/3, so the drag may move no rows; before
                // ranges up to count, which is past the last row.
                std::vector<fw::Int32> rows;
                for (int r = 0; r < count; ++r) {
                    if (Pick(0, 2) == 0) {
                        rows.push_back(r);
                    }
                }
                const int before = Pick(0, count);
                log << "drag " << rows.size() << " rows before " << before << "; ";
                list.MoveRows(rows, before);
                break;
            }
            case 2: {
                // The index is reset before selecting, and with count 0 or no picks Remove is
                // called with nothing selected.
                list.SetListIndex(-1);
                for (int r = 0; r < count; ++r) {
                    if (Pick(0, 2) == 0) {
                        list.SetSelected(r, true);
                    }
                }
                log << "remove " << list.SelCount() << " selected; ";
                window->Remove();
                break;
            }
            case 3:
                Add();
                break;
            case 4: {
                if (count == 0) {
                    break;
                }
                const int row = Pick(0, count - 1);
                // An x from 0 to 45 spans the star positions that RealChain clicks at 3 and 42.
                const int x = Pick(0, 45);
                log << "stars row " << row << " x " << x << "; ";
                list.Event_CellClick(row, 3, x, 5);
                break;
            }
            case 5: {
                if (count == 0) {
                    break;
                }
                const int row = Pick(0, count - 1);
                const int x = Pick(0, 30);
                log << "disc row " << row << " x " << x << "; ";
                // Column 5 is clicked at an x from 0 to 30.
                list.Event_CellClick(row, 5, x, 8);
                break;
            }
            default:
                // Convert is pressed only when it can be: it is disabled during a run.
                if (window->TBConvert().Enabled()) {
                    log << "convert; ";
                    PressConvert();
                } else {
                    log << "wait; ";
                }
                break;
        }
    }

    // Each shell event runs the program's handler, with the promises checked around it.
    void WatchShellEvents() {
        auto& shell = window->WinShell();
        shell.Connect<void(fw::Shell&)>("DataAvailable", "(  )", [this](fw::Shell& s) {
            const auto before = ProgressByNumber();
            // The converting number is captured before the handler, because the handler may move
            // cAudioNo on to the next row.
            const std::string converting = fw::Str(window->cAudioNo);
            window->WinShell_DataAvailable(s);
            ExpectOnlyChanged(before, converting, "an output event");
            Check("after an output event");
        });
        shell.Connect<void(fw::Shell&)>("Completed", "(  )", [this](fw::Shell& s) {
            const auto before = ProgressByNumber();
            const std::string converting = fw::Str(window->cAudioNo);
            window->WinShell_Completed(s);
            ExpectOnlyChanged(before, converting, "an end event");
            Check("after an end event");
        });
    }

    // Keys are row numbers rather than indexes, so the comparison survives reordering; equal
    // numbers would overwrite each other.
    std::map<std::string, fw::Int32> ProgressByNumber() {
        std::map<std::string, fw::Int32> out;
        for (int r = 0; r < List().ListCount(); ++r) {
            out[List().Cell(r, column::kNumber)] = Progress(r);
        }
        return out;
    }
    void ExpectOnlyChanged(const std::map<std::string, fw::Int32>& before,
                           const std::string& converting, const char* what) {
        // Only numbers present in both snapshots are compared, so rows added or removed in between
        // are ignored.
        for (const auto& [number, progress] : ProgressByNumber()) {
            const auto old = before.find(number);
            if (old != before.end() && old->second != progress && number != converting) {
                Fail(std::string(what) + " wrote progress to row number " + number +
                     " while row number " + converting + " was converting");
            }
        }
    }

    // Only the first failure matters, so Check does nothing once one is recorded.
    void Check(const char* when) {
        if (!failure.empty()) {
            return;
        }
        int convertingRows = 0;
        int readyRows = 0;
        for (int r = 0; r < List().ListCount(); ++r) {
            const std::string number = List().Cell(r, column::kNumber);
            const std::string status = List().Cell(r, column::kStatus);
            readyRows += status == "Ready" ? 1 : 0;
            if (status == "Converting...") {
                ++convertingRows;
                // Any converting row must be the one whose number is cAudioNo; more than one
                // converting row fails separately below.
                if (number != fw::Str(window->cAudioNo)) {
                    Fail(std::string(when) + ": row number " + number +
                         " is converting, but cAudioNo is " + fw::Str(window->cAudioNo));
                }
                // started keeps the rating from first sight, so star clicks made later in the
                // conversion do not change the expected bit rate.
                if (!started.contains(number)) {
                    // Just started: its rating now is the one its process must have.
                    started[number] =
                        fw::VariantCast<CustomListboxCell>(List().CellTag(r, column::kRating))
                            ->getValue();
                    startOrder.push_back(number);
                }
            }
            // Once a number has shown any status other than Ready, seeing Ready on it again is a
            // failure.
            if (status != "Ready") {
                everLeftReady.insert(number);
            } else if (everLeftReady.contains(number)) {
                Fail(std::string(when) + ": row number " + number + " went back to Ready");
            }
        }
        if (convertingRows > 1) {
            Fail(std::string(when) + ": " + std::to_string(convertingRows) + " rows converting");
        }
        const bool convertEnabled = window->TBConvert().Enabled();
        if (convertingRows == 1 && convertEnabled) {
            Fail(std::string(when) + ": Convert enabled while a row converts");
        }
        // One press of Convert converts every row that is Ready, wherever it was moved.
        if (convertEnabled && !convertWasEnabled && readyRows > 0) {
            Fail(std::string(when) + ": the run ended with " + std::to_string(readyRows) +
                 " rows still Ready");
        }
        // The value is kept for the edge test on the next call.
        convertWasEnabled = convertEnabled;
        // reportsBefore comes from the fixture, so any growth in the unhandled exception count
        // during the sequence fails.
        if (fw::UnhandledExceptionCount() != reportsBefore) {
            Fail(std::string(when) + ": an exception reached the report");
        }
    }

    void CheckEnd() {
        for (int r = 0; r < List().ListCount(); ++r) {
            if (StatusOf(r) == "Converting...") {
                Fail("a row is still converting after the run");
            }
        }
        // The stand-in ran once for each row that started, in that order, with its rating then.
        std::vector<std::string> calledNumbers;
        std::set<std::string> seen;
        for (const auto& call : Calls()) {
            // Each recorded call must hold 8 arguments: call[1] is read as the input path and
            // call[4] as the bit rate.
            if (call.size() != 8) {
                Fail("a call with " + std::to_string(call.size()) + " arguments");
                return;
            }
            const std::string name =
                QFileInfo(QString::fromStdString(call[1])).fileName().toStdString();
            // operator[] yields an empty number for a file name that was never added; that empty
            // number then fails the started lookup.
            const std::string number = numberOfName[name];
            if (!seen.insert(number).second) {
                Fail("row number " + number + " was converted twice");
            }
            calledNumbers.push_back(number);
            const auto rating = started.find(number);
            if (rating == started.end()) {
                Fail("row number " + number + " was converted without being seen converting");
                // Continuing skips the rate check, which has no rating to use for this row.
                continue;
            }
            // Ratings index from 1, so a rating of 2 reads bitrate[1], and the "k" suffix is
            // appended to it.
            const std::string rate = fw::Str(window->bitrate[rating->second - 1]) + "k";
            if (call[4] != rate) {
                Fail("row number " + number + " was converted at " + call[4] + ", not " + rate);
            }
        }
        // Both count and order must match, so a started row with no call also fails here.
        if (calledNumbers != startOrder) {
            Fail("the calls do not match the rows that started");
        }
    }

    // The first failure is kept, because later ones are usually consequences of it.
    void Fail(const std::string& what) {
        if (failure.empty()) {
            failure = what;
        }
    }

    // startOrder is cleared here together with the calls file, so the two start each sequence
    // empty together.
    void ClearCalls() {
        QFile::remove(resources + "/calls");
        startOrder.clear();
    }

    std::mt19937 rng;
    std::ostringstream log;
    std::string failure;
    QString folder;
    int nextFile = 0;
    // Maps a row number to its rating at the moment it was first seen converting.
    std::map<std::string, fw::Int32> started;
    std::vector<std::string> startOrder;
    std::set<std::string> everLeftReady;
    bool convertWasEnabled = true;
    // Maps a created file name to the number text of its row.
    std::map<std::string, std::string> numberOfName;
};

// `--seed=N` yields just that seed; a value that is not a number parses as 0 through toUInt.
std::vector<unsigned> Seeds() {
    for (const QString& a : QCoreApplication::arguments()) {
        if (a.startsWith("--seed=")) {
            return {a.mid(7).toUInt()};
        }
    }
    std::vector<unsigned> seeds;
    for (unsigned s = 1; s <= kSequences; ++s) {
        seeds.push_back(s);
    }
    return seeds;
}

TEST_F(EditingDuringRun, RandomEditsKeepTheRunsPromises) {
    for (const unsigned seed : Seeds()) {
        ASSERT_TRUE(RunSequence(seed))
            << "seed " << seed << ": " << failure << "\nsequence: " << log.str()
            << "\nreplay with --seed=" << seed;
    }
}

}  // namespace
