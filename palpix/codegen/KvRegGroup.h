#pragma once

#include "palpix/codegen/KvRegItem.h"

#include <memory>
#include <type_traits>
#include <vector>

namespace orvo {
namespace palpix {

class KvConfiguration;

// A C structure of the register model: its items in declaration order,
// owned, laid out as a C compiler lays them out. A concrete group supplies
// populate and calls initialize at the end of its constructor, so a tree is
// complete, laid out and filled from the properties once its root exists.
class KvRegGroup : public KvRegItem
{
public:
    explicit KvRegGroup(KvConfiguration *configuration);
    // Destroys the items in declaration order.
    ~KvRegGroup() override;

    void setBaseOffset(quint64 base) override;
    int alignment() const override { return m_alignment; }
    // Padding bytes are left untouched.
    quint64 writeBytes(QVector<quint8> &bytes, quint64 index, quint64 maxLength) const override;
    quint64 readBytes(const QVector<quint8> &bytes, quint64 index, quint64 maxLength) override;
    void writeToProperty(bool force) override;
    void readFromProperty() override;
    void storeProjectValue() override;
    void restoreProjectValue() override;
    void writeInitializer(KvCodeWriter &writer, int indent) const override;
    void writeHtmlRows(KvCodeWriter &writer, const QString &prefix) const override;
    bool markChangedBytes(bool allowReset, QVector<int> &map,
                          const QVector<quint8> &previous) const override;

    // Creates the concrete items and adds them with addItem.
    virtual void populate() = 0;

    // Appends the item, which the group owns from then on; returns it so
    // that the caller can finish it (name, access) and keep it in view.
    template<typename Item>
    Item *addItem(std::unique_ptr<Item> item)
    {
        static_assert(std::is_base_of<KvRegItem, Item>::value, "a group holds register items");
        Item *added = item.get();
        adoptItem(std::move(item));
        return added;
    }
    // populate, computeAlignment, layout, readOwnRegisters.
    void initialize();
    void computeAlignment();
    void layout();
    // Registers read their properties; nested groups did so in their own
    // initialisation.
    void readOwnRegisters();
    // The items' initialisers without an opening or closing line.
    void writeChildInitializers(KvCodeWriter &writer, int indent) const;
    // The access of the group and of its direct items.
    void setAccess(int access);

    // Joins the group's name to its items' names in the summary table.
    const QString &separator() const { return m_separator; }
    void setSeparator(const QString &separator) { m_separator = separator; }

    KvConfiguration *configuration() const { return m_configuration; }
    const std::vector<std::unique_ptr<KvRegItem>> &items() const { return m_items; }

private:
    void adoptItem(std::unique_ptr<KvRegItem> item);

    QString m_separator = QStringLiteral(".");
    KvConfiguration *m_configuration;
    std::vector<std::unique_ptr<KvRegItem>> m_items;
    int m_alignment = 1;
};

} // namespace palpix
} // namespace orvo
