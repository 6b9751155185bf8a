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
// goes, since among it stand the text of tags and the names of files.
//
// ffmpeg prints a file's name or a tag's key as it is, line breaks included, so a line that
// merely begins like one of its own may be such text. What tells them apart: asked for levels,
// ffmpeg begins each message that starts a line with its level ("[info] ") in a write of its
// own, and the front reads a pipe in packet mode, where each read is one write. A line counts
// as ffmpeg's only where it begins a write that follows such a tag, itself a write of its own
// at the start of a line; text inside a message, after a line break and even where it reads
// "[info] ", continues that message's write. The tag does not reach the reader.
class StderrFilter {
public:
    using Sink = std::function<void(std::string_view)>;

    // `output` is the file that ffmpeg was told to write, whose failure alone counts.
    explicit StderrFilter(Sink sink, std::string output = {});

    // One of ffmpeg's writes, whole, as a read of a pipe in packet mode gives it.
    void Feed(std::string_view write);
    // The last line, when the stream ended without a terminator.
    void Finish();

    // Whether ffmpeg said it could not write the whole of the output: on a full disk it says so
    // and still exits with 0.
    bool OutputCutShort() const { return outputCutShort_; }

    // A stream that never ends a line must not grow without bound: past this, the line is
    // dropped up to its end.
    static constexpr std::size_t kMaxPending = 64 * 1024;
    // A pipe in packet mode cuts a longer write into pieces of this size (a page): after one,
    // the next read goes on with the same write.
    static constexpr std::size_t kPiece = 4096;

private:
    enum class Level { None, Info, Error };

    void Cut(std::string_view write, Level level);
    void Take(std::string_view line, Level level);
    void ReadError(std::string_view write, Level level);

    Sink sink_;
    std::string output_;
    std::string pending_;
    Level pendingLevel_ = Level::None;  // of the line in pending_
    bool skipping_ = false;
    bool atLineStart_ = true;
    bool continuesWrite_ = false;
    Level tagged_ = Level::None;  // a level's tag just began a line
    std::string error_;           // an error message whose write comes in pieces
    bool readingError_ = false;
    bool outputCutShort_ = false;
};

}  // namespace ffront
