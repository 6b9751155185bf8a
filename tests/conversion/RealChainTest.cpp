#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/ConversionFixture.h"
#include "support/ExfatMount.h"
#include "support/Processes.h"
#include "support/RawNames.h"
#include "support/SoundFiles.h"

// The real chain: the window, the shell, the ffmpeg front of the built Resources folder and
// the system's ffmpeg, on WAV files that ffmpeg generates.
namespace {

using testproc::RunProgram;

// The audio stream's bit rate as ffprobe reads it, or "" when the file is no audio.
std::string BitRate(const QString& path) {
    std::string out;
    if (!RunProgram({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                     "stream=bit_rate,codec_name", "-of", "default=nw=1", path.toStdString()},
                    &out)) {
        return "";
    }
    return out;
}

QByteArray Checksum(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The running processes (zombies aside) whose command line mentions the text.
std::vector<int> ProcessesMentioning(const QString& text) {
    std::vector<int> pids;
    const QByteArray needle = text.toUtf8();
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const int pid = entry.toInt(&number);
        if (!number || pid == QCoreApplication::applicationPid()) {
            continue;
        }
        QFile cmdline("/proc/" + entry + "/cmdline");
        if (!testproc::Running(pid) || !cmdline.open(QIODevice::ReadOnly)) {
            continue;
        }
        if (cmdline.readAll().contains(needle)) {
            pids.push_back(pid);
        }
    }
    return pids;
}

std::set<std::string> FilesIn(const QString& folder) {
    std::set<std::string> names;
    for (const QString& n : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System |
                                                   QDir::Dirs | QDir::NoDotAndDotDot)) {
        names.insert(n.toStdString());
    }
    return names;
}

// Starts the application as main does, converting `source`.
void StartConverting(QProcess& app, const QString& source,
                     const std::map<QString, QString>& settings = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : settings) {
        env.insert(name, value);
    }
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(TUNEMILL_CONVERTING_APP, {source});
}

// The length in seconds that ffprobe reads from the file's header, or -1.
double Seconds(const QString& path) {
    std::string out;
    if (!RunProgram({"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of",
                     "default=nw=1:nk=1", path.toStdString()},
                    &out)) {
        return -1;
    }
    bool ok = false;
    const double seconds = QString::fromStdString(out).toDouble(&ok);
    return ok ? seconds : -1;
}

class RealChain : public MainFixture {
protected:
    void SetUp() override {
        MainFixture::SetUp();
        reportsBefore = fw::UnhandledExceptionCount();
    }
    void TearDown() override {
        EXPECT_EQ(fw::UnhandledExceptionCount(), reportsBefore);
        MainFixture::TearDown();
    }
    QString Path(const std::string& name) { return dir.filePath(QString::fromStdString(name)); }
    bool WaitForRunEnd(const std::function<void()>& each = {}, int ms = 120000) {
        QElapsedTimer timer;
        timer.start();
        while (!window->TBConvert().Enabled()) {
            if (timer.elapsed() > ms) {
                return false;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (each) {
                each();
            }
        }
        return true;
    }
    fw::Int32 Progress(int row) {
        return fw::VariantCast<CustomListboxCell>(List().CellTag(row, column::kProgress))
            ->getValue();
    }
    int reportsBefore = 0;
};

TEST_F(RealChain, ThreeFilesAtThreeRatingsBecomeMp3sAtThoseBitRates) {
    const std::vector<std::string> names = {"plain.wav", "it's a tone.wav", "노래 두 곡.wav"};
    std::map<std::string, QByteArray> sums;
    for (const auto& n : names) {
        ASSERT_TRUE(testutil::MakeTone(Path(n), 200)) << n;
        sums[n] = Checksum(Path(n));
        window->AddAudioRow(std::make_shared<fw::FolderItem>(Path(n).toStdString()));
    }
    List().Event_CellClick(0, 3, 3, 5);   // one star
    List().Event_CellClick(2, 3, 42, 5);  // three stars

    window->TBConvert_Action(window->TBConvert());
    EXPECT_FALSE(window->TBConvert().Enabled());
    std::set<fw::Int32> between;
    ASSERT_TRUE(WaitForRunEnd([&] {
        for (int r = 0; r < List().ListCount(); ++r) {
            const fw::Int32 p = Progress(r);
            if (p > 0 && p < 100) {
                between.insert(p);
            }
        }
    }));
    EXPECT_FALSE(between.empty()) << "no progress was seen between 0 and 100";

    const std::vector<std::pair<std::string, std::string>> outputs = {
        {"plain-96k.mp3", "codec_name=mp3\nbit_rate=96000"},
        {"it's a tone-128k.mp3", "codec_name=mp3\nbit_rate=128000"},
        {"노래 두 곡-192k.mp3", "codec_name=mp3\nbit_rate=192000"},
    };
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(List().Cell(r, column::kStatus), "Complete") << r;
        EXPECT_EQ(Progress(r), 100) << r;
        EXPECT_EQ(BitRate(Path(outputs[r].first)), outputs[r].second) << outputs[r].first;
    }
    for (const auto& n : names) {
        EXPECT_EQ(Checksum(Path(n)), sums[n]) << "the source changed: " << n;
    }
    EXPECT_TRUE(window->TBConvert().Enabled());
    EXPECT_EQ(window->Duration, -1);
    // Nothing but the sources and their MP3s: no temporary file is left behind.
    EXPECT_EQ(FilesIn(dir.path()).size(), 6u);
}

