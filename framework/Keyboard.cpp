#include "framework/Keyboard.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>

namespace fw {

namespace {

// Where there is an X server, it knows which keys are held. Elsewhere the only source is the key
// events, and Qt drops those of a window that a modal box blocks before any application filter
// sees them, a release among them; so the tracker forgets every key whenever a modal session
// starts or ends and whenever the application loses the keyboard. A key that is still held then
// counts again at its next press or auto-repeat.

std::set<int>& Down() {
    static std::set<int> keys;
    return keys;
}

Int32 VirtualCodeOf(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Backspace:
            return Keyboard::kDelete;
        case Qt::Key_Delete:
            return Keyboard::kForwardDelete;
        default:
            return -1;
    }
}

class KeyTracker : public QObject {
public:
    using QObject::QObject;

private:
    // An ignored key event goes on to the receiver's parent, the same event again. A press whose
    // handler ran a modal session reaches the parents only after that session ended, when the
    // key was forgotten and may long be up: so a press counts at its first receiver alone.
    bool IsPropagation(const QEvent* event, QObject* watched) {
        const bool again = event == lastEvent_ && lastReceiver_ && watched != lastReceiver_ &&
                           watched->isWidgetType() && lastReceiver_->isWidgetType() &&
                           static_cast<QWidget*>(watched)->isAncestorOf(
                               static_cast<QWidget*>(lastReceiver_.data()));
        lastEvent_ = event;
        lastReceiver_ = watched;
        return again;
    }

    const QEvent* lastEvent_ = nullptr;
    QPointer<QObject> lastReceiver_;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            // A shortcut may take a press before it becomes a KeyPress; its override query
            // still shows that the key went down.
            case QEvent::KeyPress:
            case QEvent::ShortcutOverride:
            case QEvent::KeyRelease: {
                const auto* key = static_cast<QKeyEvent*>(event);
                const Int32 code = VirtualCodeOf(key->key());
                if (code < 0) {
                    break;
                }
                if (event->type() != QEvent::KeyRelease) {
                    if (!IsPropagation(event, watched)) {
                        Down().insert(code);
                    }
                } else if (!key->isAutoRepeat()) {
                    // An auto-repeated release comes paired with the next press: the key is
                    // still held.
                    Down().erase(code);
                }
                break;
            }
            case QEvent::WindowBlocked:
            case QEvent::WindowUnblocked:
            case QEvent::ApplicationDeactivate:
                Down().clear();
                break;
            case QEvent::ApplicationStateChange:
                if (static_cast<QApplicationStateChangeEvent*>(event)->applicationState() !=
                    Qt::ApplicationActive) {
                    Down().clear();
                }
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }
};

// The X keysyms of each key, by virtual key code (X11/keysymdef.h).
constexpr std::uint32_t kXkBackSpace = 0xff08;
constexpr std::uint32_t kXkDelete = 0xffff;
constexpr std::uint32_t kXkKpDelete = 0xff9f;
constexpr std::uint32_t kXkNumLock = 0xff7f;

// The keypad's Del/. key keeps KP_Delete as its own symbol whatever NumLock says, yet with
// NumLock on it types a dot.
bool IsKeyOf(Int32 virtualKeyCode, std::uint32_t keysym, bool numLock) {
    switch (virtualKeyCode) {
        case Keyboard::kDelete:
            return keysym == kXkBackSpace;
        case Keyboard::kForwardDelete:
            return keysym == kXkDelete || (keysym == kXkKpDelete && !numLock);
        default:
            return false;
    }
}

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

xcb_connection_t* XConnection() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app == nullptr) {
        return nullptr;
    }
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Whether a key of the keycode bears the symbol on any level.
bool Bears(const xcb_get_keyboard_mapping_reply_t& mapping, xcb_keycode_t first,
           xcb_keycode_t keycode, xcb_keysym_t keysym) {
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(&mapping);
    const int perKeycode = mapping.keysyms_per_keycode;
    const int listed = xcb_get_keyboard_mapping_keysyms_length(&mapping) / perKeycode;
    const int index = keycode - first;
    if (keycode < first || index >= listed) {
        return false;
    }
    return std::find(keysyms + index * perKeycode, keysyms + (index + 1) * perKeycode, keysym) !=
           keysyms + (index + 1) * perKeycode;
}

