#pragma once

#include "config_toolkit/ui/KvNewDesignDataUpdate.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QCompleter;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace orvo {
namespace config_toolkit {

class KvComboBox;
class KvErrorFrame;
class KvFilterBox;

// Asks what a new design file is made of: its file name, its device-support
// library, its MCU (by part number, MPN) and any companion devices. It reads
// no devices and creates no files: the caller fills the lists
// (setMpnLists) and refills them whenever the file name or the library
// changes, which the dialog announces through its signals. Input is checked
// in place: each checked field sits in a frame that turns red while invalid.
//
// Library source kinds: 0 given on the command line, 1 custom (a design
// file's hint or chosen by the user), 2 default location, 3 SDK.
class KvNewDesignDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KvNewDesignDialog(QWidget *parent = nullptr);

    QSize sizeHint() const override;

    QString fileName() const;
    QString deviceSupportLibraryFileName() const;
    int deviceSupportLibrarySource() const;
    QString mcuMpn() const;
    QStringList checkedCompanionMpns() const;

    bool isFileNameValid() const;
    bool isDeviceSupportLibraryValid() const;
    bool isMcuMpnValid() const;

    void setFileName(const QString &fileName);
    void setDeviceSupportLibraryFileName(const QString &path, int source);
    // Refills the MCU and companion lists and takes the update's library.
    // What the user picked by hand wins over the given MCU and companions.
    void setMpnLists(const KvNewDesignDataUpdate &update, const QString &mcuMpn,
                     const QStringList &companionMpns);

public slots:
    void accept() override;
    void updateFileName();
    void updateFileNameValidState();
    void updateDeviceSupportLibrary();
    void updateDeviceSupportLibraryValidState();
    void updateMcuMpnValidState();
    void updateCompanionFilter();
    void setUserSetMcuMpnsTrue();
    void setUserSetCompanionMpnsTrue(QListWidgetItem *item);

signals:
    void fileNameChanged(const QString &fileName);
    void deviceSupportLibraryFileNameChanged(const QString &deviceSupportLibraryFileName);
    void customDeviceSupportLibraryRequested(const QString &deviceSupportLibraryFileName);

private:
    void setMcuMpns(const QStringList &mpns);
    void selectMcuMpn(const QString &mpn);
    void setCompanionMpns(const QStringList &mpns);
    void checkCompanionMpns(const QStringList &mpns);

    KvErrorFrame *m_fileNameFrame = nullptr;
    QLineEdit *m_fileNameEdit = nullptr;
    KvErrorFrame *m_libraryFrame = nullptr;
    QLineEdit *m_libraryEdit = nullptr;
    QPushButton *m_libraryBrowseButton = nullptr;
    KvErrorFrame *m_mcuFrame = nullptr;
    KvComboBox *m_mcuBox = nullptr;
    QCompleter *m_mcuCompleter = nullptr;
    KvFilterBox *m_companionFilter = nullptr;
    QLabel *m_companionLabel = nullptr;
    QListWidget *m_companionList = nullptr;
    int m_librarySource = 2;
    // Set by the user's own picks (never by a refill) and never cleared:
    // from then on refills keep the user's choice.
    bool m_userSetMcuMpn = false;
    bool m_userSetCompanionMpns = false;
};

} // namespace config_toolkit
} // namespace orvo