// Old archives hold names in Latin-1 and other encodings, which ffmpeg converts as it does any:
// through Add Folder, the rows keep the names' bytes, and each MP3 is named with its source's.
TEST_F(RealChain, NamesThatAreNotUtf8AreAddedConvertedAndTheirMp3sNamedWithTheirBytes) {
    const QString folder = Path("old archive");
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::string root = folder.toStdString();
    testutil::RawNamedFiles raw;
    const std::vector<std::string> names = {"caf\xe9 \xe0 la cr\xe8me.wav", "\xff'\xfe.wav"};
    for (const auto& name : names) {
        ASSERT_TRUE(testutil::MakeTone(folder + "/made.wav", 2));
        ASSERT_TRUE(raw.MoveTo(root + "/made.wav", root + "/" + name));
    }
    const std::vector<std::string> mp3s = {"caf\xe9 \xe0 la cr\xe8me-128k.mp3",
                                           "\xff'\xfe-128k.mp3"};
    for (const auto& mp3 : mp3s) {
        raw.Remember(root + "/" + mp3);
    }
    ui->folderAnswers.push_back(root);
    window->OpenFolder();
    ASSERT_EQ(List().ListCount(), 2);
    window->TBConvert_Action(window->TBConvert());
    ASSERT_TRUE(WaitForRunEnd());
    std::set<std::string> listed;
    for (int r = 0; r < 2; ++r) {
        listed.insert(List().Cell(r, column::kName));
        EXPECT_EQ(List().Cell(r, column::kStatus), "Complete");
        EXPECT_EQ(Progress(r), 100);
    }
    EXPECT_EQ(listed, std::set<std::string>(names.begin(), names.end()));
    for (const auto& mp3 : mp3s) {
        // Read through a descriptor: ffprobe is given a path of plain text.
        const int fd = ::open((root + "/" + mp3).c_str(), O_RDONLY);
        ASSERT_GE(fd, 0) << testing::PrintToString(mp3);
        EXPECT_EQ(
            BitRate(QString("/proc/%1/fd/%2").arg(QCoreApplication::applicationPid()).arg(fd)),
            "codec_name=mp3\nbit_rate=128000");
        ::close(fd);
    }
    EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(RealChain, HostileNamesAreConvertedAndNeverExecuted) {
    const std::vector<std::string> stems = {
        "single ' quote",     "double \" quote",
        "$(touch marker)",    "back`touch marker`tick",
        "semi; touch marker", "-leading dash",
        "back\\slash",        "tab\there",
        "two  spaces",        "한국어 이름",
        "emoji 🎵🎶",           std::string(236, 'n'),  // 240 bytes with ".wav"; its output has 245
    };
    for (const auto& s : stems) {
        ASSERT_TRUE(testutil::MakeTone(Path(s + ".wav"), 1)) << s;
        window->AddAudioRow(std::make_shared<fw::FolderItem>(Path(s + ".wav").toStdString()));
    }
    window->TBConvert_Action(window->TBConvert());
    ASSERT_TRUE(WaitForRunEnd());
    for (int r = 0; r < List().ListCount(); ++r) {
        EXPECT_EQ(List().Cell(r, column::kStatus), "Complete") << stems[r];
        EXPECT_EQ(BitRate(Path(stems[r] + "-128k.mp3")), "codec_name=mp3\nbit_rate=128000")
            << stems[r];
    }
    EXPECT_FALSE(QFile::exists(Path("marker")));
    EXPECT_FALSE(QFile::exists("marker"));
    EXPECT_FALSE(QFile::exists(QDir::home().filePath("marker")));
}

TEST_F(RealChain, BadInputFailsItsRowAndTheRunGoesOn) {
    ASSERT_TRUE(testutil::MakeTone(Path("deleted.wav"), 1));
    ASSERT_TRUE(testutil::MakeTone(Path("blocked.wav"), 1));
    ASSERT_TRUE(testutil::MakeTone(Path("good.wav"), 1));
    {
        QFile corrupt(Path("corrupt.wav"));
        ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
        corrupt.write(QByteArray(4096, '\x5a'));
    }
    // A folder where the output should go: it cannot be written as a file.
    ASSERT_TRUE(QDir().mkdir(Path("blocked-128k.mp3")));
    for (const char* n : {"deleted.wav", "corrupt.wav", "blocked.wav", "good.wav"}) {
        window->AddAudioRow(std::make_shared<fw::FolderItem>(Path(n).toStdString()));
    }
    ASSERT_TRUE(QFile::remove(Path("deleted.wav")));

    window->TBConvert_Action(window->TBConvert());
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(List().Cell(0, column::kStatus), "Failed");
    EXPECT_EQ(List().Cell(1, column::kStatus), "Failed");
    EXPECT_EQ(List().Cell(2, column::kStatus), "Failed");
    EXPECT_EQ(List().Cell(3, column::kStatus), "Complete");
    EXPECT_FALSE(QFile::exists(Path("deleted-128k.mp3")));
    EXPECT_FALSE(QFile::exists(Path("corrupt-128k.mp3")));
    EXPECT_TRUE(QFileInfo(Path("blocked-128k.mp3")).isDir());
    EXPECT_EQ(BitRate(Path("good-128k.mp3")), "codec_name=mp3\nbit_rate=128000");
    EXPECT_EQ(FilesIn(dir.path()),
              (std::set<std::string>{"blocked-128k.mp3", "blocked.wav", "corrupt.wav", "good.wav",
                                     "good-128k.mp3"}));
}

// The application ended mid-conversion, three ways: no ffmpeg may go on running, and no
// partial MP3 or temporary file may stay.
TEST_F(RealChain, EndingTheApplicationMidRunLeavesNothingRunning) {
    struct Case {
        const char* name;
        int signal;           // 0: the window is closed as the user closes it
        bool dialog = false;  // the open-file dialog is open when the signal comes
    };
    const std::vector<Case> cases = {{"window closed", 0},
                                     {"SIGTERM", SIGTERM},
                                     {"SIGINT", SIGINT},
                                     {"SIGHUP", SIGHUP},
                                     {"SIGKILL", SIGKILL},
                                     // Regression: the windows were destroyed under the dialog.
                                     {"SIGTERM with a dialog open", SIGTERM, true}};
    for (const auto& c : cases) {
        QTemporaryDir work;
        const QString source = work.filePath("long tone.wav");
        ASSERT_TRUE(testutil::MakeTone(source, 900));
        QProcess app;
        std::map<QString, QString> settings;
        if (c.signal == 0) {
            settings["CLOSE_AFTER_MS"] = "1200";
        }
        if (c.dialog) {
            settings["DIALOG_AFTER_MS"] = "100";
        }
        StartConverting(app, source, settings);
        ASSERT_TRUE(app.waitForStarted()) << c.name;

        // Until the real ffmpeg works on the file.
        QElapsedTimer timer;
        timer.start();
        bool running = false;
        while (!running && timer.elapsed() < 20000) {
            for (int pid : ProcessesMentioning(source)) {
                QFile exe(QString("/proc/%1/exe").arg(pid));
                running = running || exe.symLinkTarget().endsWith("/ffmpeg");
            }
            QThread::msleep(20);
        }
        ASSERT_TRUE(running) << c.name << ": ffmpeg never started";
        if (c.dialog) {
            while (!app.readAllStandardOutput().contains("dialog") && timer.elapsed() < 20000) {
                app.waitForReadyRead(100);
            }
        }
        if (c.signal != 0) {
            QThread::msleep(500);
            ASSERT_TRUE(testproc::Signal(static_cast<pid_t>(app.processId()), c.signal))
                << c.name << ": ended before the signal";
        }
        ASSERT_TRUE(app.waitForFinished(20000)) << c.name;
        if (c.signal != SIGKILL) {
            EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << c.name << " crashed";
            EXPECT_EQ(app.exitCode(), 0) << c.name;
        }

        timer.restart();
        while (!ProcessesMentioning(source).empty() && timer.elapsed() < 10000) {
            QThread::msleep(20);
        }
        EXPECT_TRUE(ProcessesMentioning(source).empty()) << c.name << ": ffmpeg left running";
        EXPECT_EQ(FilesIn(work.path()), std::set<std::string>{"long tone.wav"}) << c.name;
    }
}

// An input that never opens, as a FIFO without a writer or a hung network mount: ffmpeg waits
// in open(), where no stop signal that it handles reaches it. However the application ends,
// the whole chain must be gone soon after, leaving the earlier output as it was.
TEST_F(RealChain, EndedWhileFfmpegWaitsForItsInputLeavesNothingWithinFiveSeconds) {
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGKILL");
        QTemporaryDir work;
        const QString source = work.filePath("a fifo.wav");
        ASSERT_EQ(::mkfifo(source.toUtf8().constData(), 0600), 0);
        const QString earlier = work.filePath("a fifo-128k.mp3");
        ASSERT_TRUE(testutil::MakeTone(earlier, 1));
        const QByteArray earlierSum = Checksum(earlier);
        QProcess app;
        StartConverting(app, source);
        ASSERT_TRUE(app.waitForStarted());

        QElapsedTimer timer;
        timer.start();
        bool waiting = false;
        while (!waiting && timer.elapsed() < 20000) {
            for (int pid : ProcessesMentioning(source)) {
                waiting = waiting || testproc::BlockedOpeningAFifo(pid);
            }
            QThread::msleep(20);
        }
        ASSERT_TRUE(waiting) << "ffmpeg never waited for its input";

        ASSERT_TRUE(testproc::Signal(static_cast<pid_t>(app.processId()), signal))
            << "ended before the signal";
        timer.restart();
        EXPECT_TRUE(app.waitForFinished(5000));
        if (signal == SIGTERM) {
            EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(app.exitCode(), 0);
        }
        while (!ProcessesMentioning(source).empty() && timer.elapsed() < 5000) {
            QThread::msleep(20);
        }
        EXPECT_TRUE(ProcessesMentioning(source).empty()) << "left running after 5 s";
        EXPECT_EQ(FilesIn(work.path()), (std::set<std::string>{"a fifo-128k.mp3", "a fifo.wav"}));
        EXPECT_EQ(Checksum(earlier), earlierSum);
        // Whatever failed above, the next case and the suite must not wait on what was left.
        for (int pid : ProcessesMentioning(source)) {
            testproc::Signal(pid, SIGKILL);
        }
    }
}

