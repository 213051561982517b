/*
 * Presents a property table as a two-level tree model. setProperties builds group nodes holding
 * their visible property nodes, each node knowing its parent and row, and index, parent and
 * rowCount walk that tree through internal pointers. data derives text, icons, fonts, colours and
 * tooltips from each property's state. setData and the context menu's restore actions write the
 * property and then announce a whole-model change. The model owns the nodes, not the properties
 * they point to.
 */
#include "KvPropertyModel.h"

#include "config_toolkit/ui/KvUiHelpers.h"
#include "palpix/common/KvProperties.h"
#include "palpix/common/KvProperty.h"
#include "palpix/common/KvPropertyGroup.h"
#include "palpix/common/KvPropertyString.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFont>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QStringList>
#include <QTimer>

namespace orvo {
namespace palpix {
namespace common {

namespace {

// The three images of the grid, shared by every model.
QIcon lockIcon()
{
    return config_toolkit::sharedThemeIcon(QString(), QStringLiteral(":/images/lock"));
}

QIcon helpIcon()
{
    return config_toolkit::sharedThemeIcon(QString(), QStringLiteral(":/images/help"));
}

QIcon errorIcon()
{
    return config_toolkit::sharedThemeIcon(QStringLiteral("dialog-error"),
                                           QStringLiteral(":/images/error"));
}

QFont boldFont()
{
    QFont font;
    // 75 is bold on Qt's 0 to 99 weight scale.
    font.setWeight(75);
    return font;
}

} // namespace

// Linear search over the direct children by property name, skipping nodes without a property;
// returns the first match or null.
KvPropertyModel::Node *KvPropertyModel::Node::findChild(const QString &name) const
{
    for (const auto &child : children) {
        if (child->property && child->property->name() == name)
            return child.get();
    }
    return nullptr;
}

// Starts with an empty root so every method works before setProperties is called.
KvPropertyModel::KvPropertyModel(const QPalette &palette, QObject *parent)
    : QAbstractItemModel(parent), m_root(std::make_unique<Node>()), m_palette(palette)
{ }

KvPropertyModel::~KvPropertyModel() = default;

// The new tree is built completely before the reset, so views never see it half-built. Hidden
// properties are left out, and a group with no visible property gets no row; e.g. a group of three
// with one hidden gets child rows 0 and 1.
void KvPropertyModel::setProperties(KvProperties *properties)
{
    auto root = std::make_unique<Node>();
    if (properties) {
        for (KvPropertyGroup *group : properties->groups()) {
            auto groupNode = std::make_unique<Node>(group->groupInfo());
            for (KvProperty *property : group->properties()) {
                if (!property->isVisible())
                    continue;
                auto node = std::make_unique<Node>(property);
                // The row is taken before push_back, so it equals the node's position among its
                // siblings.
                node->row = int(groupNode->children.size());
                node->parent = groupNode.get();
                groupNode->children.push_back(std::move(node));
            }
            if (groupNode->children.empty())
                continue;
            groupNode->row = int(root->children.size());
            groupNode->parent = root.get();
            root->children.push_back(std::move(groupNode));
        }
    }
    beginResetModel();
    m_root.swap(root);
    endResetModel();
    // The old tree (now in root) dies here, after the views have let go.
}

// An invalid index stands for the root, which is how top-level rows are addressed.
KvPropertyModel::Node *KvPropertyModel::nodeOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<Node *>(index.internalPointer()) : m_root.get();
}

// Static so delegates can call it with just an index; the model check keeps other models' internal
// pointers from being read as nodes. For a group row this returns the group's info property.
KvProperty *KvPropertyModel::propertyOf(const QModelIndex &index)
{
    if (!index.isValid() || !qobject_cast<const KvPropertyModel *>(index.model()))
        return nullptr;
    return static_cast<Node *>(index.internalPointer())->property;
}

// hasIndex checks row and column against rowCount and columnCount, so at() stays in range; both
// columns of a row share one node.
QModelIndex KvPropertyModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    Node *node = nodeOf(parent);
    return createIndex(row, column, node->children.at(std::size_t(row)).get());
}

// Group rows have an invalid parent; a property row's parent is its group at column 0, using the
// row stored when the tree was built.
QModelIndex KvPropertyModel::parent(const QModelIndex &index) const
{
    if (!index.isValid())
        return QModelIndex();
    Node *parentNode = static_cast<Node *>(index.internalPointer())->parent;
    if (!parentNode || parentNode == m_root.get())
        return QModelIndex();
    return createIndex(parentNode->row, 0, parentNode);
}

int KvPropertyModel::rowCount(const QModelIndex &parent) const
{
    // Only column 0 has children, as Qt's tree views expect.
    if (parent.column() > 0)
        return 0;
    return int(nodeOf(parent)->children.size());
}

int KvPropertyModel::columnCount(const QModelIndex &) const { return 2; }

QVariant KvPropertyModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const Node *node = static_cast<Node *>(index.internalPointer());
    const KvProperty *property = node->property;
    if (!property)
        return QVariant();
    // Top-level rows are always groups, since setProperties puts only group nodes under the root.
    const bool groupRow = node->parent == m_root.get();
    const bool nameColumn = index.column() == 0;
    const QString error = property->errorText();
    const bool hasError = !error.isEmpty();

