#pragma once

#include "settings/PrinterVars.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace cv {

// What the advanced settings window shows and how it turns into settings,
// without widgets. The model is bound to one settings record: building it is
// the window's creation (the three item lists that are made in code, the
// reverse list chosen by `Language`), `fill` is Window1.setadvanced, the
// setters are the controls' handlers (they run for the fill's own changes as
// for the user's), `stack` gives the row layout and `save` is the Save button.
//
// A value the controls cannot show (a speed above the model's maximum, an
// edge-sensing index past the last row, a cut count for a printer without a
// cutter, the row for an orientation other than 0 or 180 with nothing selected) is
// shown as the nearest value the control has and left unchanged in the record
// unless the user changes that control. The peel action is the exception:
// Save always writes the code of the segment shown as selected.
class AdvancedSettingsModel {
public:
    // The setting rows, top to bottom.
    enum Row {
        PrintMethodRow,
        DarknessRow,
        SpeedRow,
        EdgeRow,
        GapRow,
        BarOffsetRow,
        CutterRow,
        PeelRewindRow,
        ReverseRow,
        OrientationRow,
        DitheringRow,
        DarkThresholdRow,
        OutOfPaperRow,
        UsePrinterSettingsRow,
        OffsetsRow,
        RowCount
    };
    // Stored peel actions (`defPeelRew`), which are also the segments' codes.
    enum PeelAction { Tear = 0, Peeler = 1, Rewinder = 2 };

    struct Slider {
        int minimum = 0;
        int maximum = 100;
        int value = 50;
        int tickCount = 0; // 0: no tick marks set
        bool ticksOnly = false;
    };
    struct Segment {
        QString title;
        int width = 81;
        int code = Tear;
    };
    struct Stacking {
        QList<int> tops; // per row: the lead control's top, -1 for a hidden row
        int height = 0; // the window's height
    };

    static constexpr int kFirstRowTop = 65;
    static constexpr int kRowPitch = 40;
    static constexpr int kDesignHeight = 607;

    // A newly built window: the design state, then the open handlers of the
    // orientation, dithering and reverse pop-ups (each on its second item).
    explicit AdvancedSettingsModel(PrinterVars& record);

    // ---- Fill (Window1.setadvanced) ---------------------------------------------
    // Copies the record into the controls; stores the integer 0 as
    // `dithermode` when the record has none. Offsets are shown in `locale`.
    void fill(const QLocale& locale = QLocale());

    // ---- Handlers (user actions and the fill's own changes) ---------------------
    void setPrintMethod(int index); // ThermalTransfer_Change
    void setEdge(int index); // edgePop_Change
    void setDarkness(int value);
    void setSpeed(int value);
    void setGap(int value);
    void setBarOffset(int value);
    void setDarkThreshold(int value);
    void setCutterChecked(bool checked); // cutterCheck_Action
    void setCutterText(const QString& text); // typed into the combo box
    void selectCutterRow(int index); // 0 "Off", 1 "End Of Job"
    void cutterUp();
    void cutterDown();
    void setPeelerChecked(bool checked); // peelCheck_Action
    void setRewinderChecked(bool checked); // rewinderCheck_Action
    void clickSegment(int index); // peelRewSeg_Action
    void setReverse(int index);
    void setOrientation(int index);
    void setDither(int index);
    void setOutOfPaper(bool checked) { m_outOfPaper = checked; }
    void setUsePrinterSettings(bool checked) { m_usePrinterSettings = checked; }
    void setOffsetTop(const QString& text);
    void setOffsetLeft(const QString& text);

    // ---- Layout -----------------------------------------------------------------
    bool rowVisible(Row row) const;
    // The visible rows from top 65, 40 apart; the height is the last visible
    // row's top plus 80.
    Stacking stack() const;

    // ---- Save -------------------------------------------------------------------
    // Writes every key of the Save button into the record; offsets are read in
    // `locale` (and, failing that, with a point).
    void save(const QLocale& locale = QLocale()) const;

