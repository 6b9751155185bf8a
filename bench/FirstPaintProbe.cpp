// For start-up measurements from outside: linked into the benchmarks' own copy of the
// application and into StartupBench, never into the application a user runs. With
// TUNEMILL_EXIT_AFTER_FIRST_PAINT set, the process writes "first paint" to its error stream once
// a window has been painted, then quits; without it nothing is installed.

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>

namespace {

class FirstPaintWatcher : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!reported_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window()->isVisible()) {
            reported_ = true;
            // Queued, so that it runs once the whole window has been painted and flushed.
            QMetaObject::invokeMethod(
                this,
                [] {
                    std::fputs("first paint\n", stderr);
                    std::fflush(stderr);
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool reported_ = false;
};

// Runs as the application object is made, before any window exists.
void InstallFirstPaintProbe() {
    if (qEnvironmentVariableIsSet("TUNEMILL_EXIT_AFTER_FIRST_PAINT")) {
        auto* watcher = new FirstPaintWatcher;
        watcher->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(watcher);
    }
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallFirstPaintProbe)
