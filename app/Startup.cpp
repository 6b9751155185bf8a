#include "app/Startup.h"

#include <array>
#include <memory>

#include "app/App.h"
#include "app/FileTypes.h"
#include "framework/Application.h"
#include "mainwindow/Main.h"

namespace {

void RegisterApplication() {
    fw::Runtime::SetApplication(std::make_shared<App>());
}

void OpenMainWindow() {
    Main::Instance();
}

// The main window's controls read their pictures through the application object, so it stands
// before them.
constexpr std::array<StartupStep, 3> kSteps = {FileTypes::Initialize, RegisterApplication,
                                               OpenMainWindow};

}  // namespace

std::span<const StartupStep> StartupSteps() {
    return kSteps;
}

void StartUp() {
    for (const StartupStep step : StartupSteps()) {
        step();
    }
}
