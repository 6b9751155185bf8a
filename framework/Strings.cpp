/*
 * Helpers for UTF-8 text held in std::string: reading a leading number, slicing by code point,
 * case folding, replacing, splitting and comparing. Counting code points and non-ASCII case rules
 * go through QString (UTF-32 for Mid). Mid with a start alone, Lowercase and EqualsIgnoringCase
 * first ask IsAscii and, when it holds, work on the bytes with no conversion. Replace uses
 * ValidUtf8Length to leave bytes that are not UTF-8 in place. CompareAsciiLowercase skips the
 * shared beginning found by CommonPrefixLength before it folds letters byte by byte.
 */
#include "framework/Strings.h"

#include <QString>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace fw {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

std::string Str(Int32 value) {
    return std::to_string(value);
}

double Val(const std::string& text) {
    std::size_t i = 0;
    // Only spaces and tabs count as leading blanks: "\n5" reads as 0.
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    // Take the longest prefix that reads as a decimal number: sign, digits, fraction, exponent.
    std::size_t end = i;
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) {
        ++end;
    }
    bool digits = false;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
        ++end;
        digits = true;
    }
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
            ++end;
            digits = true;
        }
    }
    // A sign or a point with no digit next to it, as in "-" or ".e5", is not a number, so the
    // result is 0.
    if (!digits) {
        return 0.0;
    }
    // The exponent is kept only when a digit follows e and its optional sign: "3e+" reads as 3,
    // and " -12.5e3x" as -12500.
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t exp = end + 1;
        if (exp < text.size() && (text[exp] == '+' || text[exp] == '-')) {
            ++exp;
        }
        if (exp < text.size() && std::isdigit(static_cast<unsigned char>(text[exp]))) {
            while (exp < text.size() && std::isdigit(static_cast<unsigned char>(text[exp]))) {
                ++exp;
            }
            end = exp;
        }
    }
    // strtod sees only the checked prefix, so "0x10" reads as 0 and "inf" as 0, although strtod
    // would accept both on its own.
    return std::strtod(text.substr(i, end - i).c_str(), nullptr);
}

std::string Mid(const std::string& text, Int32 start) {
    // In ASCII a character is a byte: no conversion.
    if (IsAscii(text)) {
        // A start below 1 counts as 1: Mid("abc", 0) gives "abc", and Mid("abc", 4) gives "".
        const std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
        return from >= text.size() ? std::string() : text.substr(from);
    }
    // Outside ASCII a code point can take several bytes, so the cut is made in UTF-32: Mid("노래",
    // 2) gives "래", the last three bytes.
    const std::u32string chars = Q(text).toStdU32String();
    const std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
    if (from >= chars.size()) {
        return {};
    }
    return QString::fromStdU32String(chars.substr(from)).toStdString();
}

std::string Mid(const std::string& text, Int32 start, Int32 length) {
    // A zero or negative length gives an empty text. A length past the end is clamped by substr:
    // Mid("héllo", 2, 99) gives "éllo".
    if (length <= 0) {
        return {};
    }
    const std::u32string chars = Q(text).toStdU32String();
    const std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
    if (from >= chars.size()) {
        return {};
    }
    return QString::fromStdU32String(chars.substr(from, static_cast<std::size_t>(length)))
        .toStdString();
}

std::string Lowercase(const std::string& text) {
    // Unicode's lower case of an ASCII text is ASCII's.
    if (IsAscii(text)) {
        return AsciiLowercase(text);
    }
    return Q(text).toLower().toStdString();
}

std::string Replace(const std::string& text, const std::string& find, const std::string& with) {
    if (find.empty()) {
        return text;
    }
    const QString needle = Q(find);
    // Searched piece by piece between the bytes that are not UTF-8, which no text matches and
    // which a round trip through QString would lose.
    for (std::size_t start = 0; start < text.size();) {
        const std::string_view rest = std::string_view(text).substr(start);
        const std::size_t valid = ValidUtf8Length(rest);
        const QString piece = QString::fromUtf8(rest.data(), static_cast<qsizetype>(valid));
        const qsizetype at = piece.indexOf(needle, 0, Qt::CaseInsensitive);
        if (at >= 0) {
            // The match's QString offset is mapped back to bytes by re-encoding what comes before
            // it. The piece is well-formed UTF-8, so the re-encoding gives back its exact bytes.
            const std::size_t from =
                start + static_cast<std::size_t>(piece.left(at).toUtf8().size());
            // The byte length comes from the matched characters of the text, not from find: when
            // case is ignored, the matched letters need not be find's bytes.
            const std::size_t length =
                static_cast<std::size_t>(piece.sliced(at, needle.size()).toUtf8().size());
            return std::string(text).replace(from, length, with);
        }
        // Skips the run and the one byte that stopped it. For "a\xFFb" with find "B", the first
        // pass searches "a"; the second starts at byte 2 and replaces "b". A run that reaches the
        // end pushes start past size, which ends the loop.
        start += valid + 1;
    }
    return text;
}

