#pragma once

#include <QListWidget>
#include <QStringList>

// The rows of a list whose widgets are not where their rows are, each as
// "row: widget rect vs row rect"; empty when every one is in place. Every
// widget's place is read first, as asking for a row's place lays the rows out.
inline QStringList rowWidgetsOutOfPlace(const QListWidget *view)
{
    const auto text = [](const QRect &rect) {
        return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
    };
    QList<QRect> places;
    for (int row = 0; row < view->count(); ++row)
        places << view->itemWidget(view->item(row))->geometry();
    QStringList wrong;
    for (int row = 0; row < view->count(); ++row) {
        const QRect wanted = view->visualItemRect(view->item(row));
        if (places.at(row) != wanted)
            wrong << QStringLiteral("%1: %2 vs %3").arg(row).arg(text(places.at(row)), text(wanted));
    }
    return wrong;
}
