// The front around the system's ffmpeg, as the application runs it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "support/ExfatMount.h"
#include "tools/FrontProcess.h"

namespace {

using namespace fronttest;
using namespace std::chrono_literals;

void MakeWav(const std::string& path, int seconds) {
    Process ffmpeg(TUNEMILL_SYSTEM_FFMPEG,
                   {"-v", "error", "-f", "lavfi", "-i",
                    "sine=frequency=440:duration=" + std::to_string(seconds), "-y", path},
                   {});
    ASSERT_EQ(ExitCode(ffmpeg.Wait()), 0) << ffmpeg.err;
}

std::string AudioBitRate(const std::string& path) {
    Process probe(TUNEMILL_FFPROBE,
                  {"-v", "error", "-select_streams", "a:0", "-show_entries", "stream=bit_rate",
                   "-of", "default=nw=1:nk=1", path},
                  {});
    probe.Wait();
    return probe.out;
}

// The front's messages, cut where ffmpeg ends its lines.
std::vector<std::string> MessageLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find_first_of("\r\n", start)) != std::string::npos;
         start = end + 1) {
        if (end > start) {
            lines.push_back(text.substr(start, end - start));
        }
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

std::vector<std::string> Command(const std::string& input, const std::string& output,
                                 const char* bitRate = "128k") {
    return {"-i", input, "-y", "-ab", bitRate, "-f", "mp3", output};
}

TEST(RealFront, ConvertsWithItsClockInSecondsWhateverTheNames) {
    const std::vector<std::string> names = {
        "plain",
        "two  spaces and more",
        "it's a 'quoted' song",
        "한국어 노래",
        "$(touch marker) `x` ; \\ \"q\"",
        std::string(245 - 9, 'n'),  // with "-128k.mp3", a 245-byte name
    };
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        TempFolder folder;
        const std::string input = folder / (name + ".wav");
        const std::string output = folder / (name + "-128k.mp3");
        MakeWav(input, 3);
        Process front(TUNEMILL_FRONT, Command(input, output), {});
        ASSERT_EQ(ExitCode(front.Wait()), 0) << front.err;
        EXPECT_EQ(AudioBitRate(output), "128000\n");
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{name + "-128k.mp3", name + ".wav"}));
        // The length stays a clock; every progress value is whole seconds and hundredths.
        EXPECT_NE(front.err.find("Duration: 00:00:03.00"), std::string::npos) << front.err;
        const std::regex progress("time=([^ ]*)");
        int values = 0;
        for (auto it = std::sregex_iterator(front.err.begin(), front.err.end(), progress);
             it != std::sregex_iterator(); ++it, ++values) {
            EXPECT_TRUE(std::regex_match((*it)[1].str(), std::regex("\\d+\\.\\d\\d"))) << (*it)[0];
        }
        EXPECT_GE(values, 1);
        EXPECT_NE(front.err.find("time=3.00"), std::string::npos) << front.err;
        // Only those: no line that names a file.
        for (const auto& line : MessageLines(front.err)) {
            EXPECT_TRUE(line.starts_with("  Duration: ") || line.starts_with("size=")) << line;
        }
    }
}

// The front where the file system has unnamed files, and as where it has none.
struct Front {
    const char* name;
    const char* program;
    std::size_t filesMeanwhile;  // beside the source and an earlier output, while ffmpeg works
};
const std::vector<Front> kFronts = {{"unnamed", TUNEMILL_FRONT, 0},
                                    {"named", TUNEMILL_NAMED_FRONT, 1}};

TEST(RealFront, WritesTheVeryMp3ThatFfmpegWritesToAFile) {
    TempFolder folder;
    const std::string input = folder / "song.wav";
    MakeWav(input, 5);
    // Its header is rewritten at the end, which an output that cannot seek would lack.
    const std::string direct = folder / "direct.mp3";
    Process ffmpeg(TUNEMILL_SYSTEM_FFMPEG, Command(input, direct), {});
    ASSERT_EQ(ExitCode(ffmpeg.Wait()), 0) << ffmpeg.err;
    for (const auto& front : kFronts) {
        SCOPED_TRACE(front.name);
        const std::string output = folder / "song-128k.mp3";
        WriteFile(output, "earlier");
        Process run(front.program, Command(input, output), {});
        ASSERT_EQ(ExitCode(run.Wait()), 0) << run.err;
        EXPECT_EQ(AudioBitRate(output), "128000\n");
        EXPECT_TRUE(Contents(output) == Contents(direct)) << "not the MP3 that ffmpeg writes";
        EXPECT_EQ(folder.Names(),
                  (std::vector<std::string>{"direct.mp3", "song-128k.mp3", "song.wav"}));
    }
}

