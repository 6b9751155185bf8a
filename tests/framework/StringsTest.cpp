#include <gtest/gtest.h>

#include <QString>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "framework/Strings.h"

namespace {

TEST(StrTest, WritesDecimalWithSignAtBothLimits) {
    struct Case {
        fw::Int32 value;
        std::string text;
    };
    const std::vector<Case> cases = {
        {0, "0"},
        {7, "7"},
        {-42, "-42"},
        {std::numeric_limits<fw::Int32>::max(), "2147483647"},
        {std::numeric_limits<fw::Int32>::min(), "-2147483648"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fw::Str(c.value), c.text);
    }
}

TEST(ValTest, ReadsOnlyTheLeadingDecimalNumber) {
    struct Case {
        std::string text;
        double value;
    };
    const std::vector<Case> cases = {
        {"08", 8},
        {"50.12", 50.12},
        {"abc", 0},
        {"", 0},
        {" 7x", 7},
        {"\t9", 9},
        {"   -3.5kg", -3.5},
        {"+4", 4},
        {".5", 0.5},
        {"12:34:56", 12},
        {"1,000", 1},
        {"1e3", 1000},
        {"2e", 2},
        {"2e+", 2},
        {"-", 0},
        {"- 5", 0},
        {"x5", 0},
        // A general number reader would take these as hexadecimal, infinity or NaN.
        {"0x1A", 0},
        {"inf", 0},
        {"nan", 0},
        {"99999999999", 99999999999.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        EXPECT_DOUBLE_EQ(fw::Val(c.text), c.value);
    }
}

TEST(MidTest, CountsCharactersFromOne) {
    struct Case {
        std::string text;
        fw::Int32 start;
        fw::Int32 length;  // -1: to the end, through the two-argument form
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"hello", 1, -1, "hello"},
        {"hello", 2, -1, "ello"},
        {"hello", 2, 3, "ell"},
        {"hello", 5, -1, "o"},
        {"hello", 4, 100, "lo"},
        {"hello", 1, 0, ""},
        {"hello", 6, -1, ""},
        {"hello", 10, 2, ""},
        {"hello", 0, -1, "hello"},
        {"hello", -3, 2, "he"},
        {"", 1, -1, ""},
        // Each Korean syllable is three bytes of UTF-8 but one character.
        {"파일 이름", 4, -1, "이름"},
        {"파일 이름", 1, 2, "파일"},
        {"파일 이름", 3, 1, " "},
        // An emoji lies outside the basic plane: one character, two UTF-16 units, four bytes.
        {"a😀b", 2, 1, "😀"},
        {"a😀b", 3, -1, "b"},
        {"😀😀x", 3, 1, "x"},
        {"strângë", 4, 2, "ân"},
        {"strângë", 6, -1, "gë"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("Mid(\"" + c.text + "\", " + std::to_string(c.start) + ", " +
                     std::to_string(c.length) + ")");
        const std::string got =
            c.length < 0 ? fw::Mid(c.text, c.start) : fw::Mid(c.text, c.start, c.length);
        EXPECT_EQ(got, c.expected);
    }
}

TEST(LowercaseTest, LowersEveryScript) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"Song.WAV", "song.wav"},   {"ÀÉÎÕÜ", "àéîõü"}, {"ФЗ Strângë", "фз strângë"},
        {"파일 이름", "파일 이름"}, {"😀 MP3", "😀 mp3"}, {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fw::Lowercase(c.text), c.expected);
    }
}

