#include "tools/ffmpeg/StderrFilter.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>

namespace ffront {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsNameChar(char c) {
    return IsDigit(c) || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Reads digits at `pos`; at least `minDigits` of them, else nothing.
std::optional<std::uint64_t> ReadNumber(std::string_view text, std::size_t& pos,
                                        std::size_t minDigits) {
    const std::size_t start = pos;
    std::uint64_t value = 0;
    while (pos < text.size() && IsDigit(text[pos]) && pos - start < 18) {
        value = value * 10 + static_cast<std::uint64_t>(text[pos] - '0');
        ++pos;
    }
    if (pos - start < minDigits) {
        pos = start;
        return std::nullopt;
    }
    return value;
}

// At `pos` (just after "time="): [-]H+:MM:SS[.f+]. On success, `pos` is past the clock and
// the seconds form is appended to `out`.
bool RewriteClock(std::string_view text, std::size_t& pos, std::string& out) {
    std::size_t p = pos;
    const bool negative = p < text.size() && text[p] == '-';
    if (negative) {
        ++p;
    }
    const auto hours = ReadNumber(text, p, 1);
    if (!hours || p >= text.size() || text[p] != ':') {
        return false;
    }
    ++p;
    const std::size_t minutesAt = p;
    const auto minutes = ReadNumber(text, p, 2);
    if (!minutes || p - minutesAt != 2 || p >= text.size() || text[p] != ':') {
        return false;
    }
    ++p;
    const std::size_t secondsAt = p;
    const auto seconds = ReadNumber(text, p, 2);
    if (!seconds || p - secondsAt != 2) {
        return false;
    }
    const std::size_t fractionAt = p;
    if (p + 1 < text.size() && text[p] == '.' && IsDigit(text[p + 1])) {
        ++p;
        while (p < text.size() && IsDigit(text[p])) {
            ++p;
        }
    }
    if (negative) {
        out += '-';
    }
    out += std::to_string(*hours * 3600 + *minutes * 60 + *seconds);
    out.append(text.substr(fractionAt, p - fractionAt));
    pos = p;
    return true;
}

bool StartsWithAny(std::string_view line, std::initializer_list<std::string_view> starts) {
    for (const std::string_view start : starts) {
        if (line.starts_with(start)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string RewriteProgressTimes(std::string_view line) {
    static constexpr std::string_view kKey = "time=";
    std::string out;
    out.reserve(line.size());
    std::size_t pos = 0;
    for (;;) {
        const std::size_t key = line.find(kKey, pos);
        if (key == std::string_view::npos) {
            out.append(line.substr(pos));
            return out;
        }
        std::size_t after = key + kKey.size();
        out.append(line.substr(pos, after - pos));
        // A key of its own, not the end of a longer name such as out_time=; what is not a
        // clock stays as it is, and the search goes on right after the key.
        if (key == 0 || !IsNameChar(line[key - 1])) {
            RewriteClock(line, after, out);
        }
        pos = after;
    }
}

StderrFilter::StderrFilter(Sink sink, std::string output)
    : sink_(std::move(sink)), output_(std::move(output)) {}

void StderrFilter::Feed(std::string_view write) {
    if (write.empty()) {
        return;
    }
    const bool startsWrite = !continuesWrite_;
    continuesWrite_ = write.size() == kPiece;
    Level level = Level::None;
    if (startsWrite && atLineStart_) {
        if (tagged_ == Level::None) {
            if (write == "[info] ") {
                tagged_ = Level::Info;
                return;
            }
            if (write == "[error] ") {
                tagged_ = Level::Error;
                return;
            }
        }
        level = tagged_;
    }
    tagged_ = Level::None;
    atLineStart_ = write.back() == '\r' || write.back() == '\n';
    ReadError(write, level);
    Cut(write, level);
}

void StderrFilter::Finish() {
    if (!pending_.empty()) {
        Take(pending_, pendingLevel_);
        pending_.clear();
    }
    skipping_ = false;
}

// `level` is that of the line that begins with the write, if one does.
void StderrFilter::Cut(std::string_view write, Level level) {
    while (!write.empty()) {
        if (pending_.empty() && !skipping_) {
            pendingLevel_ = level;
        }
        level = Level::None;
        const std::size_t end = write.find_first_of("\r\n");
        if (end == std::string_view::npos) {
            if (!skipping_) {
                pending_.append(write);
            }
            if (pending_.size() >= kMaxPending) {
                pending_.clear();
                skipping_ = true;
            }
            return;
        }
        const std::string_view piece = write.substr(0, end + 1);
        write.remove_prefix(end + 1);
        if (skipping_) {
            skipping_ = false;
        } else if (pending_.empty()) {
            Take(piece, pendingLevel_);
        } else {
            pending_.append(piece);
            Take(pending_, pendingLevel_);
            pending_.clear();
        }
    }
}

void StderrFilter::Take(std::string_view line, Level level) {
    if (level != Level::Info) {
        return;
    }
    // How ffmpeg prints the length of an input (indented under "Input #0"), and its progress:
    // "size=" first ("Lsize=" in the last report), or "frame=" where the output has a picture,
    // such as cover art.
    if (line.starts_with("  Duration: ")) {
        sink_(line);
    } else if (StartsWithAny(line, {"size=", "Lsize=", "frame="})) {
        sink_(RewriteProgressTimes(line));
    }
}

// A failure to write counts where it names the very file that ffmpeg was told to write: the
// whole of the message's first write, which may hold line breaks of the file's name, is read.
void StderrFilter::ReadError(std::string_view write, Level level) {
    if (level == Level::Error) {
        error_.clear();
        readingError_ = !output_.empty();
    }
    if (!readingError_) {
        return;
    }
    error_.append(write.substr(0, kMaxPending - std::min(kMaxPending, error_.size())));
    if (continuesWrite_) {
        return;
    }
    readingError_ = false;
    for (const std::string_view start : {"Error writing trailer of ", "Error closing file "}) {
        const std::string_view message = error_;
        if (message.starts_with(start) && message.substr(start.size()).starts_with(output_) &&
            message.substr(start.size() + output_.size()).starts_with(": ")) {
            outputCutShort_ = true;
        }
    }
    error_.clear();
}

}  // namespace ffront