// NumLock is on while the modifier that the Num_Lock key sets is locked; the server reports the
// modifiers' state with the pointer's.
bool NumLockOn(const xcb_get_keyboard_mapping_reply_t& mapping, xcb_keycode_t first,
               const xcb_get_modifier_mapping_reply_t& modifiers, std::uint16_t state) {
    const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(&modifiers);
    const int perModifier = modifiers.keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t keycode = keycodes[modifier * perModifier + i];
            if (keycode != 0 && Bears(mapping, first, keycode, kXkNumLock)) {
                return (state >> modifier) & 1;
            }
        }
    }
    return false;
}

// The server's answer, or nothing where there is no X server or it did not answer. Every request
// goes out before any reply is awaited, so the answer costs one round trip; the mapping is read
// afresh each time, since the user may change the keyboard's layout at any moment.
std::optional<bool> ServerKeyDown(Int32 virtualKeyCode) {
    xcb_connection_t* connection = XConnection();
    if (connection == nullptr || xcb_connection_has_error(connection) != 0) {
        return std::nullopt;
    }
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_iterator_t screen = xcb_setup_roots_iterator(setup);
    if (screen.rem == 0) {
        return std::nullopt;
    }
    const xcb_keycode_t first = setup->min_keycode;
    const auto count = static_cast<std::uint8_t>(setup->max_keycode - first + 1);
    const auto mappingCookie = xcb_get_keyboard_mapping(connection, first, count);
    const auto keymapCookie = xcb_query_keymap(connection);
    const auto modifiersCookie = xcb_get_modifier_mapping(connection);
    const auto pointerCookie = xcb_query_pointer(connection, screen.data->root);
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, FreeReply> mapping(
        xcb_get_keyboard_mapping_reply(connection, mappingCookie, nullptr));
    std::unique_ptr<xcb_query_keymap_reply_t, FreeReply> keymap(
        xcb_query_keymap_reply(connection, keymapCookie, nullptr));
    std::unique_ptr<xcb_get_modifier_mapping_reply_t, FreeReply> modifiers(
        xcb_get_modifier_mapping_reply(connection, modifiersCookie, nullptr));
    std::unique_ptr<xcb_query_pointer_reply_t, FreeReply> pointer(
        xcb_query_pointer_reply(connection, pointerCookie, nullptr));
    if (!mapping || !keymap || !modifiers || !pointer || mapping->keysyms_per_keycode == 0) {
        return std::nullopt;
    }
    const bool numLock = NumLockOn(*mapping, first, *modifiers, pointer->mask);
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perKeycode = mapping->keysyms_per_keycode;
    const int listed = xcb_get_keyboard_mapping_keysyms_length(mapping.get()) / perKeycode;
    for (int i = 0; i < listed; ++i) {
        // Only a key's own, unshifted symbol names it: some layouts put Delete on a shifted
        // level of a letter, which would make that letter a delete key.
        const auto keycode = static_cast<xcb_keycode_t>(first + i);
        const bool held = (keymap->keys[keycode / 8] >> (keycode % 8)) & 1;
        if (held && IsKeyOf(virtualKeyCode, keysyms[i * perKeycode], numLock)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool Keyboard::AsyncKeyDown(Int32 virtualKeyCode) {
    if (const auto server = ServerKeyDown(virtualKeyCode)) {
        return *server;
    }
    return Down().contains(virtualKeyCode);
}

void InstallKeyboardTracking() {
    static bool installed = false;
    if (installed || qApp == nullptr) {
        return;
    }
    installed = true;
    qApp->installEventFilter(new KeyTracker(qApp));
}

}  // namespace fw
