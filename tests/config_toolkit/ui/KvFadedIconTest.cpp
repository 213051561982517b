// The faded icon: the source drawn at half opacity into a pixmap of the size
// the source gives, which then serves every mode and state.
#include "config_toolkit/ui/KvUiHelpers.h"

#include "config_toolkit/KvNotice.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace orvo::config_toolkit;

// Opaque red on the left half, transparent on the right.
QIcon fadedTestSource(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size / 2; ++x)
            image.setPixelColor(x, y, QColor(255, 0, 0));
    }
    return QIcon(QPixmap::fromImage(image));
}

QImage fadedTestImage(const QIcon &icon, QIcon::Mode mode, QIcon::State state)
{
    return icon.pixmap(QSize(16, 16), mode, state).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(KvFadedIcon, HalfOpacityInEveryModeAndState)
{
    const QIcon faded = makeFadedIcon(fadedTestSource(16), QSize(16, 16));
    ASSERT_FALSE(faded.isNull());
    const QImage normal = fadedTestImage(faded, QIcon::Normal, QIcon::Off);
    ASSERT_EQ(normal.size(), QSize(16, 16));
    const QColor inked = normal.pixelColor(3, 9);
    EXPECT_NEAR(inked.alpha(), 128, 1);
    EXPECT_NEAR(inked.red(), 255, 2);
    EXPECT_EQ(inked.green(), 0);
    EXPECT_EQ(normal.pixelColor(12, 9).alpha(), 0);
    for (const auto mode : { QIcon::Normal, QIcon::Active, QIcon::Disabled }) {
        for (const auto state : { QIcon::Off, QIcon::On })
            EXPECT_EQ(fadedTestImage(faded, mode, state), normal) << mode << state;
    }
    // The style tints it for a selection, as it does any icon without a
    // pixmap of its own for that mode.
    EXPECT_EQ(fadedTestImage(faded, QIcon::Selected, QIcon::Off).size(), QSize(16, 16));
}

TEST(KvFadedIcon, KeepsTheSizeTheSourceGives)
{
    // An icon never scales a pixmap up: asked for 32, a 16 source gives 16.
    const QIcon faded = makeFadedIcon(fadedTestSource(16), QSize(32, 32));
    EXPECT_EQ(faded.availableSizes(QIcon::Disabled, QIcon::On), QList<QSize>({ QSize(16, 16) }));
    // Asked for 16, a 32 source is scaled down before fading.
    const QIcon smaller = makeFadedIcon(fadedTestSource(32), QSize(16, 16));
    EXPECT_EQ(smaller.availableSizes(QIcon::Disabled, QIcon::On), QList<QSize>({ QSize(16, 16) }));
}

TEST(KvFadedIcon, NullStaysNull) { EXPECT_TRUE(makeFadedIcon(QIcon(), QSize(16, 16)).isNull()); }

TEST(KvFadedIcon, SideEffectKindShowsTheWarningFaded)
{
    const KvNoticeType &sideEffect = sideEffectNoticeType();
    EXPECT_TRUE(sideEffect.fadedIcon);
    EXPECT_EQ(sideEffect.iconName, "dialog-warning");
    EXPECT_EQ(sideEffect.iconFallback, ":/images/warning");

    const QIcon warning = noticeTypeIcon(warningNoticeType());
    const QIcon faded = noticeTypeIcon(sideEffect);
    ASSERT_FALSE(warning.isNull());
    ASSERT_FALSE(faded.isNull());
    EXPECT_NE(faded.cacheKey(), warning.cacheKey());
    EXPECT_EQ(noticeTypeIcon(sideEffect).cacheKey(), faded.cacheKey());
    EXPECT_EQ(fadedTestImage(faded, QIcon::Normal, QIcon::Off),
              fadedTestImage(makeFadedIcon(warning, QSize(16, 16)), QIcon::Normal, QIcon::Off));

    // No pixel is more than half opaque, and the warning does show.
    const QImage image = fadedTestImage(faded, QIcon::Normal, QIcon::Off);
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            EXPECT_LE(image.pixelColor(x, y).alpha(), 128);
            inked += image.pixelColor(x, y).alpha() > 0;
        }
    }
    EXPECT_GT(inked, 0);
}

} // namespace
