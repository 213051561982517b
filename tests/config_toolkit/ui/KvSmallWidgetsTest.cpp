// The filter box, the combo box and the error frame, driven by real clicks
// and keys on the offscreen platform.
#include "common/KvTestArtifacts.h"
#include "config_toolkit/ui/KvComboBox.h"
#include "config_toolkit/ui/KvErrorFrame.h"
#include "config_toolkit/ui/KvFilterBox.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kv_small_widgets_test {

using namespace orvo::config_toolkit;

// Looked up by object name; the result is nullptr if the box has no such child.
QLineEdit *filterEdit(KvFilterBox &box)
{
    return box.findChild<QLineEdit *>(QStringLiteral("TEST_FILTER"));
}

// Same lookup for the clear button; the test asserts it is not null before use.
QToolButton *clearButton(KvFilterBox &box)
{
    return box.findChild<QToolButton *>(QStringLiteral("TEST_CLEAR_BUTTON"));
}

TEST(KvFilterBox, ReemitsEveryEditAndClearsOnlyWhatIsThere)
{
    KvFilterBox box;
    box.show();
    QLineEdit *edit = filterEdit(box);
    QToolButton *clear = clearButton(box);
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(edit->placeholderText(), "Enter filter text...");
    EXPECT_FALSE(edit->hasFrame());
    // The box draws the frame itself, and the edit inside has none.
    EXPECT_EQ(box.frameStyle(), int(QFrame::StyledPanel));
    EXPECT_FALSE(clear->icon().isNull());
    EXPECT_EQ(clear->toolTip(), "Clear filter");
    EXPECT_TRUE(box.isFilterEmpty());

    QSignalSpy changed(&box, &KvFilterBox::filterTextChanged);
    // Nothing to clear: nothing is announced.
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_EQ(changed.count(), 0);

    // keyClicks types one character at a time, so "c2x" gives three signals, the last carrying the
    // whole text.
    QTest::keyClicks(edit, QStringLiteral("c2x"));
    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.at(2).at(0).toString(), "c2x");
    EXPECT_EQ(box.filterText(), "c2x");
    EXPECT_FALSE(box.isFilterEmpty());
    kvtest::saveArtifactImage(box.grab().toImage(), QStringLiteral("ui/filter_box_text.png"));

    // Clearing non-empty text emits once, with an empty string.
    QTest::mouseClick(clear, Qt::LeftButton);
    ASSERT_EQ(changed.count(), 4);
    EXPECT_EQ(changed.at(3).at(0).toString(), QString());
    EXPECT_TRUE(box.isFilterEmpty());
    kvtest::saveArtifactImage(box.grab().toImage(), QStringLiteral("ui/filter_box_empty.png"));

    // Setting the text from code emits too, the fifth signal, and shows the text in the edit.
    box.setFilterText(QStringLiteral("abc"));
    EXPECT_EQ(changed.count(), 5);
    EXPECT_EQ(edit->text(), "abc");
}

// One filter and text pair, and whether the box should report a match.
struct MatchCase
{
    const char *filter;
    const char *text;
    bool matches;
};

class KvFilterBoxMatches : public ::testing::TestWithParam<MatchCase>
{
};

TEST_P(KvFilterBoxMatches, IsACaseBlindSubstringTest)
{
    const MatchCase &c = GetParam();
    KvFilterBox box;
    // A new box for each case, so no earlier filter text carries over.
    box.setFilterText(QString::fromUtf8(c.filter));
    EXPECT_EQ(box.matches(QString::fromUtf8(c.text)), c.matches)
        << "filter \"" << c.filter << "\" text \"" << c.text << "\"";
}

// Case is ignored, so "abc" finds "xxABCyy". The filter must appear unbroken, so "xxAB Cyy" fails.
// An empty filter matches everything, even an empty text. ".", "[" and "*" are plain characters,
// so "a.c" misses "abc".
INSTANTIATE_TEST_SUITE_P(
    Cases, KvFilterBoxMatches,
    ::testing::Values(MatchCase { "abc", "xxABCyy", true }, MatchCase { "abc", "xxAB Cyy", false },
                      MatchCase { "abc", "ab", false }, MatchCase { "", "", true },
                      MatchCase { "", "anything", true },
                      // A plain substring: pattern characters stand for themselves.
                      MatchCase { "a.c", "abc", false }, MatchCase { "a.c", "xA.Cx", true },
                      MatchCase { "[0]", "blk[0]", true }, MatchCase { "*", "abc", false }));

