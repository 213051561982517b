#include "KvNewDesignDialog.h"

#include "KvComboBox.h"
#include "KvErrorFrame.h"
#include "KvFilterBox.h"

#include "config_toolkit/ui/KvUiHelpers.h"

#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>
#include <QVector>

namespace orvo {
namespace config_toolkit {

namespace newdesigndialog {

// The library source kind of a library given on the command line: nothing
// in the dialog may replace it.
constexpr int kCommandLineSource = 0;

// One icon for every browse button.
QIcon ellipsisIcon() { return sharedThemeIcon(QString(), QStringLiteral(":/images/ellipsis")); }

// A field the user fills only through its browse button: read-only, and
// greyed like a disabled field while it stays enabled, so its text can still
// be selected and copied.
QLineEdit *makePathField(QWidget *parent, const QString &objectName)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setReadOnly(true);
    field->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
    QPalette palette = field->palette();
    const QColor background = palette.color(QPalette::Disabled, field->backgroundRole());
    const QColor foreground = palette.color(QPalette::Disabled, field->foregroundRole());
    palette.setBrush(field->backgroundRole(), QBrush(background));
    palette.setBrush(field->foregroundRole(), QBrush(foreground));
    field->setPalette(palette);
    return field;
}

QPushButton *makeBrowseButton(QWidget *parent, const QString &objectName)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setIcon(ellipsisIcon());
    button->setIconSize(QSize(16, 16));
    button->setFixedWidth(button->sizeHint().width());
    return button;
}

} // namespace newdesigndialog

KvNewDesignDialog::KvNewDesignDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Create Design"));

    auto *fileNameLabel = new QLabel(tr("File name:"), this);
    m_fileNameEdit = newdesigndialog::makePathField(this, QStringLiteral("TEST_FILE_NAME"));
    m_fileNameFrame = new KvErrorFrame(m_fileNameEdit, this);
    updateFileNameValidState();

    QPushButton *fileBrowseButton =
        newdesigndialog::makeBrowseButton(this, QStringLiteral("TEST_FILE_BROWSE"));
    connect(fileBrowseButton, &QPushButton::clicked, this, &KvNewDesignDialog::updateFileName);

    auto *libraryLabel = new QLabel(tr("Library:"), this);
    m_libraryEdit = newdesigndialog::makePathField(this, QStringLiteral("TEST_LIBRARY"));
    m_libraryFrame = new KvErrorFrame(m_libraryEdit, this);
    updateDeviceSupportLibraryValidState();

    m_libraryBrowseButton =
        newdesigndialog::makeBrowseButton(this, QStringLiteral("TEST_LIBRARY_BROWSE"));
    connect(m_libraryBrowseButton, &QPushButton::clicked, this,
            &KvNewDesignDialog::updateDeviceSupportLibrary);

    auto *mcuLabel = new QLabel(tr("MCU device:"), this);
    m_mcuBox = new KvComboBox(this);
    m_mcuBox->setObjectName(QStringLiteral("TEST_MCU"));
    m_mcuBox->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
    m_mcuBox->setEditable(true);
    // Typed text only picks an entry; it never becomes one.
    m_mcuBox->setInsertPolicy(QComboBox::NoInsert);
    connect(m_mcuBox, &QComboBox::currentTextChanged, this,
            &KvNewDesignDialog::updateMcuMpnValidState);
    connect(m_mcuBox, QOverload<int>::of(&QComboBox::activated), this,
            &KvNewDesignDialog::setUserSetMcuMpnsTrue);
    m_mcuFrame = new KvErrorFrame(m_mcuBox, this);
    updateMcuMpnValidState();

    // Part numbers are long: whatever part of one the user remembers finds it.
    m_mcuCompleter = new QCompleter(m_mcuBox->model(), this);
    m_mcuCompleter->setCaseSensitivity(Qt::CaseInsensitive);
    m_mcuCompleter->setCompletionMode(QCompleter::PopupCompletion);
    m_mcuCompleter->setFilterMode(Qt::MatchContains);
    m_mcuBox->setCompleter(m_mcuCompleter);

    m_companionFilter = new KvFilterBox(this);
    m_companionFilter->setObjectName(QStringLiteral("TEST_COMPANION_FILTER"));
    connect(m_companionFilter, &KvFilterBox::filterTextChanged, this,
            &KvNewDesignDialog::updateCompanionFilter);

    m_companionLabel = new QLabel(tr("Companion device(s):"), this);
    m_companionList = new QListWidget(this);
    m_companionList->setObjectName(QStringLiteral("TEST_COMPANIONS"));
    auto *companions = new QVBoxLayout;
    companions->setContentsMargins(0, 0, 0, 0);
    companions->setSpacing(0);
    companions->addWidget(m_companionFilter);
    companions->addWidget(m_companionList);

    auto *grid = new QGridLayout;
    grid->addWidget(fileNameLabel, 0, 0);
    grid->addWidget(m_fileNameFrame, 0, 1);
    grid->addWidget(fileBrowseButton, 0, 2);
    grid->addWidget(libraryLabel, 1, 0);
    grid->addWidget(m_libraryFrame, 1, 1);
    grid->addWidget(m_libraryBrowseButton, 1, 2);
    grid->addWidget(mcuLabel, 2, 0);
    grid->addWidget(m_mcuFrame, 2, 1);
    grid->addWidget(m_companionLabel, 3, 0);
    grid->addLayout(companions, 3, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &KvNewDesignDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout;
    layout->addLayout(grid);
    layout->addWidget(buttons);
    setLayout(layout);
}