TEST(ReplaceTest, ReplacesOnlyTheFirstOccurrenceIgnoringCase) {
    struct Case {
        std::string text, find, with, expected;
    };
    const std::vector<Case> cases = {
        {"song.WAV", ".wav", ".mp3", "song.mp3"},
        {"a.wav.wav", ".wav", ".mp3", "a.mp3.wav"},
        {"A.Wav.wav", ".WAV", ".mp3", "A.mp3.wav"},
        {"song.ogg", ".wav", ".mp3", "song.ogg"},
        {"", ".wav", ".mp3", ""},
        {"song.wav", "", "x", "song.wav"},
        // The text around the match keeps its own case.
        {"MySong.Mp3", ".mp3", "-128k.mp3", "MySong-128k.mp3"},
        // The replacement is not searched again.
        {"aa", "a", "aa", "aaa"},
        {"파일.WMA", ".wma", ".mp3", "파일.mp3"},
        {"ÀB ab", "àb", "x", "x ab"},
        {"😀.OGG😀.ogg", ".ogg", ".mp3", "😀.mp3😀.ogg"},
        // A name's bytes in an older encoding stay as they are.
        {"caf\xe9.WAV", ".wav", ".mp3", "caf\xe9.mp3"},
        {"\xff.Wav\xfe.wav", ".wav", "-1", "\xff-1\xfe.wav"},
        {"\xe9\xe9", ".wav", ".mp3", "\xe9\xe9"},
        {"\xc3.ogg\xc3", ".OGG", "é", "\xc3é\xc3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("Replace(\"" + c.text + "\", \"" + c.find + "\", \"" + c.with + "\")");
        EXPECT_EQ(fw::Replace(c.text, c.find, c.with), c.expected);
    }
}

TEST(ValidUtf8LengthTest, CountsTheWellFormedBytesAtTheStart) {
    struct Case {
        std::string text;
        std::size_t valid;
    };
    const std::vector<Case> cases = {
        {"", 0},
        {"song.wav", 8},
        {"노래 🎵.wav", std::string("노래 🎵.wav").size()},
        {"caf\xe9.wav", 3},       // Latin-1
        {"\xc3\xa9\xc3", 2},      // a letter cut short
        {"a\xf0\x9f\x8e", 1},     // a cut four-byte letter
        {"\xc0\xaf", 0},          // a slash in too long a form
        {"\xe0\x80\xaf", 0},      // the same in three bytes
        {"\xed\xa0\x80", 0},      // a surrogate
        {"\xf4\x90\x80\x80", 0},  // past U+10FFFF
        {"\xf5\x80\x80\x80", 0},  // no such lead byte
        {"\x80", 0},              // a continuation byte alone
        {"ok\xe2\x82\xacok", 7},  // the euro sign, whole
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fw::ValidUtf8Length(c.text), c.valid) << testing::PrintToString(c.text);
    }
}

// Where the text is well-formed Qt's UTF-8 round-trips it exactly, and where it is not, not.
TEST(ValidUtf8LengthTest, AgreesWithQtsDecoderOnRandomBytes) {
    std::mt19937 rng(7);
    // Bytes from the ranges that decide: ASCII, continuation bytes and every kind of lead byte.
    const std::vector<unsigned char> alphabet = {'a',  0x80, 0x8F, 0x90, 0x9F, 0xA0,
                                                 0xBF, 0xC0, 0xC2, 0xDF, 0xE0, 0xE1,
                                                 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    for (int round = 0; round < 20000; ++round) {
        std::string text(std::uniform_int_distribution<std::size_t>(0, 6)(rng), 'a');
        for (char& ch : text) {
            ch = static_cast<char>(alphabet[rng() % alphabet.size()]);
        }
        const std::size_t valid = fw::ValidUtf8Length(text);
        const auto roundTrips = [](const std::string& t) {
            return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())).toStdString() == t;
        };
        ASSERT_LE(valid, text.size());
        EXPECT_TRUE(roundTrips(text.substr(0, valid))) << testing::PrintToString(text);
        if (valid < text.size()) {
            EXPECT_FALSE(roundTrips(text.substr(0, valid + 4))) << testing::PrintToString(text);
        }
    }
}