TEST(RealFront, AFailedRunLeavesNothingAndKeepsAnEarlierOutput) {
    TempFolder folder;
    const std::string input = folder / "song.wav";
    const std::string output = folder / "song-128k.mp3";
    MakeWav(input, 3);
    Process first(TUNEMILL_FRONT, Command(input, output), {});
    ASSERT_EQ(ExitCode(first.Wait()), 0) << first.err;
    const std::string earlier = Contents(output);

    WriteFile(folder / "notes.wav", "not audio at all");
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    const std::vector<Case> cases = {
        {"an input that is no audio", Command(folder / "notes.wav", output)},
        {"an input that is not there", Command(folder / "gone.wav", output)},
        {"a bit rate the encoder refuses", Command(input, output, "-5k")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Process front(TUNEMILL_FRONT, c.args, {});
        EXPECT_NE(ExitCode(front.Wait()), 0) << front.err;
        EXPECT_EQ(folder.Names(),
                  (std::vector<std::string>{"notes.wav", "song-128k.mp3", "song.wav"}));
        EXPECT_EQ(Contents(output), earlier);
    }

    // Without an earlier output, a failure leaves none.
    const std::string fresh = folder / "fresh-128k.mp3";
    Process front(TUNEMILL_FRONT, Command(folder / "notes.wav", fresh), {});
    EXPECT_EQ(ExitCode(front.Wait()), 1);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"notes.wav", "song-128k.mp3", "song.wav"}));
}

TEST(RealFront, ANameTooLongForTheFolderFailsCleanly) {
    TempFolder folder;
    const std::string input = folder / "song.wav";
    MakeWav(input, 1);
    // Such a name is never reserved beside: ffmpeg fails on it at once.
    const std::string output = folder / (std::string(256 - 4, 'n') + ".mp3");
    Process front(TUNEMILL_FRONT, Command(input, output), {});
    EXPECT_EQ(ExitCode(front.Wait()), 1);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"song.wav"}));
}

// What a reader of the front's messages learns: each length it is told, and the latest
// progress.
struct Reported {
    std::vector<std::string> durations;  // their first 22 characters
    double latest = 0;
};

Reported ReadReport(const std::string& messages) {
    Reported reported;
    for (const auto& line : MessageLines(messages)) {
        if (line.find("Duration:") != std::string::npos) {
            reported.durations.push_back(line.substr(0, 22));
        }
        const std::size_t time = line.find("time=");
        if (time != std::string::npos) {
            reported.latest = std::max(reported.latest, std::stod(line.substr(time + 5)));
        }
    }
    return reported;
}

// Converts `input` of `seconds` and expects the reader to have been told that length and a
// progress up to it, and nothing else.
void ExpectOnlyTheRealLengthAndProgress(const std::string& input, const std::string& output,
                                        int seconds) {
    Process front(TUNEMILL_FRONT, Command(input, output), {});
    ASSERT_EQ(ExitCode(front.Wait()), 0) << front.err;
    const Reported reported = ReadReport(front.err);
    char duration[32];
    std::snprintf(duration, sizeof duration, "  Duration: 00:00:%02d.0", seconds);
    EXPECT_EQ(reported.durations, std::vector<std::string>{duration}) << front.err;
    EXPECT_GE(reported.latest, seconds - 1.0) << front.err;
    EXPECT_LE(reported.latest, seconds + 1.0) << front.err;
    EXPECT_EQ(AudioBitRate(output), "128000\n");
}