QSize KvNewDesignDialog::sizeHint() const
{
    // Paths and part numbers are long: room for them from the start.
    QSize hint = QDialog::sizeHint();
    hint.setWidth(hint.width() * 2);
    return hint;
}

QString KvNewDesignDialog::fileName() const { return m_fileNameEdit->text(); }

QString KvNewDesignDialog::deviceSupportLibraryFileName() const { return m_libraryEdit->text(); }

int KvNewDesignDialog::deviceSupportLibrarySource() const { return m_librarySource; }

QString KvNewDesignDialog::mcuMpn() const { return m_mcuBox->currentText(); }

QStringList KvNewDesignDialog::checkedCompanionMpns() const
{
    QStringList mpns;
    for (int row = 0; row < m_companionList->count(); ++row) {
        const QListWidgetItem *item = m_companionList->item(row);
        if (item->checkState() == Qt::Checked)
            mpns << item->text();
    }
    return mpns;
}

bool KvNewDesignDialog::isFileNameValid() const { return !m_fileNameEdit->text().isEmpty(); }

bool KvNewDesignDialog::isDeviceSupportLibraryValid() const
{
    return !m_libraryEdit->text().isEmpty();
}

bool KvNewDesignDialog::isMcuMpnValid() const
{
    // Only an entry of the list names a device; any letter case will do.
    return m_mcuBox->findData(m_mcuBox->currentText(), Qt::DisplayRole, Qt::MatchFixedString) >= 0;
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
    // A library given on the command line holds for the whole session.
    m_libraryBrowseButton->setEnabled(source != newdesigndialog::kCommandLineSource);
    updateDeviceSupportLibraryValidState();
    // Also when only the kind changed: the caller's lists depend on both.
    emit deviceSupportLibraryFileNameChanged(path);
}

void KvNewDesignDialog::setMpnLists(const KvNewDesignDataUpdate &update, const QString &mcuMpn,
                                    const QStringList &companionMpns)
{
    // Nothing done here is the user's choice.
    disconnect(m_companionList, &QListWidget::itemChanged, this,
               &KvNewDesignDialog::setUserSetCompanionMpnsTrue);
    const QString mcu = m_userSetMcuMpn ? m_mcuBox->currentText() : mcuMpn;
    const QStringList companions = m_userSetCompanionMpns ? checkedCompanionMpns() : companionMpns;
    setMcuMpns(update.mcuNames);
    selectMcuMpn(mcu);
    setCompanionMpns(update.companionNames);
    checkCompanionMpns(companions);
    setDeviceSupportLibraryFileName(update.libraryPath, update.librarySource);
    connect(m_companionList, &QListWidget::itemChanged, this,
            &KvNewDesignDialog::setUserSetCompanionMpnsTrue);
}