    // ---- State, as the controls show it -----------------------------------------
    bool printMethodVisible() const { return m_printMethodVisible; }
    int printMethod() const { return m_printMethod; }
    const Slider& darkness() const { return m_darkness; }
    const Slider& speed() const { return m_speed; }
    const Slider& gap() const { return m_gap; }
    const Slider& barOffset() const { return m_barOff; }
    const Slider& darkThreshold() const { return m_darkThresh; }
    QString darknessCaption() const { return m_darknessCaption; }
    QString speedCaption() const { return m_speedCaption; }
    QString gapCaption() const { return m_gapCaption; }
    QString barOffsetCaption() const { return m_barOffCaption; }
    QString darkThresholdCaption() const { return QString::number(m_darkThresh.value); }
    // Red, green and blue of the threshold swatch.
    int swatchGrey() const { return 255 - m_darkThresh.value; }
    QString gapDescription() const { return m_gapDescription; }
    static QStringList edgeItems();
    int edge() const { return m_edge; }
    static QStringList cutterItems();
    bool cutterChecked() const { return m_cutterChecked; }
    bool cutterEnabled() const { return m_cutterChecked; }
    int cutterIndex() const { return m_cutterIndex; }
    QString cutterText() const { return m_cutterText; }
    bool isCustCut() const { return m_isCustCut; }
    bool peelerChecked() const { return m_peelChecked; }
    bool rewinderChecked() const { return m_rewChecked; }
    const QList<Segment>& segments() const { return m_segments; }
    int selectedSegment() const { return m_selectedSegment; }
    int peelRewSel() const { return m_peelRewSel; }
    const QStringList& reverseItems() const { return m_reverseItems; }
    int reverse() const { return m_reverse; }
    static QStringList orientationItems();
    bool orientationVisible() const { return m_orientVisible; }
    int orientation() const { return m_orient; }
    static QStringList ditherItems();
    int dither() const { return m_dither; }
    bool outOfPaper() const { return m_outOfPaper; }
    bool usePrinterSettingsVisible() const { return m_printerSetVisible; }
    bool usePrinterSettings() const { return m_usePrinterSettings; }
    bool offsetsVisible() const { return m_offsetsVisible; }
    QString offsetTop() const { return m_offTop; }
    QString offsetLeft() const { return m_offLeft; }

    // The number a text begins with (a point as decimal separator, an optional
    // sign); 0 when it begins with none.
    static double leadingNumber(const QString& text);
    // A number as the record keeps it: a minus sign, a point, no grouping, no
    // point for a whole number.
    static QString decimalText(double number);

private:
    // Set when the control cannot show the stored value: Save then leaves
    // the key as it is, until the user changes the control.
    struct Kept {
        bool active = false;
    };

    QString text(const QString& key) const;
    double number(const QString& key) const { return leadingNumber(text(key)); }
    int whole(const QString& key) const;
    bool flag(const QString& key) const;
    bool isZpl() const;
    void fillSlider(Slider& slider, const char* minKey, const char* maxKey, const char* defKey);
    void refillGap();
    void selectSegmentByCode(int code);
    static int clampIndex(int index, int count);
    QString reverseText(int index) const;
    QString cutterSaveText() const;
    int selectedPeelAction() const;
    void keepIfDifferent(Kept& kept, const char* key, const QString& shown);

    PrinterVars& m_record;

    bool m_printMethodVisible = true;
    int m_printMethod = 0;
    Slider m_darkness;
    Slider m_speed;
    Slider m_gap;
    Slider m_barOff;
    Slider m_darkThresh { 0, 255, 130, 0, false };
    QString m_darknessCaption = QStringLiteral("50");
    QString m_speedCaption = QStringLiteral("2\"/s");
    QString m_gapCaption = QStringLiteral("3 mm");
    QString m_barOffCaption = QStringLiteral("2 mm");
    QString m_gapDescription = QStringLiteral("Label Gap:");
    int m_edge = 0;
    bool m_cutterChecked = true;
    int m_cutterIndex = 0;
    QString m_cutterText = QStringLiteral("Off");
    bool m_isCustCut = false;
    bool m_peelChecked = true;
    bool m_rewChecked = true;
    bool m_peel = true;
    bool m_rew = true;
    QList<Segment> m_segments;
    int m_selectedSegment = 0;
    int m_peelRewSel = 0;
    QStringList m_reverseItems;
    int m_reverse = 1;
    bool m_orientVisible = true;
    int m_orient = 1;
    int m_dither = 1;
    bool m_outOfPaper = false;
    bool m_printerSetVisible = false;
    bool m_usePrinterSettings = false;
    bool m_offsetsVisible = true;
    QString m_offTop;
    QString m_offLeft;

    // Values kept from the record (see the class comment).
    Kept m_keptDarkness, m_keptSpeed, m_keptGap, m_keptBarOff, m_keptDarkThresh;
    Kept m_keptEdge, m_keptCutter, m_keptReverse, m_keptDither;
    bool m_orientChanged = false;
    bool m_offsetsEdited = false;
};

} // namespace cv
