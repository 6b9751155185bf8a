#include "tools/ffmpeg/StderrFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ffront::RewriteProgressTimes;
using ffront::StderrFilter;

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
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RewriteProgressTimes(c.line), c.expected);
    }
}

struct Filtered {
    std::vector<std::string> lines;
    bool cutShort = false;
};

Filtered Filter(const std::vector<std::string>& reads) {
    Filtered out;
    StderrFilter filter([&](std::string_view line) { out.lines.emplace_back(line); });
    for (const auto& read : reads) {
        filter.Feed(read);
    }
    filter.Finish();
    out.cutShort = filter.OutputCutShort();
    return out;
}

TEST(StderrFilter, HandsOnWholeLinesHoweverTheReadsCutThem) {
    struct Case {
        const char* name;
        std::vector<std::string> reads;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"a clock cut in two",
         {"size= 9kB time=00:0", "0:07.50 bitrate=1\r"},
         {"size= 9kB time=7.50 bitrate=1\r"}},
        {"a line cut in three", {"si", "ze= time=00:00:0", "3.00\r"}, {"size= time=3.00\r"}},
        {"lines joined in one read",
         {"size= time=00:00:01.00\rsize= time=00:00:02.00\rDone\n"},
         {"size= time=1.00\r", "size= time=2.00\r"}},
        {"the end of one line and the start of the next",
         {"size= time=00:", "00:01.00\r  Dura", "tion: 00:00:05.00, start\n"},
         {"size= time=1.00\r", "  Duration: 00:00:05.00, start\n"}},
        {"carriage return then newline", {"size=1\r\n"}, {"size=1\r"}},
        {"last line without terminator", {"one\n", "size= time=00:00:04.00"}, {"size= time=4.00"}},
        {"empty reads", {"", "size=\n", ""}, {"size=\n"}},
        {"nothing at all", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Filter(c.reads).lines, c.lines);
    }
}

// What ffmpeg 5.1 prints for an MP3 whose tags read like its own lines (a comment
// "Duration: 00:00:05", a title "time=999", an artist of three lines) and whose file name
// holds a clock: only its own length and progress go on.
TEST(StderrFilter, PassesOnItsOwnDurationAndProgressAndNoTagOrName) {
    const std::string transcript =
        "Input #0, mp3, from '/m/time=7 Duration: 00:00:09.mp3':\n"
        "  Metadata:\n"
        "    comment         : Duration: 00:00:05\n"
        "    title           : time=999\n"
        "    artist          : a\n"
        "                    :   Duration: 00:00:07.00\n"
        "                    : size= time=00:10:00.00\n"
        "  Duration: 00:00:30.04, start: 0.025057, bitrate: 64 kb/s\n"
        "  Stream #0:0: Audio: mp3, 44100 Hz, mono, fltp, 64 kb/s\n"
        "Stream mapping:\n"
        "  Stream #0:0 -> #0:0 (mp3 (mp3float) -> mp3 (libmp3lame))\n"
        "Output #0, mp3, to '/proc/self/fd/5':\n"
        "  Metadata:\n"
        "    comment         : Duration: 00:00:05\n"
        "    TIT2            : time=999\n"
        "  Stream #0:0: Audio: mp3, 44100 Hz, mono, fltp, 128 kb/s\n"
        "size=       1kB time=00:00:00.00 bitrate=N/A speed=N/A    \r"
        "frame=    1 fps=0.0 q=-0.0 size=     470kB time=00:00:30.01 bitrate= 128.3kbits/s\r"
        "Lsize=     470kB time=00:00:30.02 bitrate= 128.3kbits/s speed= 205x\n"
        "video:0kB audio:469kB subtitle:0kB other streams:0kB global headers:0kB\n";
    const Filtered filtered = Filter({transcript});
    EXPECT_EQ(filtered.lines,
              (std::vector<std::string>{
                  "  Duration: 00:00:30.04, start: 0.025057, bitrate: 64 kb/s\n",
                  "size=       1kB time=0.00 bitrate=N/A speed=N/A    \r",
                  "frame=    1 fps=0.0 q=-0.0 size=     470kB time=30.01 bitrate= 128.3kbits/s\r",
                  "Lsize=     470kB time=30.02 bitrate= 128.3kbits/s speed= 205x\n"}));
    EXPECT_FALSE(filtered.cutShort);
}

TEST(StderrFilter, TellsAnOutputThatCouldNotBeWrittenWhole) {
    struct Case {
        const char* name;
        std::string text;
        bool cutShort;
    };
    const std::vector<Case> cases = {
        // As ffmpeg 5.1 ends on a full disk, with the status 0.
        {"full disk",
         "size=       0kB time=00:00:00.00 bitrate=N/A speed=N/A    \rError writing trailer of "
         "/proc/self/fd/5: No space left on device\nsize=     256kB time=00:00:30.01\n"
         "Error closing file /proc/self/fd/5: No space left on device\n",
         true},
        {"the trailer alone", "Error writing trailer of x.mp3: File too large\n", true},
        {"the close alone", "Error closing file x.mp3: Input/output error\n", true},
        {"a whole run", "size=     470kB time=00:00:30.01\nvideo:0kB audio:469kB\n", false},
        {"a tag that says it", "    comment         : Error writing trailer of x\n", false},
        {"a name that says it", "Input #0, wav, from '/m/Error closing file .wav':\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Filter({c.text}).cutShort, c.cutShort);
    }
}

TEST(StderrFilter, DropsAnEndlessLineUpToItsEnd) {
    std::vector<std::string> lines;
    StderrFilter filter([&](std::string_view line) { lines.emplace_back(line); });
    // Kept whole, it would pass for the duration line; cut where the room ends, its rest
    // would start one.
    filter.Feed("  Duration: 00:00:01.00 ");
    filter.Feed(std::string(StderrFilter::kMaxPending, 'a'));
    filter.Feed("  Duration: 00:00:05.00\nsize= time=00:00:02.00\n");
    filter.Finish();
    EXPECT_EQ(lines, std::vector<std::string>{"size= time=2.00\n"});
}

}  // namespace
