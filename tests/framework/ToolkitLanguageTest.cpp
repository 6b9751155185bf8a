/*
 * Checks that the toolkit's own dialog texts (file dialog labels and buttons, the folder dialog's
 * button, the message box's button) follow the environment's locale, while the program's prompt
 * and message pass through unchanged. The language is fixed when the application starts, so each
 * case runs this same test again as a child process with a marker variable set. The child opens
 * the real dialogs through ShownTexts, prints each text as a "shown key=value" line and returns.
 * The parent parses those lines into a map, compares it with an expected table, and requires the
 * child's standard error to be empty apart from one known platform line.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/ModalUI.h"
#include "framework/MsgBox.h"

// The language of what the toolkit draws around the program's texts is chosen when the
// application starts, from the locale of its environment: each case is a process of its own.
namespace {

using Texts = std::map<std::string, std::string>;

// Its presence in the environment switches the test body into child mode; RunChild sets it to 1
// for every child, and the parent never sets it for itself.
constexpr const char* kChildVariable = "TUNEMILL_TOOLKIT_LANGUAGE_CHILD";

// Words that the toolkit translates itself: the program's texts pass untouched all the same.
constexpr const char* kPrompt = "Open";
constexpr const char* kMessage = "Cancel";

std::string Text(const QString& s) {
    return s.toStdString();
}

// Runs `show`, which opens one modal dialog, and reads the dialog as soon as it is up.
void ReadModal(const std::function<void()>& show, const std::function<void(QWidget&)>& read) {
    // show() blocks inside the dialog's own event loop, so the reading has to come from a timer
    // that fires within that loop. The timer is started before show() for that reason, and it
    // checks every 5 ms until a visible modal widget exists.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) {
            return;
        }
        // Stopping first keeps read() to a single run, even if closing the dialog lets another
        // tick through.
        poll.stop();
        read(*modal);
        // QMessageBox is itself a QDialog, so it has to be tested first to be accepted rather than
        // rejected; either way the dialog closes and show() returns.
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            box->accept();
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        }
    });
    poll.start();
    show();
}

std::string Label(QWidget& dialog, const char* name) {
    auto* label = dialog.findChild<QLabel*>(name);
    // An absent widget yields "(missing)", which shows up as a mismatch against the expected table
    // instead of a crash.
    return label != nullptr ? Text(label->text()) : "(missing)";
}

std::string Button(QWidget& dialog, QDialogButtonBox::StandardButton which) {
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    auto* button = buttons != nullptr ? buttons->button(which) : nullptr;
    return button != nullptr ? Text(button->text()) : "(missing)";
}

// What the real dialogs show, read in this process.
Texts ShownTexts() {
    // Passing nullptr clears any modal UI set earlier in this process before the real dialogs are
    // opened.
    fw::SetModalUI(nullptr);
    Texts shown;
    // The prompt serves as the file dialog's title and, per the expected tables, also as its
    // look-in label, so both must stay untranslated.
    ReadModal([] { fw::CurrentModalUI().ChooseFile(nullptr, kPrompt, {".wav"}); },
              [&](QWidget& dialog) {
                  shown["file.title"] = Text(dialog.windowTitle());
                  shown["file.lookIn"] = Label(dialog, "lookInLabel");
                  shown["file.name"] = Label(dialog, "fileNameLabel");
                  shown["file.type"] = Label(dialog, "fileTypeLabel");
                  shown["file.open"] = Button(dialog, QDialogButtonBox::Open);
                  shown["file.cancel"] = Button(dialog, QDialogButtonBox::Cancel);
              });
    ReadModal(
        [] { fw::CurrentModalUI().ChooseFolder(nullptr, kPrompt); },
        [&](QWidget& dialog) { shown["folder.open"] = Button(dialog, QDialogButtonBox::Open); });
    ReadModal([] { fw::MsgBox(kMessage); },
              [&](QWidget& w) {
                  auto& box = static_cast<QMessageBox&>(w);
                  shown["box.text"] = Text(box.text());
                  const auto buttons = box.buttons();
                  // Anything but exactly one button reads "(not one)", so an extra button fails
                  // the comparison.
                  shown["box.button"] =
                      buttons.size() == 1 ? Text(buttons.front()->text()) : "(not one)";
              });
    // Every expected table, Arabic included, asks for left to right: the program's window
    // direction must not follow the locale.
    shown["direction"] = QApplication::isLeftToRight() ? "left to right" : "right to left";
    return shown;
}

// What one child run left behind: the parsed texts, its standard error minus the filtered line,
// and its raw standard output, kept for failure messages.
struct ChildRun {
    Texts shown;
    std::string errors;
    std::string output;
};

// This test's executable once more, in the given environment. Without translations, it runs as
// a link beside a qt.conf that points at a translations folder that does not exist.
ChildRun RunChild(const std::map<QString, QString>& locale, bool withoutTranslations) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Inherited locale variables are removed first so that only the case's own take effect; the
    // case with no locale at all depends on this.
    for (const char* name : {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"}) {
        env.remove(name);
    }
    for (const auto& [name, value] : locale) {
        env.insert(name, value);
    }
    env.insert(kChildVariable, "1");

    QString program = QCoreApplication::applicationFilePath();
    // The temporary folder and the link inside it are removed when this function returns, after
    // the child has finished.
    QTemporaryDir linked;
    if (withoutTranslations) {
        EXPECT_TRUE(linked.isValid());
        const QString copy = linked.filePath("test");
        // If the hard link cannot be made, for instance across file systems, a plain copy is used
        // instead.
        if (::link(QFile::encodeName(program).constData(), QFile::encodeName(copy).constData()) !=
            0) {
            EXPECT_TRUE(QFile::copy(program, copy));
        }
        QFile conf(linked.filePath("qt.conf"));
        EXPECT_TRUE(conf.open(QIODevice::WriteOnly));
        // The prefix and plugins stay those of the real installation so the platform plugin still
        // loads; only Translations points into a subfolder that is never created.
        conf.write(QString("[Paths]\nPrefix=%1\nPlugins=%2\nTranslations=%3\n")
                       .arg(QLibraryInfo::path(QLibraryInfo::PrefixPath),
                            QLibraryInfo::path(QLibraryInfo::PluginsPath),
                            linked.filePath("translations"))
                       .toUtf8());
        conf.close();
        program = copy;
    }

    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    child.setProcessEnvironment(env);
    // The filter runs just this test in the child, so the child does not rerun the rest of the
    // suite.
    child.start(program,
                {QString("--gtest_filter=%1.%2").arg(info->test_suite_name(), info->name())});
    EXPECT_TRUE(child.waitForFinished(120000));
    ChildRun run;
    // The offscreen platform's word on every dialog it shows is no one's to mend.
    for (const QString& line : QString::fromUtf8(child.readAllStandardError()).split('\n')) {
        if (!line.isEmpty() && line != "This plugin does not support propagateSizeHints()") {
            run.errors += Text(line) + "\n";
        }
    }
    run.output = Text(QString::fromUtf8(child.readAllStandardOutput()));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << run.output << run.errors;
    EXPECT_EQ(child.exitCode(), 0) << run.output << run.errors;
    for (const QString& line : QString::fromStdString(run.output).split('\n')) {
        if (line.startsWith("shown ")) {
            const auto at = line.indexOf('=');
            // "shown " is six characters, and the key ends at the first '=': "shown box.button=OK"
            // gives key "box.button" and text "OK".
            run.shown[Text(line.mid(6, at - 6))] = Text(line.mid(at + 1));
        }
    }
    return run;
}

// An ampersand marks a mnemonic as the toolkit stores it; title, look-in label and message box
// text are the program's own words.
const Texts kEnglish = {
    {"file.name", "File &name:"},   {"file.type", "Files of type:"}, {"file.open", "&Open"},
    {"file.cancel", "Cancel"},      {"folder.open", "&Choose"},      {"box.button", "OK"},
    {"file.title", kPrompt},        {"file.lookIn", kPrompt},        {"box.text", kMessage},
    {"direction", "left to right"},
};

const Texts kKorean = {
    {"file.name", "파일 이름(&N):"}, {"file.type", "파일 형식:"}, {"file.open", "열기(&O)"},
    {"file.cancel", "취소"},         {"folder.open", "선택(&C)"}, {"box.button", "확인"},
    {"file.title", kPrompt},         {"file.lookIn", kPrompt},    {"box.text", kMessage},
    {"direction", "left to right"},
};

// A right-to-left language: the dialogs speak it, and the program's window keeps its direction.
const Texts kArabic = {
    {"file.name", "ا&سم الملفّ:"},   {"file.type", "الملفّات من النّوع:"}, {"file.open", "ا&فتح"},
    {"file.cancel", "ألغِ"},         {"folder.open", "ا&ختر"},           {"box.button", "حسنًا"},
    {"file.title", kPrompt},        {"file.lookIn", kPrompt},           {"box.text", kMessage},
    {"direction", "left to right"},
};

TEST(ToolkitLanguage, TheToolkitsOwnTextsFollowTheLocaleAndTheProgramsStayAsGiven) {
    if (!qEnvironmentVariableIsEmpty(kChildVariable)) {
        for (const auto& [key, text] : ShownTexts()) {
            std::printf("shown %s=%s\n", key.c_str(), text.c_str());
        }
        return;
    }
    const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Without the Korean file installed, every translated case would fail; this stops the test
    // with one clear reason instead.
    ASSERT_TRUE(QFile::exists(translations + "/qtbase_ko.qm"))
        << "set-up installs the toolkit's translations";

    struct Case {
        const char* what;
        std::map<QString, QString> locale;
        bool withoutTranslations;
        const Texts& expected;
    };
    const std::vector<Case> cases = {
        {"Korean", {{"LANG", "ko_KR.UTF-8"}}, false, kKorean},
        {"Korean without an encoding", {{"LANG", "ko_KR"}}, false, kKorean},
        {"Arabic", {{"LANG", "ar_EG.UTF-8"}}, false, kArabic},
        {"the C locale", {{"LANG", "C.UTF-8"}}, false, kEnglish},
        {"no locale at all", {}, false, kEnglish},
        // The toolkit has a translation to English too: loaded, it changes nothing.
        {"English", {{"LANG", "en_US.UTF-8"}}, false, kEnglish},
        // The category of messages decides, and LC_ALL decides over everything.
        {"Korean messages", {{"LANG", "C.UTF-8"}, {"LC_MESSAGES", "ko_KR.UTF-8"}}, false, kKorean},
        {"LC_ALL over LANG", {{"LANG", "ko_KR.UTF-8"}, {"LC_ALL", "C.UTF-8"}}, false, kEnglish},
        {"a language the toolkit has no translation for",
         {{"LANG", "sw_KE.UTF-8"}},
         false,
         kEnglish},
        {"no translations installed", {{"LANG", "ko_KR.UTF-8"}}, true, kEnglish},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ChildRun run = RunChild(c.locale, c.withoutTranslations);
        EXPECT_EQ(run.shown, c.expected) << run.output;
        // Nothing found, nothing said.
        EXPECT_EQ(run.errors, "");
    }
}

}  // namespace