// Regression: the clash checks compared texts, so through a folder's link one source wrote over
// another's MP3 and over a listed one while every row read "Complete".
TEST_F(RealChain, OneFolderByTwoPathsKeepsAnMp3ForEachSourceAndEveryListedFile) {
    ASSERT_TRUE(QDir().mkpath(Path("real")));
    ASSERT_TRUE(QFile::link(Path("real"), Path("link")));
    ASSERT_TRUE(testutil::MakeTone(Path("real/song.wav"), 1));
    ASSERT_TRUE(testutil::MakeTone(Path("real/song.ogg"), 2));
    ASSERT_TRUE(testutil::MakeTone(Path("real/old.wav"), 1));
    ASSERT_TRUE(testutil::MakeTone(Path("real/old-128k.mp3"), 3));
    // A listed link to a song converts the song it reaches.
    ASSERT_TRUE(QFile::link("song.wav", Path("real/linked.wav")));
    std::map<std::string, QByteArray> sums;
    for (const char* n : {"real/song.wav", "real/song.ogg", "real/old.wav", "real/old-128k.mp3"}) {
        sums[n] = Checksum(Path(n));
    }
    for (const char* n : {"real/song.wav", "link/song.ogg", "link/old-128k.mp3", "real/old.wav",
                          "link/linked.wav"}) {
        window->AddAudioRow(std::make_shared<fw::FolderItem>(Path(n).toStdString()));
    }
    List().SetCell(2, column::kStatus, "Complete");  // the listed MP3 is not converted itself

    window->TBConvert_Action(window->TBConvert());
    ASSERT_TRUE(WaitForRunEnd());
    for (int r : {0, 1, 3, 4}) {
        EXPECT_EQ(List().Cell(r, column::kStatus), "Complete") << r;
    }
    // Each MP3 has its own source's length.
    const std::vector<std::pair<const char*, double>> mp3s = {{"real/song-128k.mp3", 1},
                                                              {"real/song.ogg-128k.mp3", 2},
                                                              {"real/old.wav-128k.mp3", 1},
                                                              {"real/linked-128k.mp3", 1}};
    for (const auto& [name, seconds] : mp3s) {
        EXPECT_EQ(BitRate(Path(name)), "codec_name=mp3\nbit_rate=128000") << name;
        EXPECT_NEAR(Seconds(Path(name)), seconds, 0.3) << name;
    }
    for (const auto& [name, sum] : sums) {
        EXPECT_EQ(Checksum(Path(name)), sum) << "changed: " << name;
    }
    EXPECT_EQ(FilesIn(Path("real")),
              (std::set<std::string>{"song.wav", "song.ogg", "old.wav", "old-128k.mp3",
                                     "linked.wav", "song-128k.mp3", "song.ogg-128k.mp3",
                                     "old.wav-128k.mp3", "linked-128k.mp3"}));
    EXPECT_EQ(QFile::symLinkTarget(Path("real/linked.wav")), Path("real/song.wav"));
}

