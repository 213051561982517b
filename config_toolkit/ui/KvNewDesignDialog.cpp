#include "KvNewDesignDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace orvo {
namespace config_toolkit {

namespace {

// Marks a field whose content cannot be used, so the user sees why OK does
// nothing.
void showValidState(QLineEdit *edit, bool valid)
{
    edit->setProperty("kvValid", valid);
    edit->setStyleSheet(valid ? QString() : QStringLiteral("QLineEdit { background: #ffd0d0; }"));
}

} // namespace

KvNewDesignDialog::KvNewDesignDialog(QWidget *parent)
    : QDialog(parent), m_fileNameEdit(new QLineEdit(this)), m_libraryEdit(new QLineEdit(this)),
      m_libraryBrowseButton(new QPushButton(tr("Browse..."), this)),
      m_mcuCombo(new QComboBox(this)), m_companionList(new QListWidget(this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setWindowTitle(tr("New Design"));
    m_fileNameEdit->setObjectName(QStringLiteral("fileNameEdit"));
    m_libraryEdit->setObjectName(QStringLiteral("libraryEdit"));
    m_libraryEdit->setReadOnly(true);
    m_libraryBrowseButton->setObjectName(QStringLiteral("libraryBrowseButton"));
    m_mcuCombo->setObjectName(QStringLiteral("mcuCombo"));
    m_companionList->setObjectName(QStringLiteral("companionList"));

    auto *libraryRow = new QHBoxLayout;
    libraryRow->addWidget(m_libraryEdit);
    libraryRow->addWidget(m_libraryBrowseButton);
    auto *form = new QFormLayout;
    form->addRow(tr("Design file:"), m_fileNameEdit);
    form->addRow(tr("Device support library:"), libraryRow);
    form->addRow(tr("MCU:"), m_mcuCombo);
    form->addRow(tr("Companion devices:"), m_companionList);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_buttons);

    connect(m_buttons, &QDialogButtonBox::accepted, this, &KvNewDesignDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &KvNewDesignDialog::reject);
    connect(m_fileNameEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
        updateFileNameValidState();
        emit fileNameChanged(text);
    });
    connect(m_libraryBrowseButton, &QPushButton::clicked, this,
            [this] { emit customDeviceSupportLibraryRequested(m_libraryEdit->text()); });
    // Only the user's own choices are remembered: activated and the item
    // changes come from the user while the lists are not being refilled.
    connect(m_mcuCombo, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        m_userPickedMcu = true;
        m_userMcu = m_mcuCombo->itemText(index);
    });
    connect(m_companionList, &QListWidget::itemChanged, this, [this] {
        m_userPickedCompanions = true;
        m_userCompanions = checkedCompanionMpns();
    });

    m_libraryBrowseButton->setEnabled(m_librarySource != 0);
    updateFileNameValidState();
    updateLibraryValidState();
}

QString KvNewDesignDialog::fileName() const { return m_fileNameEdit->text(); }

QString KvNewDesignDialog::deviceSupportLibraryFileName() const { return m_libraryEdit->text(); }

int KvNewDesignDialog::deviceSupportLibrarySource() const { return m_librarySource; }

QString KvNewDesignDialog::mcuMpn() const { return m_mcuCombo->currentText(); }

QStringList KvNewDesignDialog::checkedCompanionMpns() const
{
    QStringList names;
    for (int row = 0; row < m_companionList->count(); ++row) {
        const QListWidgetItem *item = m_companionList->item(row);
        if (item->checkState() == Qt::Checked)
            names << item->text();
    }
    return names;
}

void KvNewDesignDialog::setFileName(const QString &fileName)
{
    if (fileName == m_fileNameEdit->text())
        return;
    m_fileNameEdit->setText(fileName);
    updateFileNameValidState();
    emit fileNameChanged(fileName);
}

void KvNewDesignDialog::setDeviceSupportLibraryFileName(const QString &path, int source)
{
    if (path == m_libraryEdit->text() && source == m_librarySource)
        return;
    m_libraryEdit->setText(path);
    m_librarySource = source;
    // A command-line override fixes the library for the whole session.
    m_libraryBrowseButton->setEnabled(source != 0);
    updateLibraryValidState();
    emit deviceSupportLibraryFileNameChanged(path);
}

void KvNewDesignDialog::setMpnLists(const KvNewDesignDataUpdate &update, const QString &mcu,
                                    const QStringList &companions)
{
    {
        const QSignalBlocker blockList(m_companionList);
        const QSignalBlocker blockCombo(m_mcuCombo);
        m_mcuCombo->clear();
        m_mcuCombo->addItems(update.mcuNames);
        const int index = m_mcuCombo->findText(m_userPickedMcu ? m_userMcu : mcu);
        if (index >= 0)
            m_mcuCombo->setCurrentIndex(index);

        const QStringList &checked = m_userPickedCompanions ? m_userCompanions : companions;
        m_companionList->clear();
        for (const QString &name : update.companionNames) {
            auto *item = new QListWidgetItem(name, m_companionList);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(checked.contains(name) ? Qt::Checked : Qt::Unchecked);
        }
    }
    setDeviceSupportLibraryFileName(update.libraryPath, update.librarySource);
}

void KvNewDesignDialog::accept()
{
    if (!isValid())
        return;
    QDialog::accept();
}

void KvNewDesignDialog::updateFileNameValidState()
{
    showValidState(m_fileNameEdit, !m_fileNameEdit->text().trimmed().isEmpty());
}

void KvNewDesignDialog::updateLibraryValidState()
{
    showValidState(m_libraryEdit, !m_libraryEdit->text().isEmpty());
}

bool KvNewDesignDialog::isValid() const
{
    return !m_fileNameEdit->text().trimmed().isEmpty() && !m_libraryEdit->text().isEmpty()
        && !m_mcuCombo->currentText().isEmpty();
}

} // namespace config_toolkit
} // namespace orvo
