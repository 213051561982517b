#pragma once

#include "config_toolkit/ui/KvNewDesignDataUpdate.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace orvo {
namespace config_toolkit {

// Asks for what a new design is made of: its file, its MCU, its companion
// devices and the device-support library they come from. The device lists
// are filled from outside (setMpnLists) whenever the file or the library
// changes; what the user picked by hand survives such refills.
class KvNewDesignDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KvNewDesignDialog(QWidget *parent = nullptr);

    QString fileName() const;
    QString deviceSupportLibraryFileName() const;
    int deviceSupportLibrarySource() const;
    QString mcuMpn() const;
    QStringList checkedCompanionMpns() const;

    void setFileName(const QString &fileName);
    void setDeviceSupportLibraryFileName(const QString &path, int source);
    void setMpnLists(const KvNewDesignDataUpdate &update, const QString &mcu,
                     const QStringList &companions);

public slots:
    void accept() override;

signals:
    void fileNameChanged(const QString &fileName);
    void deviceSupportLibraryFileNameChanged(const QString &path);
    void customDeviceSupportLibraryRequested(const QString &currentPath);

private:
    void updateFileNameValidState();
    void updateLibraryValidState();
    bool isValid() const;

    QLineEdit *m_fileNameEdit;
    QLineEdit *m_libraryEdit;
    QPushButton *m_libraryBrowseButton;
    QComboBox *m_mcuCombo;
    QListWidget *m_companionList;
    QDialogButtonBox *m_buttons;
    int m_librarySource = 2;
    // The user's own picks, kept across refills of the lists.
    bool m_userPickedMcu = false;
    QString m_userMcu;
    bool m_userPickedCompanions = false;
    QStringList m_userCompanions;
};

} // namespace config_toolkit
} // namespace orvo