// Regression: on an exFAT stick Summer.wav and SUMMER.ogg both wrote one MP3 (the system finds
// Summer-128k.mp3 by the name SUMMER-128k.mp3), and both rows read "Complete"; a listed
// autumn-128k.mp3 was written over by the MP3 of Autumn.wav.
TEST_F(RealChain, SourcesOnAFileSystemThatIgnoresLetterCaseKeepTheirMp3sAndListedFiles) {
    testutil::ExfatMount stick(dir.path().toStdString());
    if (!stick.Mounted()) {
        GTEST_SKIP() << "no exFAT mount: " << stick.Reason();
    }
    const QString root = QString::fromStdString(stick.Path());
    ASSERT_TRUE(testutil::MakeTone(root + "/Summer.wav", 1));
    ASSERT_TRUE(testutil::MakeTone(root + "/SUMMER.ogg", 2));
    ASSERT_TRUE(testutil::MakeTone(root + "/Autumn.wav", 1));
    ASSERT_TRUE(testutil::MakeTone(root + "/autumn-128k.mp3", 3));
    ASSERT_TRUE(QFile::exists(root + "/summer.WAV")) << "the file system does not ignore case";
    std::map<QString, QByteArray> sums;
    for (const char* n : {"/Summer.wav", "/SUMMER.ogg", "/Autumn.wav", "/autumn-128k.mp3"}) {
        sums[n] = Checksum(root + n);
        window->AddAudioRow(std::make_shared<fw::FolderItem>((root + n).toStdString()));
    }
    List().SetCell(3, column::kStatus, "Complete");  // the listed MP3 is not converted itself
    window->TBConvert_Action(window->TBConvert());
    ASSERT_TRUE(WaitForRunEnd());
    const std::vector<std::pair<const char*, double>> mp3s = {
        {"/Summer-128k.mp3", 1}, {"/SUMMER.ogg-128k.mp3", 2}, {"/Autumn.wav-128k.mp3", 1}};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(List().Cell(r, column::kStatus), "Complete") << r;
        EXPECT_EQ(BitRate(root + mp3s[r].first), "codec_name=mp3\nbit_rate=128000") << r;
        EXPECT_NEAR(Seconds(root + mp3s[r].first), mp3s[r].second, 0.3) << r;
    }
    for (const auto& [name, sum] : sums) {
        EXPECT_EQ(Checksum(root + name), sum) << "changed: " << name.toStdString();
    }
    EXPECT_EQ(FilesIn(root), (std::set<std::string>{"Summer.wav", "SUMMER.ogg", "Autumn.wav",
                                                    "autumn-128k.mp3", "Summer-128k.mp3",
                                                    "SUMMER.ogg-128k.mp3", "Autumn.wav-128k.mp3"}));
}

}  // namespace