// Podcasts and rips carry tags like these, and ffmpeg prints tags and names among its own
// lines: a reader that took them for ffmpeg's would see a 5 s file, or 999 s done.
TEST(RealFront, TagsAndNamesThatReadLikeItsLinesNeverReachTheReader) {
    TempFolder folder;
    const std::string input = folder / "time=7 Duration: 00:00:09.mp3";
    Process tagger(
        TUNEMILL_SYSTEM_FFMPEG,
        {"-v", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=30", "-metadata",
         "comment=Duration: 00:00:05", "-metadata", "title=time=999", "-metadata",
         "artist=a\n  Duration: 00:00:07.00\nsize= time=00:10:00.00", "-y", input},
        {});
    ASSERT_EQ(ExitCode(tagger.Wait()), 0) << tagger.err;
    ExpectOnlyTheRealLengthAndProgress(input, folder / "time=7 Duration: 00:00:09-128k.mp3", 30);
}

// ffmpeg prints a name as it is, and whatever follows a line break in it begins a line: as a
// length of 1 s and ten minutes done, such a name filled the bar at once.
TEST(RealFront, ANameWithLineBreaksNeverPassesForItsLines) {
    const std::vector<std::string> names = {
        "x\n  Duration: 00:00:01.00, start: 0\nsize= time=00:09:59.00\n",
        // With the tag that ffmpeg puts before each of its own messages.
        "z\n[info]   Duration: 00:00:01.00, start: 0\n[info] size= time=00:09:59.00\r",
    };
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        TempFolder folder;
        const std::string input = folder / (name + ".wav");
        MakeWav(input, 20);
        ExpectOnlyTheRealLengthAndProgress(input, folder / (name + "-128k.mp3"), 20);
    }
}

// ffmpeg indents the further lines of a tag's value, but prints its key (an ID3 TXXX frame's
// description) as it is.
TEST(RealFront, ATagsKeyWithLineBreaksNeverPassesForItsLines) {
    TempFolder folder;
    const std::string input = folder / "mood.mp3";
    // No "=", which would end the key.
    const std::string key =
        "mood\n  Duration: 00:00:01.00, start: 0\n[info]   Duration: 00:00:02.00, start: 0";
    Process tagger(TUNEMILL_SYSTEM_FFMPEG,
                   {"-v", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=20",
                    "-metadata", key + "=calm", "-y", input},
                   {});
    ASSERT_EQ(ExitCode(tagger.Wait()), 0) << tagger.err;
    const std::string bytes = Contents(input);
    ASSERT_NE(bytes.find("TXXX"), std::string::npos);
    ASSERT_NE(bytes.find(key), std::string::npos);
    ExpectOnlyTheRealLengthAndProgress(input, folder / "mood-128k.mp3", 20);
}

// Regression: ffmpeg converted such a file whole, and the front took the name's second line
// for its failure to write and kept nothing.
TEST(RealFront, ANameThatReadsLikeAWriteFailureConverts) {
    const std::vector<std::string> names = {
        "y\nError writing trailer of me",
        // With the tag, and the paths that the front's own part may have: each "/" makes a
        // folder, and ffmpeg prints the whole path.
        "w\n[error] Error writing trailer of /proc/self/fd/3: x\n"
        "[error] Error writing trailer of /proc/self/fd/4: x\n"
        "[error] Error closing file /proc/self/fd/5: x\n",
    };
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        TempFolder folder;
        const std::string input = folder / (name + ".wav");
        fs::create_directories(fs::path(input).parent_path());
        MakeWav(input, 2);
        ExpectOnlyTheRealLengthAndProgress(input, input.substr(0, input.size() - 4) + "-128k.mp3",
                                           2);
        EXPECT_EQ(NamesIn(fs::path(input).parent_path()).size(), 2u);
    }
}

// ffmpeg reports the frames it cannot decode as errors and goes on; such a file converts, as it
// does with ffmpeg alone.
TEST(RealFront, ADamagedButPlayableFileStillConverts) {
    TempFolder folder;
    const std::string input = folder / "damaged.mp3";
    const std::string output = folder / "damaged-128k.mp3";
    Process maker(TUNEMILL_SYSTEM_FFMPEG,
                  {"-v", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=10", "-y",
                   "-ab", "128k", input},
                  {});
    ASSERT_EQ(ExitCode(maker.Wait()), 0) << maker.err;
    std::string bytes = Contents(input);
    bytes.replace(bytes.size() / 3, 4000, 4000, '\x55');
    WriteFile(input, bytes);
    Process front(TUNEMILL_FRONT, Command(input, output), {});
    EXPECT_EQ(ExitCode(front.Wait()), 0) << front.err;
    EXPECT_EQ(AudioBitRate(output), "128000\n");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"damaged-128k.mp3", "damaged.mp3"}));
}

