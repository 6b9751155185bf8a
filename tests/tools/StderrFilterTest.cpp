/*
 * Checks two pieces of the ffmpeg front. RewriteProgressTimes turns each "time=" clock into
 * seconds. StderrFilter takes ffmpeg's error-stream writes one at a time and hands on whole lines,
 * rewritten. Only ffmpeg's own duration and progress lines pass, and only from messages that begin
 * with the "[info] " level tag as a write of its own. OutputCutShort reports an error message
 * about writing or closing the named output. Every filter test goes through Filter, which feeds
 * each write, calls Finish, and only then reads OutputCutShort.
 */
#include "tools/ffmpeg/StderrFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ffront::RewriteProgressTimes;
using ffront::StderrFilter;

// A clock is rewritten only when it has hours and two-digit minutes and seconds, and only after a
// key spelled exactly "time=" that is not the tail of a longer key. Traced: 00:01:23.45 gives
// 0*3600 + 1*60 + 23.45 = 83.45; 01:02:03.04 gives 3600 + 120 + 3.04 = 3723.04; 100:00:00.00 gives
// 360000.00. The fraction is copied as written, so 05.125 keeps three decimals.
TEST(RewriteProgressTimes, WritesClocksAsSecondsAndLeavesTheRest) {
    struct Case {
        const char* name;
        const char* line;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"progress line", "size=  1kB time=00:01:23.45 bitrate= 128.0kbits/s speed=90x\r",
         "size=  1kB time=83.45 bitrate= 128.0kbits/s speed=90x\r"},
        {"hours", "time=01:02:03.04", "time=3723.04"},
        {"more than 99 hours", "time=100:00:00.00", "time=360000.00"},
        {"start of the stream", "time=00:00:00.00", "time=0.00"},
        {"before the start", "time=-00:00:01.50 x", "time=-1.50 x"},
        {"no fraction", "time=00:00:05 x", "time=5 x"},
        {"three decimals", "time=00:00:05.125", "time=5.125"},
        {"a dot without digits is not the fraction", "time=00:00:05. x", "time=5. x"},
        {"two in one line", "time=00:00:01.00 a time=00:00:02.50\n", "time=1.00 a time=2.50\n"},
        {"not known yet", "size=N/A time=N/A bitrate=N/A\r", "size=N/A time=N/A bitrate=N/A\r"},
        {"already seconds", "time=12.34", "time=12.34"},
        {"key at the end", "a time=", "a time="},
        {"one-digit minutes", "time=00:1:00.00", "time=00:1:00.00"},
        {"missing seconds", "time=00:01", "time=00:01"},
        {"longer key", "out_time=00:00:01.00 time=00:00:02.00", "out_time=00:00:01.00 time=2.00"},
        {"capital key is another key", "TIME=00:00:01.00", "TIME=00:00:01.00"},
        // The length that readers take from this stream must stay a clock.
        {"duration line", "  Duration: 00:03:25.67, start: 0.000000, bitrate: 1411 kb/s\n",
         "  Duration: 00:03:25.67, start: 0.000000, bitrate: 1411 kb/s\n"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        // Names the failing case in gtest's output, since all the cases share one EXPECT.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RewriteProgressTimes(c.line), c.expected);
    }
}

// The lines the callback received, and OutputCutShort as read after Finish.
struct Filtered {
    std::vector<std::string> lines;
    bool cutShort = false;
};

// Feeds the filter ffmpeg's writes, one at a time, as reads of a pipe in packet mode give them.
Filtered Filter(const std::vector<std::string>& writes,
                const std::string& output = "/proc/self/fd/5") {
    Filtered out;
    // emplace_back builds an owned std::string from each view, so the collected lines do not
    // depend on the filter's buffers. `output` is the path whose write errors count as ours.
    StderrFilter filter([&](std::string_view line) { out.lines.emplace_back(line); }, output);
    for (const auto& write : writes) {
        filter.Feed(write);
    }
    // Finish must come before reading cutShort and the lines: it is what hands on a last line that
    // has no terminator.
    filter.Finish();
    out.cutShort = filter.OutputCutShort();
    return out;
}

using Writes = std::vector<std::string>;

// A message that ffmpeg begins at the start of a line: its level's tag, then its first write.
Writes Info(const std::string& first) {
    // The tag comes as a write of its own, as in ffmpeg started with "-loglevel +level" by
    // StartFfmpeg.
    return {"[info] ", first};
}

