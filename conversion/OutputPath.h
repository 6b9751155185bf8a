#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "framework/Core.h"

// Whether a file of this folder and name must not be written for the source at hand: the list
// names it, or this run of the program made it from another source. The folder is written as
// the list's folder column holds it, without the slash that joins it to the name.
using TakenName = std::function<bool(std::string_view folder, std::string_view name)>;

// Where the MP3 of a source goes, beside it: the first ".wma", ".wav", ".aac", ".m4a" and ".ogg"
// of the file's name each become ".mp3", then the first ".mp3" takes the bit rate ("-128k.mp3"),
// letter case ignored. The folder is never searched, so no output lands in another folder.
//
// That name is kept only when it is an MP3's name that no one else has: when the steps give a
// name that does not end in ".mp3" (the source's own, or "x-128k.mp3e club.wav" from a ".wave"
// inside the name), or a taken one, the output is the source's path with "-128k.mp3" (its bit
// rate) appended. When that too is taken there is no name that is safe to write: nullopt.
std::optional<std::string> OutputPath(const std::string& inputPath, fw::Int32 bitrate,
                                      const TakenName& taken = nullptr);
