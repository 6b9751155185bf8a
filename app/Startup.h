#pragma once

#include <span>

// What the program does at start-up once the framework has initialised itself, step by step:
// each finished before the next, then the event loop runs.
using StartupStep = void (*)();
std::span<const StartupStep> StartupSteps();

// Takes every step of start-up in turn: what main runs.
void StartUp();