// `a` is taken by value, so the left list is copied, extended and returned, and chains like
// Info(x) + Info(y) build one sequence of writes.
Writes operator+(Writes a, const Writes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Lines are joined across writes and cut at "\r" or "\n". A "\r\n" gives only "size=1\r", and
// empty writes change nothing. "Done\n" is dropped because it is neither a duration nor a progress
// line.
TEST(StderrFilter, HandsOnWholeLinesHoweverTheWritesCutThem) {
    struct Case {
        const char* name;
        Writes writes;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"a line in several writes, as ffmpeg prints the length",
         Writes{"[info] ", "  Duration: ", "00:00:05.00", ", start: 0", ", bitrate: ", "705 kb/s",
                "\n"},
         {"  Duration: 00:00:05.00, start: 0, bitrate: 705 kb/s\n"}},
        {"a clock cut in two",
         Writes{"[info] ", "size= 9kB time=00:0", "0:07.50 bitrate=1\r"},
         {"size= 9kB time=7.50 bitrate=1\r"}},
        {"lines one after another",
         Info("size= time=00:00:01.00\r") + Info("size= time=00:00:02.00\r") + Info("Done\n"),
         {"size= time=1.00\r", "size= time=2.00\r"}},
        {"carriage return then newline", Info("size=1\r\n"), {"size=1\r"}},
        {"last line without terminator", Info("size= time=00:00:04.00"), {"size= time=4.00"}},
        {"empty writes", Writes{"", "[info] ", "", "size=\n", ""}, {"size=\n"}},
        {"nothing at all", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Filter(c.writes).lines, c.lines);
    }
}

// What ffmpeg 5.1 prints for an MP3 whose tags read like its own lines (a comment
// "Duration: 00:00:05", a title "time=999", an artist of three lines) and whose file name
// holds a clock: only its own length and progress go on, without their tags.
TEST(StderrFilter, PassesOnItsOwnDurationAndProgressAndNoTagOrName) {
    // The comment, title and artist values, and the file name, imitate ffmpeg's lines but come
    // inside messages, not as messages of their own. Only the real length (30.04) and the three
    // progress lines must pass. The progress clocks are rewritten, e.g. 00:00:30.01 to 30.01,
    // while the Duration clock stays a clock.
    const Writes writes =
        Info("Input #0, mp3, from '/m/time=7 Duration: 00:00:09.mp3':\n") + Info("  Metadata:\n") +
        Info("    comment         : ") + Writes{"Duration: 00:00:05", "\n"} +
        Info("    title           : ") + Writes{"time=999", "\n"} + Info("    artist          : ") +
        Writes{"a",
               "\n                    : ",
               "  Duration: 00:00:07.00",
               "\n                    : ",
               "size= time=00:10:00.00",
               "\n"} +
        Info("  Duration: ") +
        Writes{"00:00:30.04", ", start: ", "0.025057", ", bitrate: ", "64 kb/s", "\n"} +
        Info("  Stream #0:0") + Writes{": Audio: mp3, 44100 Hz, mono, fltp, 64 kb/s", "\n"} +
        Info("Output #0, mp3, to '/proc/self/fd/5':\n") +
        Info("size=       1kB time=00:00:00.00 bitrate=N/A speed=N/A    \r") +
        Info(
            "frame=    1 fps=0.0 q=-0.0 size=     470kB time=00:00:30.01 bitrate= 128.3kbits/s\r") +
        Info("Lsize=     470kB time=00:00:30.02 bitrate= 128.3kbits/s speed= 205x\n") +
        Info("video:0kB audio:469kB subtitle:0kB other streams:0kB global headers:0kB\n");
    const Filtered filtered = Filter(writes);
    EXPECT_EQ(filtered.lines,
              (std::vector<std::string>{
                  "  Duration: 00:00:30.04, start: 0.025057, bitrate: 64 kb/s\n",
                  "size=       1kB time=0.00 bitrate=N/A speed=N/A    \r",
                  "frame=    1 fps=0.0 q=-0.0 size=     470kB time=30.01 bitrate= 128.3kbits/s\r",
                  "Lsize=     470kB time=30.02 bitrate= 128.3kbits/s speed= 205x\n"}));
    // No message here names a failure to write /proc/self/fd/5.
    EXPECT_FALSE(filtered.cutShort);
}

