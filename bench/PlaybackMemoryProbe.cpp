// Prints what playing keeps: the resident memory of the process after a first round of plays and
// after each further round, where every play is a file played to its end through the
// framework's player, on ALSA's null device (one-second tones in m4a, ogg and wma in turn,
// unless told otherwise). Beside it the threads and descriptors the process holds, which must
// stay where they were, and what the C library's allocator holds in use and free.
//
// tunemill_PlaybackMemoryProbe [FIRST [MORE [STEP [SECONDS [FORMATS]]]]]

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/FolderItem.h"
#include "framework/Movie.h"
#include "framework/MoviePlayer.h"

namespace {

long StatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    const std::string key = std::string(field) + ":";
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(key, 0) == 0) {
            return std::atol(line.c_str() + key.size());
        }
    }
    return -1;
}

int Descriptors() {
    return static_cast<int>(QDir("/proc/self/fd")
                                .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                                .size());
}

void Print(const char* what, int plays) {
    const struct mallinfo2 heap = mallinfo2();
    std::printf(
        "%-8s plays=%5d  VmRSS %7.1f MB  threads %3ld  fds %3d  heap in use %7.1f MB"
        "  heap free %7.1f MB\n",
        what, plays, StatusKb("VmRSS") / 1024.0, StatusKb("Threads"), Descriptors(),
        static_cast<double>(heap.uordblks + heap.hblkhd) / (1 << 20),
        static_cast<double>(heap.fordblks) / (1 << 20));
    std::fflush(stdout);
}

bool MakeTone(const QString& path, const char* codec, const char* seconds) {
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg",
                 {"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                  QString("sine=frequency=440:duration=") + seconds, "-c:a", codec, path});
    return ffmpeg.waitForFinished(30000) && ffmpeg.exitCode() == 0;
}

// Plays `path` to its end; whether it stopped in time.
bool PlayToEnd(fw::MoviePlayer& player, QEventLoop& loop, const std::string& path) {
    player.SetMovie(fw::FolderItem(path).OpenAsMovie());
    player.Play();
    QTimer late;
    late.setSingleShot(true);
    QObject::connect(&late, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
    late.start(15000);
    return loop.exec() == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int first = argc > 1 ? std::atoi(argv[1]) : 100;
    const int more = argc > 2 ? std::atoi(argv[2]) : 1000;
    const int step = argc > 3 ? std::atoi(argv[3]) : 250;
    const char* seconds = argc > 4 ? argv[4] : "1";

    // Sound goes to ALSA's null device, as in the tests: in real time and silently.
    QTemporaryDir config;
    QDir().mkpath(config.filePath("alsa"));
    {
        std::ofstream(config.filePath("alsa/asoundrc").toStdString())
            << "pcm.!default { type null }\n";
    }
    setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
    setenv("PULSE_SERVER", "unix:/nonexistent/pulse", 1);
    setenv("GST_PLUGIN_FEATURE_RANK", "alsasink:MAX", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    fw::Runtime runtime(argc, argv);

    QTemporaryDir dir;
    std::vector<std::string> files;
    // The formats of the files played in turn, by their extensions.
    const QStringList formats =
        QString(argc > 5 ? argv[5] : "m4a,ogg,wma").split(',', Qt::SkipEmptyParts);
    const std::map<QString, const char*> codecs = {{"m4a", "aac"},   {"ogg", "libvorbis"},
                                                   {"wma", "wmav2"}, {"wav", "pcm_s16le"},
                                                   {"aac", "aac"},   {"mp3", "libmp3lame"}};
    for (const QString& format : formats) {
        const QString name = "tone." + format;
        const auto codec = codecs.find(format);
        if (codec == codecs.end()) {
            std::fprintf(stderr, "no format %s\n", qPrintable(format));
            return 1;
        }
        const QString path = dir.filePath(name);
        if (!MakeTone(path, codec->second, seconds)) {
            std::fprintf(stderr, "ffmpeg could not make %s\n", qPrintable(name));
            return 1;
        }
        files.push_back(path.toStdString());
    }

    int failures = 0;
    {
        auto player = std::make_shared<fw::MoviePlayer>();
        QEventLoop loop;
        player->Connect<void(fw::MoviePlayer&)>("Stop", "(  )",
                                                [&loop](fw::MoviePlayer&) { loop.exit(0); });
        Print("start", 0);
        int plays = 0;
        const auto round = [&](int count) {
            for (int i = 0; i < count; ++i, ++plays) {
                failures += PlayToEnd(*player, loop, files[plays % files.size()]) ? 0 : 1;
            }
        };
        round(first);
        Print("first", plays);
        const long base = StatusKb("VmRSS");
        for (int done = 0; done < more; done += step) {
            round(std::min(step, more - done));
            Print("more", plays);
        }
        std::printf("another %d plays after the first %d: %+.1f MB resident, %d did not play\n",
                    more, first, (StatusKb("VmRSS") - base) / 1024.0, failures);
    }
    return failures == 0 ? 0 : 2;
}