    switch (role) {
    case Qt::DisplayRole:
        if (nameColumn)
            return property->displayName();
        // An editable property always shows its value text, even when it has read-only text.
        if (!property->isEditable() && !property->readOnlyText().isEmpty())
            return property->readOnlyText();
        return property->valueText();
    case Qt::DecorationRole:
        // The name cell shows an error icon before a help icon; the value cell gets a lock only on
        // a non-editable property row, never on a group row.
        if (nameColumn) {
            if (hasError)
                return errorIcon();
            if (!property->toolTip().isEmpty())
                return helpIcon();
            return QVariant();
        }
        if (!groupRow && !property->isEditable())
            return lockIcon();
        return QVariant();
    case Qt::EditRole:
        // Editors receive the raw value, not its text; the name column has no edit value.
        return nameColumn ? QVariant() : property->value();
    case Qt::ToolTipRole:
        if (nameColumn) {
            if (hasError)
                return tr("Error: %1").arg(error);
            if (!property->toolTip().isEmpty())
                return property->toolTip();
            return QVariant();
        } else if (!groupRow) {
            QStringList lines;
            if (property->differsFromProject())
                lines.append(tr("Project: %1").arg(property->projectValueText()));
            if (property->differsFromDefault())
                lines.append(tr("Default: %1").arg(property->defaultValueText()));
            if (hasError)
                lines.append(tr("Error: %1").arg(error));
            if (!lines.isEmpty())
                return lines.join(QLatin1Char('\n'));
        }
        return QVariant();
    case Qt::FontRole:
        if (groupRow)
            return boldFont();
        // Bold marks a value that differs from its project or default value; group rows are bold
        // in both columns.
        if (!nameColumn && (property->differsFromProject() || property->differsFromDefault()))
            return boldFont();
        return QVariant();
    case Qt::BackgroundRole:
        if (groupRow)
            return m_palette.color(QPalette::Active, QPalette::Midlight);
        return QVariant();
    case Qt::ForegroundRole:
        if (!groupRow && !property->isEditable())
            return m_palette.color(QPalette::Disabled, QPalette::WindowText);
        return QVariant();
    case Qt::CheckStateRole:
        // Only editable boolean values report a check state.
        if (!nameColumn && property->isEditable()) {
            const QVariant value = property->value();
            if (value.type() == QVariant::Bool)
                return value.toBool() ? Qt::Checked : Qt::Unchecked;
        }
        return QVariant();
    default:
        return QVariant();
    }
}

