#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace ffront {

// ffmpeg writes its clock as time=HH:MM:SS.cc; readers of this stream take the digits after
// "time=" as whole seconds. Each such clock becomes time=SECONDS.cc (a leading minus kept);
// time=N/A, keys that merely end in "time=" (out_time=) and everything else stay as they are.
std::string RewriteProgressTimes(std::string_view line);

// Cuts ffmpeg's messages into lines ending in \r or \n (terminator kept) and hands on, each in
// one piece so that a reader of a pipe never sees half of one, only the two kinds that readers
// act on: an input's duration line and the progress lines, clocks in seconds. Everything else
// goes, since among it stand the text of tags and the names of files, and a tag that reads
// "Duration: 00:00:05" or "time=999" must not pass for ffmpeg's own line. A tag's text never
// starts a line where those do: ffmpeg prints it after its key, and each further line of it
// after an indent.
class StderrFilter {
public:
    using Sink = std::function<void(std::string_view)>;

    explicit StderrFilter(Sink sink);

    void Feed(std::string_view bytes);
    // The last line, when the stream ended without a terminator.
    void Finish();

    // Whether ffmpeg said it could not write the whole of its output: on a full disk it says so
    // and still exits with 0.
    bool OutputCutShort() const { return outputCutShort_; }

    // A stream that never ends a line must not grow without bound: past this, the line is
    // dropped up to its end.
    static constexpr std::size_t kMaxPending = 64 * 1024;

private:
    void Take(std::string_view line);

    Sink sink_;
    std::string pending_;
    bool skipping_ = false;
    bool outputCutShort_ = false;
};

}  // namespace ffront
