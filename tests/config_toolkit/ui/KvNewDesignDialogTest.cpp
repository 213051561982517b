// The new-design dialog's own rules: changes announced only when something
// changed, the library button only without a command-line override, and the
// lists refilled around the user's own picks.
#include "common/KvTestArtifacts.h"
#include "config_toolkit/ui/KvNewDesignDialog.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;

namespace {

TEST(KvNewDesignDialog, StartsEmptyWithTheDefaultLibraryKind)
{
    KvNewDesignDialog dialog;
    EXPECT_EQ(dialog.fileName(), QString());
    EXPECT_EQ(dialog.deviceSupportLibraryFileName(), QString());
    EXPECT_EQ(dialog.deviceSupportLibrarySource(), 2);
}

TEST(KvNewDesignDialog, AnnouncesOnlyRealChanges)
{
    KvNewDesignDialog dialog;
    QSignalSpy fileChanged(&dialog, &KvNewDesignDialog::fileNameChanged);
    QSignalSpy libraryChanged(&dialog, &KvNewDesignDialog::deviceSupportLibraryFileNameChanged);
    dialog.setFileName(QString());
    dialog.setFileName(QStringLiteral("a.orvo"));
    dialog.setFileName(QStringLiteral("a.orvo"));
    EXPECT_EQ(fileChanged.count(), 1);

    auto *browse = dialog.findChild<QPushButton *>(QStringLiteral("libraryBrowseButton"));
    dialog.setDeviceSupportLibraryFileName(QStringLiteral("/l/devicesupport.xml"), 2);
    dialog.setDeviceSupportLibraryFileName(QStringLiteral("/l/devicesupport.xml"), 2);
    EXPECT_TRUE(browse->isEnabled());
    // The same path under another kind is a change: an override fixes the
    // library, so the button goes.
    dialog.setDeviceSupportLibraryFileName(QStringLiteral("/l/devicesupport.xml"), 0);
    EXPECT_FALSE(browse->isEnabled());
    kvtest::saveArtifactImage(dialog.grab().toImage(),
                              QStringLiteral("ui/new_design_dialog_override.png"));
    ASSERT_EQ(libraryChanged.count(), 2);
    EXPECT_EQ(libraryChanged.at(1).at(0).toString(), "/l/devicesupport.xml");

    QSignalSpy requested(&dialog, &KvNewDesignDialog::customDeviceSupportLibraryRequested);
    dialog.setDeviceSupportLibraryFileName(QStringLiteral("/l/devicesupport.xml"), 1);
    QTest::mouseClick(browse, Qt::LeftButton);
    ASSERT_EQ(requested.count(), 1);
    EXPECT_EQ(requested.at(0).at(0).toString(), "/l/devicesupport.xml");
}

TEST(KvNewDesignDialog, RefillKeepsTheUsersPicksElseTakesTheGivenOnes)
{
    KvNewDesignDialog dialog;
    const KvNewDesignDataUpdate update({ "M1", "M2" }, { "C1", "C2", "C3" },
                                       QStringLiteral("/l/devicesupport.xml"), 1);
    dialog.setMpnLists(update, QStringLiteral("M2"), { "C3", "C1" });
    EXPECT_EQ(dialog.mcuMpn(), "M2");
    EXPECT_EQ(dialog.checkedCompanionMpns(), (QStringList { "C1", "C3" })); // list order
    EXPECT_EQ(dialog.deviceSupportLibrarySource(), 1);

    auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("mcuCombo"));
    QTest::keyClick(combo, Qt::Key_Up); // the user picks M1
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("companionList"));
    list->item(0)->setCheckState(Qt::Unchecked); // and unchecks C1
    dialog.setMpnLists(update, QStringLiteral("M2"), { "C2" });
    EXPECT_EQ(dialog.mcuMpn(), "M1");
    EXPECT_EQ(dialog.checkedCompanionMpns(), QStringList { "C3" });
    kvtest::saveArtifactImage(dialog.grab().toImage(),
                              QStringLiteral("ui/new_design_dialog_refilled.png"));
}

} // namespace