bool KvPropertyModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Edits and check-box toggles both reach the property's setValue.
    if (!index.isValid() || (role != Qt::EditRole && role != Qt::CheckStateRole))
        return false;
    KvProperty *property = static_cast<Node *>(index.internalPointer())->property;
    if (!property)
        return false;
    property->setValue(value);
    // The view is still committing the edit; it repaints once it is done.
    QTimer::singleShot(0, this, SLOT(refreshData()));
    return true;
}

QVariant KvPropertyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 0:
        return tr("Name");
    case 1:
        return tr("Value");
    default:
        return QVariant();
    }
}

// Only the value column gains flags. A boolean becomes checkable instead of editable, so it
// toggles in place without an editor; other values are editable only when the property allows it.
Qt::ItemFlags KvPropertyModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractItemModel::flags(index);
    if (!index.isValid() || index.column() != 1)
        return result;
    const KvProperty *property = static_cast<Node *>(index.internalPointer())->property;
    if (!property)
        return result;
    if (property->value().type() == QVariant::Bool)
        result |= Qt::ItemIsUserCheckable;
    else if (property->isEditable())
        result |= Qt::ItemIsEditable;
    return result;
}

// Invalid corners and an empty role list stand for the whole model: views re-query and repaint,
// and nothing is rebuilt.
void KvPropertyModel::refreshData() { emit dataChanged(QModelIndex(), QModelIndex(), {}); }

// Returns true only when a menu was shown, so the caller can consume the event; other buttons,
// empty space and rows without anything to restore return false.
bool KvPropertyModel::handleMousePress(QAbstractItemView *view, QMouseEvent *event)
{
    if (event->button() != Qt::RightButton)
        return false;
    const QModelIndex index = view->indexAt(event->pos());
    if (!index.isValid())
        return false;
    QMenu *menu = createContextMenu(view, static_cast<Node *>(index.internalPointer())->property);
    if (!menu)
        return false;
    // popup does not block, and the menu deletes itself once closed.
    menu->popup(event->globalPos());
    return true;
}

// A menu is made only for an editable property that differs from its project or default value,
// with one action per difference.
QMenu *KvPropertyModel::createContextMenu(QWidget *parent, KvProperty *property)
{
    if (!property || !property->isEditable())
        return nullptr;
    const bool fromProject = property->differsFromProject();
    const bool fromDefault = property->differsFromDefault();
    if (!fromProject && !fromDefault)
        return nullptr;
    auto *menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The raw pointer travels in the action's data and is read back by senderProperty, so the
    // property must outlive the menu.
    const QVariant address = QVariant::fromValue(static_cast<void *>(property));
    if (fromProject) {
        QAction *action = menu->addAction(tr("To project value"));
        action->setData(address);
        connect(action, SIGNAL(triggered()), this, SLOT(propertyRestoreValue()));
    }
    if (fromDefault) {
        QAction *action = menu->addAction(tr("To default value"));
        action->setData(address);
        connect(action, SIGNAL(triggered()), this, SLOT(propertyRestoreDefValue()));
    }
    return menu;
}

// Returns null unless the sender is an action whose data converts to void*.
KvProperty *KvPropertyModel::senderProperty(QObject *sender)
{
    const auto *action = qobject_cast<QAction *>(sender);
    if (!action)
        return nullptr;
    const QVariant data = action->data();
    if (!data.canConvert<void *>())
        return nullptr;
    return static_cast<KvProperty *>(data.value<void *>());
}

void KvPropertyModel::propertyRestoreValue()
{
    KvProperty *property = senderProperty(sender());
    if (!property)
        return;
    // The refresh after the restore repaints the value together with its bold mark and tooltip.
    property->restoreProjectValue();
    refreshData();
}

void KvPropertyModel::propertyRestoreDefValue()
{
    KvProperty *property = senderProperty(sender());
    if (!property)
        return;
    property->restoreDefaultValue();
    refreshData();
}

} // namespace common
} // namespace palpix
} // namespace orvo
