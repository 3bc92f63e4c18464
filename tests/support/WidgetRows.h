#pragma once
// The texts a menu or a list box shows, for tests that compare them.

#include <QComboBox>
#include <QStringList>
#include <QTreeWidget>

namespace cv::test {

// The rows of a menu, in order.
inline QStringList comboRows(const QComboBox* box)
{
    QStringList rows;
    for (int i = 0; i < box->count(); ++i)
        rows << box->itemText(i);
    return rows;
}

// Column `c` of a list box's rows, in order.
inline QStringList column(const QTreeWidget* list, int c)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(c);
    return out;
}

} // namespace cv::test
