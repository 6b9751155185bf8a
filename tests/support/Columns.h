#pragma once

#include "framework/Core.h"

// The columns of the main window's list, by what they hold; the one place tests name them.
namespace column {

inline constexpr fw::Int32 kName = 0;
inline constexpr fw::Int32 kExtension = 1;
inline constexpr fw::Int32 kFolder = 2;
inline constexpr fw::Int32 kRating = 3;
inline constexpr fw::Int32 kProgress = 4;
inline constexpr fw::Int32 kButtons = 5;
inline constexpr fw::Int32 kNumber = 6;
inline constexpr fw::Int32 kStatus = 7;

}  // namespace column
