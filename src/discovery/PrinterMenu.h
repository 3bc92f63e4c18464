#pragma once

#include "discovery/AvailablePrinter.h"

#include <QList>
#include <QObject>
#include <QString>

namespace cv {

// The rows of a printer pop-up menu or list box, kept apart from the widget
// that shows them: each row has its text and, where it names a printer, the
// printer's record as its tag. A widget mirrors the rows on `changed`.
class PrinterMenu : public QObject {
    Q_OBJECT
public:
    struct Row {
        QString text;
        UtilityMod::AvailablePrinterRef record; // null for a row without a printer
    };

    explicit PrinterMenu(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    void removeAllRows();
    void addRow(const QString& text, UtilityMod::AvailablePrinterRef record = nullptr);
    // Selects a row; -1 selects none.
    void select(int index);
    void setFocus() { m_hasFocus = true; }

    int rowCount() const { return int(m_rows.size()); }
    const Row& row(int index) const { return m_rows.at(index); }
    const QList<Row>& rows() const { return m_rows; }
    QStringList texts() const;
    int selectedIndex() const { return m_selected; }
    // The selected row's text ("" when none is selected).
    QString text() const;
    UtilityMod::AvailablePrinterRef selectedRecord() const;
    bool hasFocus() const { return m_hasFocus; }

signals:
    void changed();

private:
    QList<Row> m_rows;
    int m_selected = -1;
    bool m_hasFocus = false;
};

} // namespace cv
