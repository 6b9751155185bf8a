#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "framework/Dispatch.h"
#include "framework/ModalUI.h"
#include "framework/MsgBox.h"
#include "support/MessageBoxes.h"
#include "support/WindowTestUtil.h"

// Real message boxes, as the toolkit shows them.
namespace {

// Named as a bundle is: after the folder that holds the executable's folder.
TEST(MsgBoxTitle, IsTheApplicationFoldersName) {
    fw::SetModalUI(nullptr);
    struct Case {
        const char* executable;
        const char* title;
    };
    const std::vector<Case> cases = {
        {"/opt/Named Program/bin/tunemill", "Named Program"},
        {"/home/user/노래 앱/MacOS/tunemill", "노래 앱"},
        {"/Named/bin/a.out", "Named"},
        // No folder holds the executable's folder: the executable's own name.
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
    testutil::ScopedExecutablePath path("/opt/Named Program/bin/tunemill");
    const auto shown =
        testutil::BoxesShownBy([] { fw::Dispatch([] { throw std::runtime_error("broken"); }); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title.toStdString(), "Named Program");
    EXPECT_EQ(shown[0].text.toStdString(),
              "An unhandled exception occurred: std::runtime_error: broken");
}

}  // namespace
