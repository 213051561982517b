#pragma once

#include <QAbstractItemModel>
#include <QPalette>
#include <QString>

#include <memory>
#include <vector>

class QAbstractItemView;
class QMenu;
class QMouseEvent;
class QWidget;

namespace orvo {
namespace palpix {
namespace common {

class KvProperties;
class KvProperty;

// One sensing property table as a two-level tree for the property grid: a
// row per sub-group, below it a row per visible property, in the columns
// "Name" and "Value". Every request asks the property afresh; the model
// keeps no values, only the tree, which is rebuilt by setProperties.
class KvPropertyModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    // One row of the tree; the root has no property and no parent.
    class Node
    {
    public:
        explicit Node(KvProperty *property = nullptr) : property(property) { }

        // 0 for the root, 1 for group rows, 2 for property rows.
        int depth() const { return parent ? parent->depth() + 1 : 0; }
        // The first child whose property bears the name; null when none does.
        Node *findChild(const QString &name) const;

        KvProperty *property;
        std::vector<std::unique_ptr<Node>> children;
        Node *parent = nullptr;
        int row = -1;
    };

    KvPropertyModel(const QPalette &palette, QObject *parent);
    ~KvPropertyModel() override;

    // Replaces the tree with the sub-groups and visible properties of the
    // table; null gives an empty tree. The table must outlive the tree.
    void setProperties(KvProperties *properties);

    QModelIndex index(int row, int column,
                      const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Opens the restore menu for a right click on a row that has something
    // to restore; true when it did, so that the view skips its own handling.
    bool handleMousePress(QAbstractItemView *view, QMouseEvent *event);
    // The restore menu of the property (deleted when it closes), or null
    // when the property is read-only or holds its project and default value.
    QMenu *createContextMenu(QWidget *parent, KvProperty *property);

    // The property a row of this model shows (for a group row the
    // sub-group's descriptor); null for an invalid index or one of another
    // model.
    static KvProperty *propertyOf(const QModelIndex &index);

public slots:
    // Tells the views that every item may have changed.
    void refreshData();
    void propertyRestoreValue();
    void propertyRestoreDefValue();

private:
    Node *nodeOf(const QModelIndex &index) const;
    static KvProperty *senderProperty(QObject *sender);

    std::unique_ptr<Node> m_root;
    const QPalette &m_palette;
};

} // namespace common
} // namespace palpix
} // namespace orvo