TEST(ReplaceAllTest, ReplacesEveryOccurrenceOfTheExactCase) {
    struct Case {
        std::string text, find, with, expected;
    };
    const std::vector<Case> cases = {
        {"/a b/c d.wav", " ", "\\ ", "/a\\ b/c\\ d.wav"},
        {"A a A", "a", "x", "A x A"},
        {"aaa", "aa", "b", "ba"},
        {"abc", "x", "y", "abc"},
        {"abc", "", "y", "abc"},
        {"", "a", "b", ""},
        // The replacement contains what is searched: each original occurrence is replaced once.
        {"aa", "a", "aa", "aaaa"},
        {"x\\ y", "\\ ", " ", "x y"},
        {"가 나 다", " ", "_", "가_나_다"},
        {"😀😀", "😀", "e", "ee"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("ReplaceAll(\"" + c.text + "\", \"" + c.find + "\", \"" + c.with + "\")");
        EXPECT_EQ(fw::ReplaceAll(c.text, c.find, c.with), c.expected);
    }
}

TEST(EqualsIgnoringCaseTest, ComparesWholeTextsWithoutRegardToCase) {
    struct Case {
        std::string a, b;
        bool equal;
    };
    const std::vector<Case> cases = {
        {"Audio", "audio", true}, {"AUDIO", "audio", true},   {"Audio", "Audio", true},
        {"Audio", "Audi", false}, {"Audio", "Audio ", false}, {"ÉTÉ", "été", true},
        {"Фото", "фОТО", true},   {"파일", "파일", true},     {"파일", "파이", false},
        {"", "", true},           {"a", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.a + "\" vs \"" + c.b + "\"");
        EXPECT_EQ(fw::EqualsIgnoringCase(c.a, c.b), c.equal);
        EXPECT_EQ(fw::EqualsIgnoringCase(c.b, c.a), c.equal);
    }
}

}  // namespace

namespace {

TEST(StringsTest, SplitKeepsEmptyPieces) {
    struct Case {
        const char* text;
        char separator;
        std::vector<std::string> pieces;
    };
    const std::vector<Case> cases = {
        {"27%,8%,15%", ',', {"27%", "8%", "15%"}},
        {"a,,b", ',', {"a", "", "b"}},
        {",", ',', {"", ""}},
        {"", ',', {""}},
        {"파일 이름\t확장자", '\t', {"파일 이름", "확장자"}},
        {".wav;", ';', {".wav", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fw::Split(c.text, c.separator), c.pieces);
    }
}

// Texts that agree over their first bytes, eight or more of them, and differ in letter case or in
// a letter just before, at or after each eighth byte: the order must be that of their lower-case
// forms, however far the bytes agree.
TEST(CompareAsciiLowercaseTest, OrdersAsTheLowerCaseFormsDo) {
    const std::vector<std::string> texts = {
        "",
        "a",
        "A",
        "abcdefg",
        "abcdefgh",
        "ABCDEFGH",
        "abcdefghi",
        "abcdefgHi",
        "abcdefgHI",
        "abcdefgz",
        "abcdefg_",
        "Abcdefghij",
        "abcdefghijklmnop",
        "abcdefghijklmnoP",
        "abcdefghijklmnopq",
        "abcdefghijklmnoQ",
        "abcdefghijklmnoz",
        "ABCDEFGHIJKLMNO[",
        "abcdefghijklmno@",
        "track 000123 - Some Artist",
        "TRACK 000123 - some artist",
        "track 000123 - some artisT!",
    };
    auto sign = [](int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
    for (const auto& a : texts) {
        for (const auto& b : texts) {
            SCOPED_TRACE("\"" + a + "\" and \"" + b + "\"");
            EXPECT_EQ(fw::CompareAsciiLowercase(a, b),
                      sign(fw::AsciiLowercase(a).compare(fw::AsciiLowercase(b))));
            const std::size_t common = fw::CommonPrefixLength(a, b);
            EXPECT_EQ(a.substr(0, common), b.substr(0, common));
            EXPECT_TRUE(common == a.size() || common == b.size() || a[common] != b[common]);
        }
    }
}

}  // namespace