// ffmpeg 5.1 exits with 0 when a full disk cut its output short. Converts a 30 s source into a
// folder where an earlier output lies, and where fewer bytes can be written than its MP3 needs.
void ExpectACutShortRunToFail(const std::string& outputFolder, Process::Options options) {
    TempFolder sources;
    const std::string input = sources / "song.wav";
    MakeWav(input, 30);
    const std::string output = outputFolder + "/song-128k.mp3";
    WriteFile(output, "earlier");
    Process front(TUNEMILL_FRONT, Command(input, output), std::move(options));
    EXPECT_EQ(ExitCode(front.Wait()), 1) << front.err;
    EXPECT_EQ(NamesIn(outputFolder), std::vector<std::string>{"song-128k.mp3"});
    EXPECT_EQ(Contents(output), "earlier");
}

TEST(RealFront, AFullDiskFailsTheRunAndKeepsTheEarlierOutput) {
    TempFolder folder;
    const std::string disk = folder / "disk";
    fs::create_directory(disk);
    // A file system of its own, 300 KiB, for an MP3 of about 470 KiB.
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=300k") != 0) {
        GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
    }
    const std::unique_ptr<const std::string, void (*)(const std::string*)> mounted(
        &disk, [](const std::string* path) { umount2(path->c_str(), MNT_DETACH); });
    ExpectACutShortRunToFail(disk, {});
}

// The same failure where the tests may not mount: writes past a size limit fail with EFBIG,
// and ffmpeg ends as on a full disk.
TEST(RealFront, AWriteLimitFailsTheRunAndKeepsTheEarlierOutput) {
    TempFolder folder;
    ExpectACutShortRunToFail(folder.Path().string(), {.fileSizeLimit = 300 * 1024});
}

// Regression: a rename replaced an output that the user may not write, and the file then
// belonged to the user.
TEST(RealFront, AnOutputTheUserMayNotWriteKeepsItsBytesAndOwner) {
    TempFolder folder;
    const std::string input = folder / "song.wav";
    const std::string output = folder / "song-128k.mp3";
    MakeWav(input, 1);
    WriteFile(output, "earlier");
    Process::Options options;
    if (geteuid() == 0) {
        // Root may write anything: the front runs as nobody, in a folder where nobody may make
        // and rename files, over root's file, which nobody may not write.
        ASSERT_EQ(chmod(folder.Path().c_str(), 0777), 0);
        ASSERT_EQ(chmod(output.c_str(), 0644), 0);
        options.identity = {65534, 65534};
    } else {
        ASSERT_EQ(chmod(output.c_str(), 0444), 0);
    }
    struct stat before {};
    ASSERT_EQ(stat(output.c_str(), &before), 0);
    Process front(TUNEMILL_FRONT, Command(input, output), std::move(options));
    EXPECT_EQ(ExitCode(front.Wait()), 1) << front.err;
    struct stat after {};
    ASSERT_EQ(stat(output.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(Contents(output), "earlier");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"song-128k.mp3", "song.wav"}));
}

// Regression: ffmpeg opened a link at the output's name and wrote its MP3 into the link's
// target, here the very source it was reading.
TEST(RealFront, ALinkToTheSourceAtTheOutputsNameIsReplacedAndTheSourceKept) {
    TempFolder folder;
    const std::string input = folder / "Dawn.wav";
    const std::string output = folder / "Dawn-128k.mp3";
    MakeWav(input, 8);
    const std::string source = Contents(input);
    for (const auto& front : kFronts) {
        SCOPED_TRACE(front.name);
        fs::remove(output);
        fs::create_symlink("Dawn.wav", output);
        Process run(front.program, Command(input, output), {});
        ASSERT_EQ(ExitCode(run.Wait()), 0) << run.err;
        EXPECT_TRUE(Contents(input) == source) << "the source was written";
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(output)));
        EXPECT_EQ(AudioBitRate(output), "128000\n");
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"Dawn-128k.mp3", "Dawn.wav"}));
    }
}

