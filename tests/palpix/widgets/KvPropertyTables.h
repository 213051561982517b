#pragma once

#include "palpix/common/KvProperties.h"
#include "palpix/common/KvPropertyBool.h"
#include "palpix/common/KvPropertyGroup.h"
#include "palpix/common/KvPropertyInt.h"
#include "palpix/common/KvPropertyString.h"
#include "palpix/common/KvPropertyStringList.h"
#include "palpix/widgets/KvPropertyModel.h"

#include <QAbstractItemModel>
#include <QModelIndex>
#include <QTest>
#include <QWidget>
#include <QWindow>

// A small property table of every row kind the editor distinguishes, made
// by hand so that each row can be put into the state a test needs; the
// sensing model's own tables serve where a real table matters.
namespace kvwidgetstest {

using namespace orvo::palpix::common;

struct KvHandTable
{
    KvHandTable()
    {
        flag = new KvPropertyBool(QStringLiteral("FLAG"), QStringLiteral("Flag"), false, &table);
        count = new KvPropertyInt(QStringLiteral("COUNT"), QStringLiteral("Count"), 10, &table);
        label = new KvPropertyString(QStringLiteral("LABEL"), QStringLiteral("Label"),
                                     QStringLiteral("abc"), &table);
        locked = new KvPropertyInt(QStringLiteral("LOCKED"), QStringLiteral("Locked"), 3, &table);
        lockedFlag = new KvPropertyBool(QStringLiteral("LOCKED_FLAG"),
                                        QStringLiteral("Locked flag"), true, &table);
        choice = new KvPropertyString(QStringLiteral("CHOICE"), QStringLiteral("Choice"),
                                      QStringLiteral("One"), &table);
        choice->setItems(
            { KvEnumItem(QStringLiteral("One"), QStringLiteral("ONE"), QStringLiteral("One")),
              KvEnumItem(QStringLiteral("Two"), QStringLiteral("TWO"), QStringLiteral("Two")),
              KvEnumItem(QStringLiteral("Three"), QStringLiteral("THREE"),
                         QStringLiteral("Three")) });
        list = new KvPropertyStringList(QStringLiteral("LIST"), QStringLiteral("List"), QString(),
                                        &table);
        list->setItems({ KvEnumItem(QStringLiteral("a")), KvEnumItem(QStringLiteral("b")),
                         KvEnumItem(QStringLiteral("c")) });
        list->setValue(QStringLiteral("a,b"));
        list->storeProjectValue();
        hidden = new KvPropertyInt(QStringLiteral("HIDDEN"), QStringLiteral("Hidden"), 0, &table);
        hidden->setVisible(false);
        ungrouped = new KvPropertyInt(QStringLiteral("LOOSE"), QStringLiteral("Loose"), 0, &table);

        (new KvPropertyGroup(&table, QStringLiteral("Values")))
            ->addProperty(flag)
            ->addProperty(count)
            ->addProperty(label)
            ->addProperty(hidden)
            ->addProperty(locked)
            ->addProperty(lockedFlag);
        // Every property hidden: no row for this group.
        (new KvPropertyGroup(&table, QStringLiteral("Nothing shown")))->addProperty(hidden);
        (new KvPropertyGroup(&table, QStringLiteral("Choices")))
            ->addProperty(choice)
            ->addProperty(list);
        table.addProperty(ungrouped);
        locked->setEditable(false);
        locked->setReadOnlyText(QStringLiteral("Set by hand"));
        lockedFlag->setEditable(false);
    }

    KvProperties table { QStringLiteral("Hand"), QStringLiteral("Hand table"), nullptr };
    KvPropertyBool *flag;
    KvPropertyInt *count;
    KvPropertyString *label;
    KvPropertyInt *locked;
    KvPropertyBool *lockedFlag;
    KvPropertyString *choice;
    KvPropertyStringList *list;
    KvPropertyInt *hidden;
    KvPropertyInt *ungrouped;
};

// The index of the row that shows the property, in the column; invalid
// when no row shows it.
inline QModelIndex rowOf(const QAbstractItemModel &model, const QString &name, int column)
{
    for (int g = 0; g < model.rowCount(); ++g) {
        const QModelIndex group = model.index(g, 0);
        for (int r = 0; r < model.rowCount(group); ++r) {
            const QModelIndex index = model.index(r, column, group);
            const KvProperty *property = KvPropertyModel::propertyOf(index);
            if (property && property->name() == name)
                return index;
        }
    }
    return QModelIndex();
}

// Mouse input as the platform delivers it: to the widget's window, which
// routes it to the widget under the pointer, raises the context-menu event
// of a right press and lets open popups see it first.
enum class KvMouse { Press, Release, Click, DoubleClick };

inline void platformMouse(KvMouse action, QWidget *widget, Qt::MouseButton button,
                          QPoint pos = QPoint())
{
    if (pos.isNull())
        pos = widget->rect().center();
    QWidget *top = widget->window();
    QWindow *window = top->windowHandle();
    const QPoint at = widget->mapTo(top, pos);
    switch (action) {
    case KvMouse::Press:
        QTest::mousePress(window, button, {}, at);
        break;
    case KvMouse::Release:
        QTest::mouseRelease(window, button, {}, at);
        break;
    case KvMouse::Click:
        QTest::mouseClick(window, button, {}, at);
        break;
    case KvMouse::DoubleClick:
        QTest::mouseDClick(window, button, {}, at);
        break;
    }
}

inline void platformClick(QWidget *widget, Qt::MouseButton button, QPoint pos = QPoint())
{
    platformMouse(KvMouse::Click, widget, button, pos);
}

} // namespace kvwidgetstest
