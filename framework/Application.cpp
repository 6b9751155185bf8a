#include "framework/Application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "framework/FolderItem.h"
#include "framework/Keyboard.h"
#include "framework/QtGraphics.h"
#include "framework/Shell.h"
#include "framework/Window.h"

namespace fw {

namespace {

std::shared_ptr<Application>& Current() {
    static std::shared_ptr<Application> app;
    return app;
}

std::string& ExecutableOverride() {
    static std::string path;
    return path;
}

}  // namespace

struct Runtime::Impl {
    std::unique_ptr<QApplication> app;
    QTranslator toolkitTexts;
};

std::shared_ptr<FolderItem> Application::ExecutableFile() const {
    return std::make_shared<FolderItem>(Runtime::ExecutablePath());
}

Runtime::Runtime(int& argc, char** argv) : impl_(std::make_unique<Impl>()) {
    impl_->app = std::make_unique<QApplication>(argc, argv);
    // What the toolkit draws itself (the dialogs' buttons and labels, a message box's button)
    // speaks the desktop's language, as a platform's own dialogs do; the program's texts are
    // never translated. Loaded before any window exists, so nothing is drawn in English first.
    // Without a translation for the locale nothing changes. A right-to-left language would also
    // mirror the program's window, which is laid out by its own coordinates: the direction stays.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    if (impl_->toolkitTexts.load(QLocale::system(), "qtbase", "_",
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&impl_->toolkitTexts);
    }
    // Headings, toolbar captions and message boxes are the desktop's own text: "System".
    QFont font = QApplication::font();
    font.setFamily(SystemFamily());
    QApplication::setFont(font);
    InstallKeyboardTracking();
    InstallQuitOnTerminationSignals();
}

Runtime::~Runtime() {
    ReleaseGlobals();
    impl_->app.reset();
}

int Runtime::Run() {
    return QApplication::exec();
}

void Runtime::ReleaseGlobals() {
    Window::CloseAll();
    Current().reset();
}

void Runtime::SetApplication(std::shared_ptr<Application> app) {
    Current() = std::move(app);
}

std::shared_ptr<Application> Runtime::CurrentApplication() {
    return Current();
}

void Runtime::SetExecutablePath(const std::string& path) {
    ExecutableOverride() = path;
}

std::string Runtime::ExecutablePath() {
    if (!ExecutableOverride().empty()) {
        return ExecutableOverride();
    }
    return QCoreApplication::applicationFilePath().toStdString();
}

}  // namespace fw
