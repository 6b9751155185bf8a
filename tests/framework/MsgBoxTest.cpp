#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/Dispatch.h"
#include "framework/ModalUI.h"
#include "framework/MsgBox.h"
#include "support/MessageBoxes.h"
#include "support/WindowTestUtil.h"

// Real message boxes, as the toolkit shows them.
namespace {

enum class Resources { None, Folder, File };

// The executable at `executable` within `root`, its folders made, and beside the executable's
// folder a Resources folder, a plain file of that name or nothing.
std::string PlaceExecutable(const QTemporaryDir& root, const QString& executable,
                            Resources resources = Resources::None) {
    const QFileInfo file(root.filePath(executable));
    const QDir bundle(QFileInfo(file.path()).path());
    EXPECT_TRUE(QDir().mkpath(file.path()));
    if (resources == Resources::Folder) {
        EXPECT_TRUE(bundle.mkpath("Resources"));
    } else if (resources == Resources::File) {
        QFile plain(bundle.filePath("Resources"));
        EXPECT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    return file.filePath().toStdString();
}

// Named as a bundle is, after the application's folder: the one that holds the executable's
// folder and the Resources folder beside it. Elsewhere, the executable's own name.
TEST(MsgBoxTitle, IsTheApplicationFoldersName) {
    fw::SetModalUI(nullptr);
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    struct Case {
        std::string executable;
        const char* title;
    };
    const std::vector<Case> cases = {
        {PlaceExecutable(root, "Named Program/bin/tunemill", Resources::Folder), "Named Program"},
        {PlaceExecutable(root, "노래 앱/MacOS/tunemill", Resources::Folder), "노래 앱"},
        {PlaceExecutable(root, "Named/bin/a.out", Resources::Folder), "Named"},
        // Installed among other programs, as a packager would.
        {PlaceExecutable(root, "usr/bin/tunemill"), "tunemill"},
        {PlaceExecutable(root, "opt/Plain/bin/a.out", Resources::File), "a.out"},
        // No folder holds the executable's folder.
        {"/bin/tunemill", "tunemill"},
        {"/tunemill", "tunemill"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.executable);
        testutil::ScopedExecutablePath path(c.executable);
        const auto shown = testutil::BoxesShownBy([] { fw::MsgBox("파일을 찾을 수 없습니다."); });
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title.toStdString(), c.title);
        EXPECT_EQ(shown[0].text.toStdString(), "파일을 찾을 수 없습니다.");
    }
}

TEST(MsgBoxTitle, TitlesTheReportOfAnUnhandledExceptionToo) {
    fw::SetModalUI(nullptr);
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    testutil::ScopedExecutablePath path(
        PlaceExecutable(root, "Named Program/bin/tunemill", Resources::Folder));
    const auto shown =
        testutil::BoxesShownBy([] { fw::Dispatch([] { throw std::runtime_error("broken"); }); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title.toStdString(), "Named Program");
    EXPECT_EQ(shown[0].text.toStdString(),
              "An unhandled exception occurred: std::runtime_error: broken");
}

}  // namespace