void KvNewDesignDialog::accept()
{
    if (!isFileNameValid()) {
        QMessageBox::critical(this, QGuiApplication::applicationDisplayName(),
                              tr("Enter a file name to continue."), QMessageBox::Ok);
        return;
    }
    if (!isMcuMpnValid()) {
        QMessageBox::critical(this, QGuiApplication::applicationDisplayName(),
                              tr("Enter an MCU part number from the drop-down to continue."),
                              QMessageBox::Ok);
        return;
    }
    // A part number typed in another letter case names its entry; the device
    // catalogue knows the device only as listed, so the entry itself is what
    // the dialog answers.
    selectMcuMpn(m_mcuBox->currentText());
    // The library is not checked here: the caller falls back to the default
    // one when none was found.
    QDialog::accept();
}

void KvNewDesignDialog::updateFileName()
{
    QFileDialog dialog(this, tr("Create Design"), QDir::currentPath(), tr("Design files (*.orvo)"));
    dialog.setDefaultSuffix(QStringLiteral(".orvo"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setLabelText(QFileDialog::Accept, tr("OK"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList selected = dialog.selectedFiles();
    if (!selected.isEmpty())
        setFileName(selected.first());
}

void KvNewDesignDialog::updateFileNameValidState() { m_fileNameFrame->setValid(isFileNameValid()); }

void KvNewDesignDialog::updateDeviceSupportLibrary()
{
    // The caller asks for the library and answers through
    // setDeviceSupportLibraryFileName.
    emit customDeviceSupportLibraryRequested(m_libraryEdit->text());
}

void KvNewDesignDialog::updateDeviceSupportLibraryValidState()
{
    m_libraryFrame->setValid(isDeviceSupportLibraryValid());
}

void KvNewDesignDialog::updateMcuMpnValidState() { m_mcuFrame->setValid(isMcuMpnValid()); }

void KvNewDesignDialog::updateCompanionFilter()
{
    // A checked companion stays in view whatever the filter, so the user
    // always sees what will be part of the design.
    for (int row = 0; row < m_companionList->count(); ++row) {
        QListWidgetItem *item = m_companionList->item(row);
        item->setHidden(!m_companionFilter->matches(item->text())
                        && item->checkState() != Qt::Checked);
    }
}

void KvNewDesignDialog::setUserSetMcuMpnsTrue() { m_userSetMcuMpn = true; }

void KvNewDesignDialog::setUserSetCompanionMpnsTrue(QListWidgetItem *)
{
    m_userSetCompanionMpns = true;
}

void KvNewDesignDialog::setMcuMpns(const QStringList &mpns)
{
    m_mcuBox->clear();
    m_mcuBox->addItems(mpns);
    updateMcuMpnValidState();
}

void KvNewDesignDialog::selectMcuMpn(const QString &mpn)
{
    const int index = m_mcuBox->findText(mpn, Qt::MatchFixedString);
    m_mcuBox->setCurrentIndex(index);
    // With no entry selected the field is empty, also when it already had
    // no selection and kept a typed text.
    if (index < 0)
        m_mcuBox->setEditText(QString());
}

void KvNewDesignDialog::setCompanionMpns(const QStringList &mpns)
{
    m_companionList->clear();
    for (const QString &mpn : mpns) {
        auto *item = new QListWidgetItem(mpn);
        item->setData(Qt::CheckStateRole, Qt::Unchecked);
        m_companionList->addItem(item);
    }
}

void KvNewDesignDialog::checkCompanionMpns(const QStringList &mpns)
{
    QSet<QString> wanted;
    for (const QString &mpn : mpns)
        wanted.insert(mpn.toCaseFolded());
    QVector<QListWidgetItem *> checked;
    for (int row = 0; row < m_companionList->count(); ++row) {
        QListWidgetItem *item = m_companionList->item(row);
        const bool isWanted = wanted.contains(item->text().toCaseFolded());
        item->setCheckState(isWanted ? Qt::Checked : Qt::Unchecked);
        if (isWanted)
            checked << item;
    }
    for (QListWidgetItem *item : checked)
        m_companionList->scrollToItem(item, QAbstractItemView::EnsureVisible);
}

} // namespace config_toolkit
} // namespace orvo
