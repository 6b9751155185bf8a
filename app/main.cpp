#include "app/FileTypes.h"
#include "app/Startup.h"
#include "framework/Application.h"
#include "framework/Dispatch.h"

int main(int argc, char** argv) {
    fw::Runtime runtime(argc, argv);
    bool started = false;
    fw::Dispatch([&] {
        StartUp();
        started = true;
    });
    // Without its window the application has nothing to show: end instead of idling unseen.
    const int status = started ? runtime.Run() : 1;
    runtime.ReleaseGlobals();
    FileTypes::pAudio.reset();
    return status;
}
