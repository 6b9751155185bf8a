#pragma once

#include <memory>

#include "framework/Application.h"

// The application object: the framework's own, adding nothing.
class App : public fw::Application {
public:
    // The one registered application object.
    static std::shared_ptr<App> Current();
};