TEST(KvComboBox, AnnouncesEachOpeningAndOpensAsWideAsItsWidestEntry)
{
    KvComboBox box;
    box.addItem(QStringLiteral("A"));
    // Fixed at 40 pixels, far narrower than the wide entry, so the popup's width cannot come from
    // the box's own width.
    box.setFixedWidth(40);
    box.show();
    const QString wide = QStringLiteral("A RATHER LONG PART NUMBER THAT DOES NOT FIT-0123456789");
    // The receiver fills the entries as the popup is about to open: the
    // popup's width must count them.
    QVector<bool> popupVisibleAtSignal;
    // Adds the wide entry only on the first opening, while count is 1. The second opening finds it
    // already there.
    QObject::connect(&box, &KvComboBox::showingPopup, [&] {
        // Records whether the popup was already visible when the signal came. Both values must be
        // false, so the signal fires before the popup opens.
        popupVisibleAtSignal << box.view()->isVisible();
        if (box.count() == 1)
            box.addItem(wide);
    });
    for (int opening = 0; opening < 2; ++opening) {
        QTest::mouseClick(&box, Qt::LeftButton);
        ASSERT_TRUE(box.view()->isVisible());
        // The popup is at least as wide as the wide entry's text, even though the entry was added
        // during the signal.
        EXPECT_GE(box.view()->width(), box.view()->fontMetrics().horizontalAdvance(wide));
        if (opening == 0)
            kvtest::saveArtifactImage(box.view()->window()->grab().toImage(),
                                      QStringLiteral("ui/combo_box_popup.png"));
        box.hidePopup();
        EXPECT_FALSE(box.view()->isVisible());
    }
    EXPECT_EQ(popupVisibleAtSignal, (QVector<bool> { false, false }));
    // The size policy stays AdjustToContents after both openings.
    EXPECT_EQ(box.sizeAdjustPolicy(), QComboBox::AdjustToContents);
}

// Counts the pixels of a colour close to pure red in a rectangle.
int redPixels(const QImage &image, const QRect &area)
{
    // QRect's right and bottom are inclusive, so the loops cover every pixel of the area. The bool
    // adds 0 or 1 per pixel.
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    }
    return count;
}

TEST(KvErrorFrame, RedBorderOnTheFrameOnlyWhileInvalid)
{
    // Created without a parent; the frame becomes its parent and deletes it with itself.
    auto *edit = new QLineEdit(QStringLiteral("text"));
    KvErrorFrame frame(edit);
    frame.resize(200, 30);
    frame.show();
    // Qt sees a plain QFrame, which the error style's ".QFrame" selector needs.
    EXPECT_STREQ(frame.metaObject()->className(), "QFrame");
    EXPECT_EQ(edit->parentWidget(), &frame);
    // Never told its state: QFrame's own default, no frame.
    EXPECT_EQ(frame.frameShape(), QFrame::NoFrame);
    EXPECT_TRUE(frame.styleSheet().isEmpty());
    // Before setValid is called, the frame has no border and no red anywhere.
    EXPECT_EQ(redPixels(frame.grab().toImage(), frame.rect()), 0);

    frame.setValid(false);
    EXPECT_EQ(frame.frameStyle(), 22);
    EXPECT_EQ(frame.styleSheet(), ".QFrame {border: 1px solid red}");
    // The red style is set on the frame only; the edit's style sheet stays empty.
    EXPECT_TRUE(edit->styleSheet().isEmpty());
    const QImage invalid = frame.grab().toImage();
    kvtest::saveArtifactImage(invalid, QStringLiteral("ui/error_frame_invalid.png"));
    // The whole outline is red; the field inside keeps its own look.
    const QRect outline = frame.rect();
    // Every pixel of the top row is red, so the count equals the width. The same holds for the
    // left column and the height.
    EXPECT_EQ(redPixels(invalid, QRect(outline.topLeft(), QSize(outline.width(), 1))),
              outline.width());
    EXPECT_EQ(redPixels(invalid, QRect(outline.topLeft(), QSize(1, outline.height()))),
              outline.height());
    // Inset by 2 pixels on every side, nothing is red, so the border is 1 pixel and the field is
    // not tinted.
    EXPECT_EQ(redPixels(invalid, outline.adjusted(2, 2, -2, -2)), 0);

    frame.setValid(true);
    // Becoming valid clears both the frame style and the style sheet, and no red remains.
    EXPECT_EQ(frame.frameStyle(), 0);
    EXPECT_TRUE(frame.styleSheet().isEmpty());
    EXPECT_EQ(redPixels(frame.grab().toImage(), frame.rect()), 0);
}

} // namespace kv_small_widgets_test
