// The toolkit's Gui side, under the QApplication of the Gui suites.
#include "config_toolkit/ui/KvDialogUserPrompt.h"
#include "config_toolkit/ui/KvUiHelpers.h"

#include "config_toolkit/KvApplicationInfo.h"
#include "config_toolkit/KvNotice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;

namespace {

// The core queries must report a widget-based graphical application under the suites'
// QApplication. After initApplicationInfo, the generator name is the display name followed by the
// four numbers joined with dots, so 2, 0, 0 and 1483 give " 2.0.0.1483".
TEST(KvToolkitUi, CoreSeesTheGraphicalApplication)
{
    EXPECT_TRUE(isGraphicalApplication());
    EXPECT_TRUE(isWidgetApplication());
    EXPECT_EQ(applicationDisplayName(), QGuiApplication::applicationDisplayName());
    initApplicationInfo(QStringLiteral("PalPix Configurator"), 2, 0, 0, 1483);
    // A graphical application names itself by its display name.
    EXPECT_EQ(generatorName(), QGuiApplication::applicationDisplayName() + " 2.0.0.1483");
}

// The error type carries the "dialog-error" icon name. Its icon must be non-null and keep the same
// cacheKey when asked for twice, so the same icon data comes back each time.
TEST(KvToolkitUi, NoticeIcons)
{
    const KvNoticeType &error = errorNoticeType();
    EXPECT_EQ(error.iconName, "dialog-error");
    const QIcon icon = noticeTypeIcon(error);
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(noticeTypeIcon(error).cacheKey(), icon.cacheKey());
    // A type built here from only a number and two names gets a null icon.
    EXPECT_TRUE(
        noticeTypeIcon(KvNoticeType(20, QStringLiteral("Warning"), QStringLiteral("Warnings")))
            .isNull());
}

TEST(KvToolkitUi, DialogPromptAsksAboutANewerFormat)
{
    KvDialogUserPrompt prompt;
    for (const auto button : { QMessageBox::Yes, QMessageBox::No }) {
        QString shown;
        // With zero delay the timer fires inside the event loop of the prompt's modal box. The
        // lambda reads the box text and clicks the chosen button, so acceptNewerFormat returns
        // true only for Yes.
        QTimer::singleShot(0, [&shown, button] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown = box->text();
            box->button(button)->click();
        });
        EXPECT_EQ(prompt.acceptNewerFormat(QStringLiteral("Tool 1.0"), 2, 3),
                  button == QMessageBox::Yes);
        // The message names the tool, the highest version it accepts (2) and the version loaded
        // (3).
        EXPECT_EQ(shown,
                  "Tool 1.0 expect configuration version 2 or less but 3 is loaded. Do you want "
                  "to proceed?");
    }
}

// Counts the focus events a widget receives.
class FocusEvents : public QObject
{
public:
    // Returning false lets every event still reach the widget, so the filter only counts.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut)
            ++out;
        else if (event->type() == QEvent::FocusIn)
            ++in;
        return false;
    }
    int out = 0;
    int in = 0;
};

TEST(KvToolkitUi, CommittingTheFocusedEditorRefocusesIt)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new QLineEdit;
    layout->addWidget(edit);
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    // Some platforms never move focus to the editor; the test is then skipped rather than failed.
    if (QApplication::focusWidget() != edit)
        GTEST_SKIP() << "the platform gives no focus";
    FocusEvents events;
    // The filter goes in after setFocus, so only focus changes caused by commitFocusedWidget are
    // counted.
    edit->installEventFilter(&events);
    commitFocusedWidget();
    // The editor loses its focus, which commits what is typed, and gets it back.
    EXPECT_EQ(events.out, 1);
    EXPECT_EQ(events.in, 1);
    EXPECT_EQ(QApplication::focusWidget(), edit);
}

TEST(KvToolkitUi, DrawTextLinesPaintsRightAligned)
{
    QImage image(9000, 400, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // Once drawing is done the painter is left with the font drawTextLines set: Times, 10
        // points, DemiBold. That is checked while the painter still exists, and closing the scope
        // then ends it so the image can be read.
        drawTextLines(painter, 0, 10, { QStringLiteral("one"), QStringLiteral("two") }, true);
        EXPECT_EQ(painter.font().family(), "Times");
        EXPECT_EQ(painter.font().pointSize(), 10);
        EXPECT_EQ(painter.font().weight(), QFont::DemiBold);
    }
    // Ink only in the right half of the box.
    int leftInk = 0;
    int rightInk = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Any non-white pixel left of x = 4500, half the 9000-pixel width, counts as left ink,
            // and the rest as right ink.
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                ++(x < 4500 ? leftInk : rightInk);
        }
    }
    EXPECT_EQ(leftInk, 0);
    EXPECT_GT(rightInk, 0);
}

} // namespace