// A file's name or a tag's key holds a line break, and what follows it reads like ffmpeg's own
// line: none of it reaches the reader, ahead of the real length.
TEST(StderrFilter, TextAfterALineBreakInsideAMessageNeverPassesForALine) {
    // Appended to every case, so each case must give exactly this one line; any fake line that
    // passed would come before it.
    const Writes realLength =
        Info("  Duration: ") + Writes{"00:25:00.00", ", bitrate: 1411 kb/s\n"};
    struct Case {
        const char* name;
        Writes writes;
    };
    // In the long-key case the message's second write is 4 spaces + 4091 'k' + "\n" = 4096 bytes,
    // one page. The next "[info] " therefore continues that message rather than starting a new
    // one.
    const std::vector<Case> cases = {
        {"a file's name", Info("Input #0, wav, from '/m/x\n  Duration: 00:00:01.00, start: 0\n"
                               "size= time=00:09:59.00\n.wav':\n")},
        {"a file's name with the level's tag in it",
         Info("Input #0, wav, from '/m/z\n[info]   Duration: 00:00:01.00, start: 0\n"
              "[info] size= time=00:09:59.00\n.wav':\n")},
        {"a tag's key", Info("  Metadata:\n") +
                            Info("    mood\n  Duration: 00:00:01.00, start: 0: ") +
                            Writes{"calm", "\n"}},
        {"a tag's key with the level's tag in it",
         Info("    mood\n[info]   Duration: 00:00:01.00, start: 0: ") + Writes{"calm", "\n"}},
        {"a tag's value that is the level's tag",
         Info("    comment         : ") + Writes{"[info] ", "  Duration: 00:00:01.00", "\n"}},
        // A write longer than a page comes in pieces; the piece after one continues it, even
        // where the page ended with a line break.
        {"a long key cut into pieces",
         Info("    " + std::string(4091, 'k') + "\n") +
             Writes{"[info] ", "  Duration: 00:00:01.00, start: 0: ", "calm", "\n"}},
        {"a message at another level", Writes{"[warning] ", "  Duration: 00:00:01.00\n"}},
        {"an error that begins with a name",
         Writes{"[error] ", "  Duration: 00:00:01.00, start: 0.wav: No such file\n"}},
        // As ffmpeg prints where its level is not asked for.
        {"a line without its level", Writes{"  Duration: 00:00:01.00\n", "size= time=00:09:59\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The "[warning]", "[error]" and untagged cases show that only an info-level message can
        // start a passing line.
        EXPECT_EQ(Filter(c.writes + realLength).lines,
                  std::vector<std::string>{"  Duration: 00:25:00.00, bitrate: 1411 kb/s\n"});
    }
}

// cutShort is what Conclude uses to refuse a run that exited with status 0. It is set only by an
// "[error] " message, begun as its own message, reading "Error writing trailer of" or "Error
// closing file", then exactly the output path, then ": ". So "/proc/self/fd/55" does not match, an
// empty output never matches, and copies inside tags, names or other levels are ignored.
TEST(StderrFilter, TellsAnOutputThatCouldNotBeWrittenWhole) {
    struct Case {
        const char* name;
        Writes writes;
        bool cutShort;
        // Cases that name no output keep the default path; the line-break case matches a path that
        // itself holds "\n".
        std::string output = "/proc/self/fd/5";
    };
    const std::vector<Case> cases = {
        // As ffmpeg 5.1 ends on a full disk, with the status 0.
        {"full disk",
         Info("size=       0kB time=00:00:00.00 bitrate=N/A speed=N/A    \r") +
             Writes{"[error] ",
                    "Error writing trailer of /proc/self/fd/5: No space left on device\n"} +
             Info("size=     256kB time=00:00:30.01\n") +
             Writes{"[error] ", "Error closing file /proc/self/fd/5: No space left on device\n"},
         true},
        {"the trailer alone",
         Writes{"[error] ", "Error writing trailer of /proc/self/fd/5: File too large\n"}, true},
        {"the close alone",
         Writes{"[error] ", "Error closing file /proc/self/fd/5: Input/output error\n"}, true},
        {"a named output with a line break in its folder",
         Writes{"[error] ", "Error writing trailer of /m/a\nb/.x1Yz9q.mp3: File too large\n"}, true,
         "/m/a\nb/.x1Yz9q.mp3"},
        {"a whole run",
         Info("size=     470kB time=00:00:30.01\n") + Info("video:0kB audio:469kB\n"), false},
        {"another file", Writes{"[error] ", "Error writing trailer of x.mp3: File too large\n"},
         false},
        {"a file whose name begins with the output's",
         Writes{"[error] ", "Error writing trailer of /proc/self/fd/55: File too large\n"}, false},
        {"no output of ours",
         Writes{"[error] ", "Error writing trailer of /proc/self/fd/5: File too large\n"}, false,
         ""},
        {"a tag that says it",
         Info("    comment         : ") +
             Writes{"Error writing trailer of /proc/self/fd/5: x", "\n"},
         false},
        {"a name that says it after a line break",
         Info("Input #0, wav, from '/m/y\nError writing trailer of /proc/self/fd/5: x.wav':\n"),
         false},
        {"a name that says it with the level's tag",
         Info("Input #0, wav, from '/m/y\n[error] Error closing file /proc/self/fd/5: x.wav':\n"),
         false},
        {"at another level", Info("Error writing trailer of /proc/self/fd/5: x\n"), false},
        {"without its level", Writes{"Error writing trailer of /proc/self/fd/5: x\n"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the flag is checked here; the passing lines are covered by the tests above.
        EXPECT_EQ(Filter(c.writes, c.output).cutShort, c.cutShort);
    }
}

// The first Duration line grows past kMaxPending with the 'a's, so it is dropped through its "\n".
// The second "  Duration:" sits inside that same line and is dropped with it. Only the next info
// message passes, with 00:00:02.00 rewritten to 2.00.
TEST(StderrFilter, DropsAnEndlessLineUpToItsEnd) {
    // Kept whole, it would pass for the duration line; cut where the room ends, its rest
    // would start one.
    const Filtered filtered =
        Filter(Info("  Duration: 00:00:01.00 ") +
               Writes{std::string(StderrFilter::kMaxPending, 'a'), "  Duration: 00:00:05.00\n"} +
               Info("size= time=00:00:02.00\n"));
    // The result holds neither the 1.00 nor the 5.00 Duration.
    EXPECT_EQ(filtered.lines, std::vector<std::string>{"size= time=2.00\n"});
}

}  // namespace
