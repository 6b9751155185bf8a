/*
 * Shows the program's modal dialogs and pop-up menus, through Qt unless a caller installs another
 * ModalUI with SetModalUI, which CurrentModalUI then returns instead. QtModalUI runs each message
 * box, file or folder chooser and menu modally with exec, and gives back nothing when the user
 * cancels. ScriptedModalUI does not show anything: it records every request in order and answers
 * each from its own queue, giving nothing once that queue is empty.
 */
#include "framework/ModalUI.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>

#include "framework/Application.h"
#include "framework/Mouse.h"
#include "framework/Window.h"

namespace fw {

namespace {

// A null window gives a dialog with no parent widget.
QWidget* ParentWidget(Window* parent) {
    return parent ? static_cast<QWidget*>(parent->Widget()) : nullptr;
}

// A file dialog whose name filter also holds for a name the user types: such a name of another
// type keeps the dialog open instead of being returned.
class FilteredFileDialog : public QFileDialog {
public:
    FilteredFileDialog(QWidget* parent, const QString& caption, QStringList patterns)
        : QFileDialog(parent, caption), patterns_(std::move(patterns)) {
        if (!patterns_.isEmpty()) {
            setNameFilter(patterns_.join(' '));
        }
    }

    // A typed name that matches none of the patterns returns here without closing the dialog. A
    // folder still goes on to the base accept, which handles it.
    void accept() override {
        const QStringList files = selectedFiles();
        if (!patterns_.isEmpty() && !files.isEmpty() && !QFileInfo(files.front()).isDir() &&
            !QDir::match(patterns_, QFileInfo(files.front()).fileName())) {
            return;
        }
        QFileDialog::accept();
    }

private:
    QStringList patterns_;
};

// The application is named as a bundle names it, after its folder: the one that holds the
// executable's folder and the Resources folder beside it (build/Tunemill/bin/tunemill is
// "Tunemill"). An executable outside such a folder, as /usr/bin/tunemill, keeps its own name.
QString ApplicationName() {
    const QFileInfo executable(QString::fromStdString(Runtime::ExecutablePath()));
    const QDir folder(QFileInfo(executable.path()).path());
    const QString name = QFileInfo(folder.path()).fileName();
    // An executable directly under the root, as /bin/tunemill, gives a folder of "/" and so an
    // empty name; it keeps the executable's own name.
    if (name.isEmpty() || !QFileInfo(folder.filePath("Resources")).isDir()) {
        return executable.fileName();
    }
    return name;
}

class QtModalUI : public ModalUI {
public:
    void ShowMessage(const std::string& text) override {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(ApplicationName());
        box.setText(QString::fromStdString(text));
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
    }

    std::optional<std::string> ChooseFile(Window* parent, const std::string& prompt,
                                          const std::vector<std::string>& extensions) override {
        QStringList patterns;
        // A leading dot is optional, so "mp3" and ".MP3" both give *.mp3 and *.MP3. A mixed-case
        // extension such as "Mp3" matches only all-lower or all-upper names.
        for (const auto& ext : extensions) {
            QString e = QString::fromStdString(ext);
            if (e.startsWith('.')) {
                e.remove(0, 1);
            }
            // Offer the extension in both cases: names on disk are case-sensitive here.
            patterns << "*." + e.toLower() << "*." + e.toUpper();
        }
        FilteredFileDialog dialog(ParentWidget(parent), QString::fromStdString(prompt), patterns);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setLabelText(QFileDialog::LookIn, QString::fromStdString(prompt));
        // A cancelled dialog, or one that selected nothing, gives no file.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return std::nullopt;
        }
        return dialog.selectedFiles().front().toStdString();
    }

    std::optional<std::string> ChooseFolder(Window* parent, const std::string& prompt) override {
        const QString dir =
            QFileDialog::getExistingDirectory(ParentWidget(parent), QString::fromStdString(prompt));
        // getExistingDirectory gives an empty string when the user cancels.
        if (dir.isEmpty()) {
            return std::nullopt;
        }
        return dir.toStdString();
    }

    std::optional<int> PopUpMenu(const std::vector<MenuEntry>& entries) override {
        QMenu menu;
        std::vector<QAction*> actions;
        for (const auto& entry : entries) {
            // A separator still takes a place in actions, so that the index returned below is the
            // entry's own index in entries.
            if (entry.text == "-") {
                actions.push_back(menu.addSeparator());
                continue;
            }
            QAction* action = menu.addAction(QString::fromStdString(entry.text));
            action->setEnabled(entry.enabled);
            actions.push_back(action);
        }
        // At the click that asked for it: the cursor may have moved on since, and under a
        // platform without a pointer it is nowhere in particular.
        const auto at = MouseDownPosition();
        QAction* chosen = menu.exec(at ? QPoint(at->x, at->y) : QCursor::pos());
        // A menu dismissed without a choice gives a null chosen, which matches no entry.
        for (std::size_t i = 0; i < actions.size(); ++i) {
            if (actions[i] == chosen && chosen != nullptr) {
                return static_cast<int>(i);
            }
        }
        return std::nullopt;
    }
};

// Holds the installed override for the whole process. It is empty until SetModalUI is called.
std::shared_ptr<ModalUI>& Installed() {
    static std::shared_ptr<ModalUI> ui;
    return ui;
}

}  // namespace

ModalUI& ToolkitModalUI() {
    static QtModalUI toolkit;
    return toolkit;
}

ModalUI& CurrentModalUI() {
    auto& installed = Installed();
    return installed ? *installed : ToolkitModalUI();
}

// Passing an empty pointer goes back to the Qt dialogs.
void SetModalUI(std::shared_ptr<ModalUI> ui) {
    Installed() = std::move(ui);
}

void ScriptedModalUI::ShowMessage(const std::string& text) {
    // A message has no answer; it is only recorded.
    requests.push_back({"message", text, {}, {}});
}

std::optional<std::string> ScriptedModalUI::ChooseFile(Window*, const std::string& prompt,
                                                       const std::vector<std::string>& extensions) {
    requests.push_back({"file", prompt, extensions, {}});
    if (fileAnswers.empty()) {
        return std::nullopt;
    }
    auto answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

std::optional<std::string> ScriptedModalUI::ChooseFolder(Window*, const std::string& prompt) {
    requests.push_back({"folder", prompt, {}, {}});
    if (folderAnswers.empty()) {
        return std::nullopt;
    }
    auto answer = folderAnswers.front();
    folderAnswers.pop_front();
    return answer;
}

std::optional<int> ScriptedModalUI::PopUpMenu(const std::vector<MenuEntry>& entries) {
    requests.push_back({"menu", {}, {}, entries});
    if (menuAnswers.empty()) {
        return std::nullopt;
    }
    auto answer = menuAnswers.front();
    menuAnswers.pop_front();
    return answer;
}

// The texts of all message requests, in the order they were made.
std::vector<std::string> ScriptedModalUI::Messages() const {
    std::vector<std::string> out;
    for (const auto& r : requests) {
        if (r.kind == "message") {
            out.push_back(r.text);
        }
    }
    return out;
}

}  // namespace fw