// A run cut short (here by a limit on the size of files, as a full disk would) keeps the link,
// and the MP3 it points to in another folder keeps its bytes.
TEST(RealFront, ALinkToAnMp3ElsewhereKeepsItsTargetWhenTheRunIsCutShort) {
    TempFolder folder;
    TempFolder elsewhere;
    const std::string input = folder / "song.wav";
    const std::string output = folder / "song-128k.mp3";
    const std::string target = elsewhere / "song-128k.mp3";
    MakeWav(input, 30);
    WriteFile(target, "earlier");
    fs::create_symlink(target, output);
    Process front(TUNEMILL_FRONT, Command(input, output), {.fileSizeLimit = 300 * 1024});
    EXPECT_EQ(ExitCode(front.Wait()), 1) << front.err;
    EXPECT_TRUE(fs::is_symlink(output));
    EXPECT_EQ(Contents(target), "earlier");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"song-128k.mp3", "song.wav"}));
    EXPECT_EQ(elsewhere.Names(), (std::vector<std::string>{"song-128k.mp3"}));
}

// A shared or read-only library folder that holds the user's own earlier output: ffmpeg once
// wrote that in place, and a run cut short left it half written.
TEST(RealFront, AFolderThatTakesNoNewFileFailsTheRunAndKeepsTheEarlierOutput) {
    TempFolder sources;
    TempFolder folder;
    const std::string input = sources / "song.wav";
    const std::string output = folder / "song-128k.mp3";
    MakeWav(input, 30);
    WriteFile(output, "earlier");
    Process::Options options{.fileSizeLimit = 300 * 1024};
    if (geteuid() == 0) {
        // Root makes files in any folder: the front runs as nobody, who owns the earlier output
        // and may read the source, but may not make files in the output's folder.
        ASSERT_EQ(chmod(sources.Path().c_str(), 0755), 0);
        ASSERT_EQ(chown(output.c_str(), 65534, 65534), 0);
        options.identity = {65534, 65534};
    }
    ASSERT_EQ(chmod(folder.Path().c_str(), 0555), 0);
    Process front(TUNEMILL_FRONT, Command(input, output), std::move(options));
    EXPECT_EQ(ExitCode(front.Wait()), 1) << front.err;
    EXPECT_EQ(front.err, "ffmpeg: cannot make a file beside '" + output + "': Permission denied\n");
    EXPECT_EQ(Contents(output), "earlier");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"song-128k.mp3"}));
    chmod(folder.Path().c_str(), 0700);
}

// ffmpeg would write its MP3 into a FIFO at the output's name for whoever reads it.
TEST(RealFront, AFifoAtTheOutputsNameFailsTheRunAndIsNotWritten) {
    TempFolder folder;
    const std::string input = folder / "song.wav";
    const std::string output = folder / "song-128k.mp3";
    MakeWav(input, 1);
    ASSERT_EQ(mkfifo(output.c_str(), 0600), 0);
    // A reader, so that an ffmpeg that opened it would write instead of waiting for one.
    const int reader = open(output.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    Process front(TUNEMILL_FRONT, Command(input, output), {});
    EXPECT_EQ(ExitCode(front.Wait()), 1) << front.err;
    char byte = 0;
    EXPECT_LE(read(reader, &byte, 1), 0) << "the FIFO was written";
    close(reader);
    EXPECT_TRUE(fs::is_fifo(output));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"song-128k.mp3", "song.wav"}));
}

TEST(RealFront, StoppedMidRunLeavesNoFfmpegNoPartAndTheEarlierOutput) {
    TempFolder folder;
    const std::string input = folder / "it's 노래.wav";
    const std::string output = folder / "it's 노래-128k.mp3";
    MakeWav(input, 20);
    WriteFile(output, "earlier");
    for (const auto& kind : kFronts) {
        for (bool wholeGroup : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) +
                         (wholeGroup ? ", the process group" : ", the front"));
            // -re reads the input at its own pace, so the run is surely still going.
            std::vector<std::string> args = Command(input, output);
            args.insert(args.begin(), "-re");
            Process front(kind.program, args, {.env = {}, .ownGroup = true});
            ASSERT_TRUE(front.ReadUntil("time=", 10s)) << front.err;
            const pid_t ffmpeg = FfmpegOf(front.Pid(), 1s);
            ASSERT_GT(ffmpeg, 0);
            ASSERT_EQ(folder.Names().size(), 2 + kind.filesMeanwhile);
            ASSERT_TRUE(wholeGroup ? SignalGroup(front.Pid(), SIGTERM)
                                   : Signal(front.Pid(), SIGTERM));
            EXPECT_EQ(DeathSignal(front.Wait()), SIGTERM);
            EXPECT_FALSE(Running(ffmpeg));
            EXPECT_EQ(folder.Names(),
                      (std::vector<std::string>{"it's 노래-128k.mp3", "it's 노래.wav"}));
            EXPECT_EQ(Contents(output), "earlier");
        }
    }
}