std::string ReplaceAll(const std::string& text, const std::string& find, const std::string& with) {
    // An empty find would match at pos on every pass without moving pos forward, so the text is
    // returned unchanged.
    if (find.empty()) {
        return text;
    }
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (true) {
        const std::size_t at = text.find(find, pos);
        if (at == std::string::npos) {
            out.append(text, pos, std::string::npos);
            return out;
        }
        out.append(text, pos, at - pos);
        out.append(with);
        // Scanning goes on after the replaced occurrence, never inside the inserted text:
        // ReplaceAll("aaa", "aa", "a") gives "aa".
        pos = at + find.size();
    }
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const auto at = text.find(separator, start);
        if (at == std::string::npos) {
            // An empty text gives one empty piece, and "a," gives "a" and "".
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    if (IsAscii(a) && IsAscii(b)) {
        // Texts of different lengths return false before any lowercase copy is made.
        return a.size() == b.size() && AsciiLowercase(a) == AsciiLowercase(b);
    }
    return QString::compare(Q(a), Q(b), Qt::CaseInsensitive) == 0;
}

std::size_t ValidUtf8Length(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = byte(i);
        std::size_t length = 1;
        // The range of the second byte narrows where a shorter form or a surrogate would result.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // After E0 only A0–BF is allowed (no overlong form), after ED only 80–9F (no
            // surrogate), after F0 only 90–BF, and after F4 only 80–8F (nothing past U+10FFFF).
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            // C0, C1, F5–FF and the continuation bytes 80–BF cannot start a sequence, so the valid
            // prefix ends just before them.
            return i;
        }
        // A sequence cut off by the end of the text also ends the prefix: "ab\xE2\x82" gives 2.
        if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high) {
            return i;
        }
        for (std::size_t k = 2; k < length; ++k) {
            if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) {
                return i;
            }
        }
        i += length;
    }
    return i;
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
}

namespace {

unsigned char AsciiLower(char ch) {
    const auto byte = static_cast<unsigned char>(ch);
    // The result is unsigned, so bytes from 0x80 up sort above every ASCII letter.
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

}  // namespace

std::size_t CommonPrefixLength(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t at = 0;
    // Eight bytes at a time: texts of one list or folder often share long beginnings.
    for (; at + 8 <= n; at += 8) {
        std::uint64_t x = 0;
        std::uint64_t y = 0;
        std::memcpy(&x, a.data() + at, 8);
        std::memcpy(&y, b.data() + at, 8);
        if (x != y) {
            if constexpr (std::endian::native == std::endian::little) {
                // On little-endian the first byte in memory is the lowest-order byte. If bytes 0–2
                // agree and byte 3 differs, countr_zero(x ^ y) is between 24 and 31, and dividing
                // by 8 adds 3. On big-endian at stays at the start of the block, and the byte loop
                // below finds the first difference.
                at += static_cast<std::size_t>(std::countr_zero(x ^ y) / 8);
            }
            break;
        }
    }
    // Also covers the last n mod 8 bytes.
    while (at < n && a[at] == b[at]) {
        ++at;
    }
    return at;
}

int CompareAsciiLowercase(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    // Equal bytes are equal in any case.
    std::size_t i = CommonPrefixLength(a, b);
    for (; i < n; ++i) {
        const unsigned char x = AsciiLower(a[i]);
        const unsigned char y = AsciiLower(b[i]);
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    // When one text runs out first, the shorter one sorts first: "ab" against "ABC" gives -1.
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

std::string AsciiLowercase(std::string_view text) {
    std::string out(text);
    for (char& ch : out) {
        if (ch >= 'A' && ch <= 'Z') {
            ch = static_cast<char>(ch - 'A' + 'a');
        }
    }
    return out;
}

}  // namespace fw
