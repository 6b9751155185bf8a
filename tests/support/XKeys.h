#pragma once

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

// Keys pressed and released for real in the X server that the test runs on, through XTEST
// (xdotool): the server's key state changes as it does under a user's fingers, and the key
// events reach the focused window as the platform delivers them.
namespace xkeys {

inline bool OnX() {
    return QGuiApplication::platformName() == "xcb";
}

// True when xdotool ran and succeeded. It closes its display before it exits, which waits for
// the server to have done what it asked: the key state has changed by the time this returns.
inline bool Xdotool(const QStringList& args) {
    QProcess xdotool;
    xdotool.start("xdotool", args);
    return xdotool.waitForFinished(10000) && xdotool.exitStatus() == QProcess::NormalExit &&
           xdotool.exitCode() == 0;
}

// A key held down in the server from Press() until Release() or the end of the guard: a key
// left down there would stay down for every test after this one.
class HeldKey {
public:
    explicit HeldKey(QString keysym) : keysym_(std::move(keysym)) {}
    ~HeldKey() {
        if (down_) {
            Release();
        }
    }
    HeldKey(const HeldKey&) = delete;
    HeldKey& operator=(const HeldKey&) = delete;

    bool Press() {
        down_ = true;
        return Xdotool({"keydown", keysym_});
    }
    bool Release() {
        down_ = false;
        return Xdotool({"keyup", keysym_});
    }

private:
    QString keysym_;
    bool down_ = false;
};

// Presses and releases a key.
inline bool Tap(const QString& keysym) {
    return Xdotool({"key", keysym});
}

// The presses that reach a widget, by the key Qt reports for each.
class PressesReaching : public QObject {
public:
    explicit PressesReaching(QWidget* widget) { widget->installEventFilter(this); }

    int count = 0;
    int lastKey = 0;

    // Waits until a press after the `before`-th has arrived.
    bool WaitForPressAfter(int before) {
        return QTest::qWaitFor([&] { return count > before; }, 5000);
    }
    // Taps a key in the server; the key that its press reached the widget as, or 0.
    int Tap(const QString& keysym) {
        const int before = count;
        return xkeys::Tap(keysym) && WaitForPressAfter(before) ? lastKey : 0;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            ++count;
            lastKey = static_cast<QKeyEvent*>(event)->key();
        }
        return QObject::eventFilter(watched, event);
    }
};

// NumLock set in the server for the life of the guard, and off again after it. Whether it is on
// is read from what the keypad's Del/. key types into the widget that has the keyboard.
class NumLock {
public:
    NumLock(PressesReaching& presses, bool on) : presses_(presses) { ok_ = Set(on); }
    ~NumLock() { Set(false); }
    NumLock(const NumLock&) = delete;
    NumLock& operator=(const NumLock&) = delete;

    bool Ok() const { return ok_; }

private:
    bool Set(bool on) {
        const int wanted = on ? Qt::Key_Period : Qt::Key_Delete;
        for (int i = 0; i < 2; ++i) {
            const int typed = presses_.Tap("KP_Delete");
            if (typed == wanted) {
                return true;
            }
            if (typed == 0 || presses_.Tap("Num_Lock") == 0) {
                return false;
            }
        }
        return false;
    }

    PressesReaching& presses_;
    bool ok_ = false;
};

}  // namespace xkeys