// Where the part that ffmpeg writes has a name, a front killed outright still leaves no part
// behind, and the earlier output as it was.
TEST(RealFront, OnAStickWithoutUnnamedFilesItConvertsAndAKilledRunLeavesNoPart) {
    TempFolder sources;
    const testutil::ExfatMount stick(sources.Path().string());
    if (!stick.Mounted()) {
        GTEST_SKIP() << "no exFAT mount: " << stick.Reason();
    }
    const std::string input = sources / "song.wav";
    const std::string output = stick.Path() + "/song-128k.mp3";
    MakeWav(input, 20);
    Process first(TUNEMILL_FRONT, Command(input, output), {});
    ASSERT_EQ(ExitCode(first.Wait()), 0) << first.err;
    EXPECT_EQ(AudioBitRate(output), "128000\n");
    const std::string earlier = Contents(output);

    std::vector<std::string> args = Command(input, output);
    args.insert(args.begin(), "-re");
    Process front(TUNEMILL_FRONT, args, {});
    ASSERT_TRUE(front.ReadUntil("time=", 10s)) << front.err;
    const pid_t ffmpeg = FfmpegOf(front.Pid(), 1s);
    ASSERT_GT(ffmpeg, 0);
    // The part has a name here.
    ASSERT_EQ(NamesIn(stick.Path()).size(), 2u);
    Signal(front.Pid(), SIGKILL);
    EXPECT_EQ(DeathSignal(front.Wait()), SIGKILL);
    EXPECT_TRUE(GoneWithin(ffmpeg, 5s));
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (NamesIn(stick.Path()).size() != 1 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(NamesIn(stick.Path()), std::vector<std::string>{"song-128k.mp3"});
    EXPECT_TRUE(Contents(output) == earlier);
}

// An input that never opens, as a FIFO without a writer or a hung network mount: ffmpeg
// waits in open(), where the stop signal that the front passes on does not reach it.
TEST(RealFront, StoppedWhileFfmpegWaitsForItsInputItEndsItAndLeavesNothing) {
    TempFolder folder;
    const std::string input = folder / "a fifo.wav";
    const std::string output = folder / "a fifo-128k.mp3";
    ASSERT_EQ(mkfifo(input.c_str(), 0600), 0);
    WriteFile(output, "earlier");
    for (const auto& kind : kFronts) {
        SCOPED_TRACE(kind.name);
        Process front(kind.program, Command(input, output), {});
        const pid_t ffmpeg = FfmpegOf(front.Pid(), 5s);
        ASSERT_GT(ffmpeg, 0);
        const auto end = std::chrono::steady_clock::now() + 20s;
        while (!testproc::BlockedOpeningAFifo(ffmpeg) && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(10ms);
        }
        ASSERT_TRUE(testproc::BlockedOpeningAFifo(ffmpeg));
        ASSERT_EQ(folder.Names().size(), 2 + kind.filesMeanwhile);
        ASSERT_TRUE(Signal(front.Pid(), SIGTERM));
        // Inside the 3 s after which the application's shell kills the whole chain.
        const bool ended = GoneWithin(front.Pid(), 3s);
        EXPECT_TRUE(ended);
        EXPECT_FALSE(Running(ffmpeg));
        if (!ended) {
            Signal(ffmpeg, SIGKILL);  // which would otherwise wait for its input for good
        }
        EXPECT_EQ(DeathSignal(front.Wait()), SIGTERM);
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a fifo-128k.mp3", "a fifo.wav"}));
        EXPECT_EQ(Contents(output), "earlier");
    }
}

}  // namespace
