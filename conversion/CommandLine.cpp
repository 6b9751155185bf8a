#include "conversion/CommandLine.h"

#include <string_view>

#include "framework/Strings.h"

std::string QuotedForShell(const std::string& text) {
    std::string quoted;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t valid = fw::ValidUtf8Length(std::string_view(text).substr(start));
        quoted += fw::ReplaceAll(text.substr(start, valid), "'", "'\\''");
        if (start + valid < text.size()) {
            // A byte that is not UTF-8 could not pass through the line's text: the shell makes
            // it, as printf's octal escape, between double quotes so that it stays in the word.
            const auto byte = static_cast<unsigned char>(text[start + valid]);
            const std::string octal = {'\\', static_cast<char>('0' + (byte >> 6)),
                                       static_cast<char>('0' + ((byte >> 3) & 7)),
                                       static_cast<char>('0' + (byte & 7))};
            quoted.append("'\"$(printf '").append(octal).append("')\"'");
        }
        start += valid + 1;
    }
    return quoted;
}

std::string FfmpegCommandLine(const std::string& resourcesPath, const std::string& inputPath,
                              fw::Int32 bitrate, const std::string& outputPath) {
    std::string line = "'";
    line.append(QuotedForShell(resourcesPath))
        .append("/ffmpeg' -i '")
        .append(QuotedForShell(inputPath))
        .append("' -y -ab ")
        .append(fw::Str(bitrate))
        .append("k -f mp3 '")
        .append(QuotedForShell(outputPath))
        .append("'");
    return line;
}
