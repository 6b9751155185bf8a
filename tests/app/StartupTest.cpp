/*
 * Checks what start-up sets up: the Audio file type and its lookups by name and by file name, the
 * application object, the title of message boxes, the order of StartupSteps and the result of
 * StartUp, and the rule by which GetApplicationBundleResources finds its folder. The tests share
 * program-wide state: FileTypes::pAudio, the registered application and the open Main window. Each
 * test that takes the type or the application down restores it before it ends.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "app/App.h"
#include "app/FileTypes.h"
#include "app/Resources.h"
#include "app/Startup.h"
#include "framework/FileType.h"
#include "framework/FolderItem.h"
#include "framework/ModalUI.h"
#include "framework/MsgBox.h"
#include "framework/ToolbarItem.h"
#include "framework/Window.h"
#include "mainwindow/Main.h"
#include "support/MessageBoxes.h"
#include "support/WindowTestUtil.h"

namespace {

TEST(AudioFileType, HasTheFourDocumentedFields) {
    ASSERT_NE(FileTypes::pAudio, nullptr);
    EXPECT_EQ(FileTypes::pAudio->Name, "Audio");
    // Extensions is one text separated by semicolons, each entry with its leading dot.
    EXPECT_EQ(FileTypes::pAudio->Extensions, ".wma;.wav;.aac;.m4a;.ogg;.mp3");
    // A MIME-like text, not a four-character type code.
    EXPECT_EQ(FileTypes::pAudio->MacType, "audio/WMA");
    EXPECT_EQ(FileTypes::pAudio->MacType.size(), 9u);
    EXPECT_TRUE(FileTypes::pAudio->MacCreator.empty());
}

TEST(AudioFileType, IsRegisteredUnderItsNameInAnyLetterCase) {
    for (const char* name : {"Audio", "audio", "AUDIO", "aUdIo"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(fw::FileTypeNamed(name), FileTypes::pAudio);
    }
    // The lookup ignores letter case but not length: a shorter name, a longer one, a trailing
    // blank or the empty name finds nothing.
    for (const char* name : {"Audi", "Audio ", "Audios", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(fw::FileTypeNamed(name), nullptr);
    }
}

TEST(AudioFileType, ClaimsExactlyItsSixExtensions) {
    struct Case {
        const char* name;
        bool audio;
    };
    // Only the last extension counts, in any letter case, whatever comes before it: blanks, Korean
    // letters or another dotted part. A trailing blank, a missing dot, an underscore in place of
    // the dot or a longer extension does not match.
    const std::vector<Case> cases = {
        {"a.wma", true},       {"a.wav", true},          {"a.aac", true},
        {"a.m4a", true},       {"a.ogg", true},          {"a.mp3", true},
        {"A.WMA", true},       {"SONG.WAV", true},       {"x.AAC", true},
        {"x.M4A", true},       {"x.Ogg", true},          {"x.Mp3", true},
        {"my song.mp3", true}, {"노래.mp3", true},       {"archive.zip.mp3", true},
        {"notes.txt", false},  {"lossless.flac", false}, {"a.mp4", false},
        {"a.mp3.txt", false},  {"a.mp3 ", false},        {"mp3", false},
        {"a_mp3", false},      {"a.wave", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileTypes::pAudio->Matches(c.name), c.audio);
        // A file's type, as the folder scan and the drop test see it, names the registered type.
        EXPECT_EQ(fw::TypeOfFileName(c.name), c.audio ? "Audio" : "");
    }
}

TEST(AudioFileType, RegistrationEndsWhenTheTypeIsReleasedAndReturnsWithInitialize) {
    // What shut-down does: releasing the program-wide value ends the registration.
    const std::weak_ptr<fw::FileType> released = FileTypes::pAudio;
    FileTypes::pAudio.reset();
    EXPECT_TRUE(released.expired());
    EXPECT_EQ(fw::FileTypeNamed("audio"), nullptr);
    EXPECT_EQ(fw::TypeOfFileName("a.mp3"), "");

    // Registers the type again, so the tests that follow find it as before.
    FileTypes::Initialize();
    ASSERT_NE(FileTypes::pAudio, nullptr);
    EXPECT_EQ(fw::FileTypeNamed("audio"), FileTypes::pAudio);
    EXPECT_EQ(FileTypes::pAudio->Name, "Audio");
    EXPECT_EQ(FileTypes::pAudio->Extensions, ".wma;.wav;.aac;.m4a;.ogg;.mp3");
    EXPECT_EQ(fw::TypeOfFileName("a.mp3"), "Audio");
}

TEST(ApplicationObject, IsTheOneRegisteredAndKnowsTheExecutable) {
    const auto app = App::Current();
    ASSERT_NE(app, nullptr);
    // App::Current is the same object that the runtime holds as its application, and it returns
    // that object on every call.
    EXPECT_EQ(std::static_pointer_cast<fw::Application>(app), fw::Runtime::CurrentApplication());
    EXPECT_EQ(App::Current(), app);

    // A path with a blank in it comes back unchanged from ExecutableFile while the scoped path is
    // in force.
    testutil::ScopedExecutablePath path("/opt/Some App/bin/tunemill");
    ASSERT_NE(app->ExecutableFile(), nullptr);
    EXPECT_EQ(app->ExecutableFile()->NativePath(), "/opt/Some App/bin/tunemill");
}

// The executable is "tunemill"; the user knows the program as its window and its folder name
// it. The name is the folder's, so a box before the application object stands bears it too.
TEST(ApplicationFolder, NamesTheProgramInItsMessageBoxes) {
    fw::SetModalUI(nullptr);
    const auto app = fw::Runtime::CurrentApplication();
    // The title stays the same with or without a registered application. The saved application is
    // put back afterwards.
    for (const bool registered : {true, false}) {
        SCOPED_TRACE(registered ? "application registered" : "no application yet");
        fw::Runtime::SetApplication(registered ? app : nullptr);
        const auto boxes = testutil::BoxesShownBy([] { fw::MsgBox("파일을 찾을 수 없습니다."); });
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title.toStdString(), "Tunemill");
    }
    fw::Runtime::SetApplication(app);
}

// What of start-up stands: the file type Audio, the application object, the main window.
std::vector<std::string> Standing() {
    std::vector<std::string> what;
    if (fw::FileTypeNamed("Audio") != nullptr) {
        what.push_back("type Audio");
    }
    if (App::Current() != nullptr) {
        what.push_back("App");
    }
    if (fw::Window::FindOpen<Main>() != nullptr) {
        what.push_back("Main");
    }
    return what;
}

// Back to where the framework stands once it has initialised itself.
void UndoStartUp() {
    if (const auto window = fw::Window::FindOpen<Main>()) {
        window->Close();
    }
    FileTypes::pAudio.reset();
    fw::Runtime::SetApplication(nullptr);
}

// Each step of start-up finished before the next, each doing its own part alone.
TEST(StartUp, SetsUpTheTypeThenTheApplicationThenTheMainWindow) {
    UndoStartUp();
    // The first entry must be empty, which shows that UndoStartUp took everything down; each step
    // must then add exactly the next part.
    std::vector<std::vector<std::string>> after = {Standing()};
    for (const StartupStep step : StartupSteps()) {
        step();
        after.push_back(Standing());
    }
    EXPECT_EQ(after,
              (std::vector<std::vector<std::string>>{
                  {}, {"type Audio"}, {"type Audio", "App"}, {"type Audio", "App", "Main"}}));
    // The steps leave the type and the application standing; only the window is closed here.
    if (const auto window = fw::Window::FindOpen<Main>()) {
        window->Close();
    }
}

// Start-up as main runs it leaves all of it standing, the window with the pictures that its
// controls found through the application object.
TEST(StartUp, AsMainRunsItLeavesTheTypeTheApplicationAndTheWindowStanding) {
    UndoStartUp();
    StartUp();
    EXPECT_EQ(Standing(), (std::vector<std::string>{"type Audio", "App", "Main"}));
    EXPECT_EQ(fw::TypeOfFileName("song.wav"), "Audio");
    const auto window = fw::Window::FindOpen<Main>();
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window->TBPlay().Image(), nullptr);
    EXPECT_NE(window->TBConvert().Image(), nullptr);
    window->Close();
}

TEST(ResourcesFolder, IsBesideTheExecutablesFolder) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    struct Case {
        std::string executable;
        std::string resources;
    };
    const std::string root = tmp.path().toStdString();
    // The rule takes the parent of the executable's folder and appends Resources, whatever that
    // folder is called and whatever blanks or Korean letters the path holds. An executable in /bin
    // gives /Resources.
    const std::vector<Case> cases = {
        {root + "/Tunemill/bin/tunemill", root + "/Tunemill/Resources"},
        {root + "/My App 2/MacOS/tunemill", root + "/My App 2/Resources"},
        {root + "/노래 앱/bin/tunemill", root + "/노래 앱/Resources"},
        {"/bin/tunemill", "/Resources"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.executable);
        testutil::ScopedExecutablePath path(c.executable);
        const auto resources = GetApplicationBundleResources();
        ASSERT_NE(resources, nullptr);
        EXPECT_EQ(resources->NativePath(), c.resources);
        EXPECT_EQ(resources->Name(), "Resources");
    }
}

TEST(ResourcesFolder, IsGivenWhetherOrNotItExists) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    testutil::ScopedExecutablePath path(tmp.filePath("nowhere/bin/tunemill").toStdString());
    const auto resources = GetApplicationBundleResources();
    ASSERT_NE(resources, nullptr);
    // The path follows from the executable's location alone, so a folder that does not exist is
    // still returned, and Exists tells the two cases apart.
    EXPECT_EQ(resources->NativePath(), tmp.filePath("nowhere/Resources").toStdString());
    EXPECT_FALSE(resources->Exists());
}

TEST(ResourcesFolder, IsNoneWhenTheExecutableLiesInTheRoot) {
    // The root has no parent, so the rule finds no folder to look in.
    testutil::ScopedExecutablePath path("/tunemill");
    EXPECT_EQ(GetApplicationBundleResources(), nullptr);
}

TEST(ResourcesFolder, OfTheBuiltApplicationHoldsTheTenPictures) {
    const auto resources = GetApplicationBundleResources();
    ASSERT_NE(resources, nullptr);
    EXPECT_TRUE(QString::fromStdString(resources->NativePath()).endsWith("/Tunemill/Resources"))
        << resources->NativePath();
    // Five pictures, each with its mask: ten files in all.
    for (const char* name :
         {"convert.tiff", "convert_mask.tiff", "file.tiff", "file_mask.tiff", "folder.tiff",
          "folder_mask.tiff", "play.tiff", "play_mask.tiff", "stop.tiff", "stop_mask.tiff"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(resources->Child(name)->Exists());
    }
}

}  // namespace
