/*
 * Holds the state of a printer's advanced settings form between the settings record and its view.
 * fill() turns the record's texts into slider positions, captions, chosen items and segments; the
 * handlers hold new input within range and change that state; save() writes it back to the same
 * record. Where the form cannot show a stored text exactly, fill() sets a Kept mark, save() then
 * leaves that key alone, and the matching handler clears the mark. fill() uses the same handlers
 * itself, so it has to set the marks after calling them.
 */
#include "advanced/AdvancedSettingsModel.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace cv {

namespace {

bool same(const QString& a, const char* literal)
{
    return a.compare(QLatin1String(literal), Qt::CaseInsensitive) == 0;
}

// Converting a double outside int's range is undefined in C++, so the limits are tested first:
// 1e12 becomes 2147483647, -3.9 becomes -3, and an infinite value or NaN becomes 0.
int toWhole(double d)
{
    if (!std::isfinite(d))
        return 0;
    if (d >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (d <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(d); // the fraction is dropped
}

// `value` as a decimal in `locale` without grouping and without trailing zeros.
QString localeDecimal(double value, const QLocale& locale)
{
    QLocale l(locale);
    // typedMillimetres() rejects group separators, so a text written with them could not be read
    // back as it stands.
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    QString s = l.toString(value, 'f', 2);
    const QString point = l.decimalPoint();
    // Zeros go only after a decimal point has been found, so 100 cannot shrink to 1. In a German
    // locale 1250.5 is first "1250,50" and becomes "1250,5"; 3 goes from "3,00" to "3," and then
    // to "3".
    if (s.contains(point)) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(point))
            s.chop(point.size());
    }
    return s;
}

// A typed offset in millimetres: in `locale`, else with a point; 0 when empty
// or not a number.
double typedMillimetres(const QString& typed, const QLocale& locale)
{
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return 0;
    QLocale l(locale);
    // With group separators rejected, "1.234" fails in a German locale and is read by the second
    // attempt as 1.234; otherwise the point would count as grouping and give 1234.
    l.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    double d = l.toDouble(t, &ok);
    if (!ok)
        d = QLocale::c().toDouble(t, &ok);
    return ok && std::isfinite(d) ? d : 0;
}

} // namespace

// ---- Conversions -----------------------------------------------------------------

double AdvancedSettingsModel::leadingNumber(const QString& text)
{
    // Reads the number at the start and ignores what follows: "12.5 mm" gives 12.5, "2,5" gives 2
    // and "abc" gives 0. The point is the decimal sign whatever the user's locale, as stored texts
    // use it. Digits too many for a double come out as 0.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(?:\\d+(?:\\.\\d*)?|\\.\\d+))"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return 0;
    const double d = m.captured(1).toDouble();
    return std::isfinite(d) ? d : 0;
}

QString AdvancedSettingsModel::decimalText(double number)
{
    if (!std::isfinite(number))
        return QStringLiteral("0");
    // Below 1e15 a whole double converts to qint64 without loss, so it is printed without a
    // fraction. Other values get up to six decimals with the trailing zeros removed: 2.5 is
    // "2.500000" at first, then "2.5".
    if (number == std::floor(number) && std::fabs(number) < 1e15)
        return QString::number(qint64(number));
    QString s = QString::number(number, 'f', 6);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

QString AdvancedSettingsModel::text(const QString& key) const
{
    // The reset defines every key read here; a record without one reads as empty.
    return m_record.hasKey(key) ? m_record.text(key) : QString();
}

// Passes through toWhole, so a huge stored number stops at int's limit and the clamps that follow
// get a defined value.
int AdvancedSettingsModel::whole(const QString& key) const
{
    return toWhole(number(key));
}

bool AdvancedSettingsModel::flag(const QString& key) const
{
    return m_record.hasKey(key) && m_record.flag(key);
}

// Read from the record at each call, while the reverse items are built once in the constructor.
// The record's Language must therefore stay the same as long as the model lives, or positions and
// items no longer match.
bool AdvancedSettingsModel::isZpl() const
{
    return same(text(QStringLiteral("Language")), "Z");
}

// `count` must be at least 1: std::clamp is undefined when the upper bound lies below the lower.
int AdvancedSettingsModel::clampIndex(int index, int count)
{
    return std::clamp(index, 0, count - 1);
}

// Marks a stored text that the form shows differently, so that opening and saving does not rewrite
// it: a speed stored as "4.0" and shown as "4" stays "4.0" until the slider is used. A missing key
// gets no mark, so save() adds it.
void AdvancedSettingsModel::keepIfDifferent(Kept& kept, const char* key, const QString& shown)
{
    const QString k = QLatin1String(key);
    kept.active = m_record.hasKey(k) && text(k) != shown;
}

// ---- Items -------------------------------------------------------------------------

QStringList AdvancedSettingsModel::edgeItems()
{
    return { QStringLiteral("Die Cut Labels On Roll"), QStringLiteral("Continuous Paper (Not Labels)"),
        QStringLiteral("See Through Reflective Sensed Labels"), QStringLiteral("Black Mark Or Slotted Labels") };
}

QStringList AdvancedSettingsModel::cutterItems()
{
    return { QStringLiteral("Off"), QStringLiteral("End Of Job") };
}

QStringList AdvancedSettingsModel::orientationItems()
{
    return { QStringLiteral("0 degrees"), QStringLiteral("180 degrees") };
}

QStringList AdvancedSettingsModel::ditherItems()
{
    return { QStringLiteral("No Dither - Barcodes and Text"), QStringLiteral("Dither - Photos and Images") };
}

// ---- Building ----------------------------------------------------------------------

AdvancedSettingsModel::AdvancedSettingsModel(PrinterVars& record)
    : m_record(record)
{
    // The order Tear, Peeler, Rewinder matters: the checkbox handlers remove segments by position.
    // m_peel and m_rew tell which of the last two are in the list and have to change together with
    // it.
    m_segments = { { QStringLiteral("Tear"), 81, Tear }, { QStringLiteral("Peeler"), 81, Peeler },
        { QStringLiteral("Rewinder"), 81, Rewinder } };

    // The pop-ups' open handlers: their items, then the second item selected.
    if (isZpl()) {
        // fill() and reverseText() rely on these positions: 0 to 2 are the fixed items, 3 to 12
        // are 10 to 100 percent, and 13 is "Ignore Reverse".
        m_reverseItems
            = { QStringLiteral("No Reverse"), QStringLiteral("Default"), QStringLiteral("0 percent after print") };
        for (int p = 10; p <= 100; p += 10)
            m_reverseItems << QStringLiteral("%1 percent after print").arg(p);
        m_reverseItems << QStringLiteral("Ignore Reverse");
    } else {
        m_reverseItems = { QStringLiteral("No Reverse"), QStringLiteral("Reverse at end of label") };
    }
    m_reverse = 1;
    m_orient = 1;
    m_dither = 1;
}

// ---- Fill --------------------------------------------------------------------------

void AdvancedSettingsModel::fillSlider(Slider& slider, const char* minKey, const char* maxKey, const char* defKey)
{
    slider.minimum = whole(QLatin1String(minKey));
    // A range whose maximum lies below its minimum collapses onto the minimum.
    slider.maximum = std::max(slider.minimum, whole(QLatin1String(maxKey)));
    slider.ticksOnly = true;
    slider.tickCount = slider.maximum - slider.minimum;
    // A default outside the range moves to the nearer end: 45 in a range of 0 to 30 puts the
    // slider at 30.
    slider.value = std::clamp(whole(QLatin1String(defKey)), slider.minimum, slider.maximum);
}

namespace {

// The stored text when it is a number within the slider's range, else the
// slider's position.
QString shownSliderText(const QString& stored, const AdvancedSettingsModel::Slider& s)
{
    // The whole text must be a number here, unlike in leadingNumber(): "12 mm" shows the slider's
    // position instead. A fraction survives: "12.5" in 0 to 30 is shown as "12.5" although the
    // slider stands at 12.
    bool ok = false;
    const double d = stored.trimmed().toDouble(&ok);
    if (ok && std::isfinite(d) && d >= s.minimum && d <= s.maximum)
        return stored.trimmed();
    return QString::number(s.value);
}

} // namespace

// Takes the gap from the record again, so a slider position that has not been saved is replaced.
// setEdge() and setPrintMethod() both end here.
void AdvancedSettingsModel::refillGap()
{
    fillSlider(m_gap, "minGap", "maxGap", "defGap");
    const QString stored = text(QStringLiteral("defGap"));
    const QString shown = shownSliderText(stored, m_gap);
    m_gapCaption = shown + QStringLiteral(" mm");
    keepIfDifferent(m_keptGap, "defGap", shown);
}

void AdvancedSettingsModel::fill(const QLocale& locale)
{
    // 1. Print method.
    if (same(text(QStringLiteral("Type")), "TT")) {
        m_printMethodVisible = true;
        // Also sets the gap's description and slider, which setEdge() sets once more below, with
        // the edge known.
        setPrintMethod(flag(QStringLiteral("Ribbon")) ? 1 : 0);
    } else {
        m_printMethodVisible = false;
    }

    // 2. Darkness: the caption is what Save writes back.
    fillSlider(m_darkness, "minHeat", "maxHeat", "defHeat");
    const QString heat = text(QStringLiteral("defHeat"));
    m_darknessCaption = shownSliderText(heat, m_darkness);
    keepIfDifferent(m_keptDarkness, "defHeat", m_darknessCaption);

    // 3. Speed: the caption shows the slider's own position.
    fillSlider(m_speed, "minSpeed", "maxSpeed", "defSpeed");
    m_speedCaption = QString::number(m_speed.value) + QStringLiteral("\"/s");
    // A stored "2.5" is shown as 2; the mark is what keeps save() from cutting it down to "2".
    keepIfDifferent(m_keptSpeed, "defSpeed", QString::number(m_speed.value));

    // 4. Edge sensing (its handler sets the gap row's caption and slider).
    setEdge(clampIndex(whole(QStringLiteral("defEdge")), 4));
    // After setEdge(), which clears the mark. A stored "7" selects the last item, 3, and stays "7"
    // unless an edge is chosen.
    keepIfDifferent(m_keptEdge, "defEdge", QString::number(m_edge));

    // 5. Gap, 6. bar offset.
    refillGap();
    fillSlider(m_barOff, "minBarOff", "maxBarOff", "defBarOff");
    const QString barOff = text(QStringLiteral("defBarOff"));
    const QString barOffShown = shownSliderText(barOff, m_barOff);
    m_barOffCaption = barOffShown + QStringLiteral(" mm");
    keepIfDifferent(m_keptBarOff, "defBarOff", barOffShown);

    // 7. Cutter.
    const QString cutCount = text(QStringLiteral("defCutter"));
    if (text(QStringLiteral("cutter")) == QLatin1String("1")) {
        setCutterChecked(true);
        const int n = whole(QStringLiteral("defCutter"));
        // 999 and 0 are the values cutterSaveText() writes for "End Of Job" and "Off"; another
        // number is a count of its own and goes into the text field.
        if (n == 999)
            selectCutterRow(1);
        else if (n == 0)
            selectCutterRow(0);
        else
            setCutterText(cutCount);
    } else {
        setCutterChecked(false);
    }
    // With the cutter off the form's value is "0", so a stored count such as "5" differs and is
    // kept for when the cutter is turned on again.
    keepIfDifferent(m_keptCutter, "defCutter", cutterSaveText());

    // 8, 9. Peeler and rewinder; then the stored peel action's segment.
    setPeelerChecked(text(QStringLiteral("peeler")) == QLatin1String("1"));
    setRewinderChecked(text(QStringLiteral("rewinder")) == QLatin1String("1"));
    // The segments must be settled by both checkboxes first: a stored "2" with the rewinder off
    // finds no such segment and falls back to Tear.
    const QString peelRew = text(QStringLiteral("defPeelRew")).trimmed();
    selectSegmentByCode(peelRew == QLatin1String("1") ? Peeler : peelRew == QLatin1String("2") ? Rewinder : Tear);

    // 10. Print reverse.
    const QString reverse = text(QStringLiteral("defReverse"));
    int reverseIndex = whole(QStringLiteral("defReverse"));
    if (isZpl()) {
        // Turns a stored percentage into its position: "50" gives 50 / 10 + 2 = 7, the 50 percent
        // item, and "250" gives 27, held at 12. "55" lands on 7 as well; its mark keeps the "55".
        if (reverse.trimmed() == QLatin1String("1000"))
            reverseIndex = 13;
        else if (reverseIndex >= 10) // above 100 percent: the nearest is 100 percent
            reverseIndex = std::min(toWhole(number(QStringLiteral("defReverse")) / 10 + 2), 12);
    }
    setReverse(clampIndex(reverseIndex, int(m_reverseItems.size())));
    keepIfDifferent(m_keptReverse, "defReverse", reverseText(m_reverse));

    // 11. Orientation: offered unless the model has none ("-1" or empty); the
    // chosen orientation is the extraction rotation, as Save stores it.
    const QString orient = text(QStringLiteral("orient")).trimmed();
    m_orientVisible = !orient.isEmpty() && orient != QLatin1String("-1");
    if (m_orientVisible) {
        const QString rot = text(QStringLiteral("extracRot")).trimmed();
        const double degrees = leadingNumber(rot);
        // -1 stands for a rotation that neither item describes, such as 90; save() then leaves the
        // stored rotation as it is.
        m_orient = rot.isEmpty() || degrees == 0 ? 0 : degrees == 180 ? 1 : -1;
    }
    // Orientation has no Kept mark. This flag does that work: save() writes the rotation only
    // after setOrientation() was called.
    m_orientChanged = false;

    // 12. Dithering.
    if (!m_record.hasKey(QStringLiteral("dithermode")))
        m_record.setInt(QStringLiteral("dithermode"), 0);
    setDither(clampIndex(whole(QStringLiteral("dithermode")), 2));
    keepIfDifferent(m_keptDither, "dithermode", QString::number(m_dither));

    // 13. Dark threshold.
    m_darkThresh.value = std::clamp(whole(QStringLiteral("darkThreshold")), 0, 255);
    keepIfDifferent(m_keptDarkThresh, "darkThreshold", QString::number(m_darkThresh.value));

    // 14 to 16. Out of paper and the printer's own settings.
    m_outOfPaper = flag(QStringLiteral("checkOutOfPaper"));
    m_printerSetVisible = true;
    m_usePrinterSettings = flag(QStringLiteral("usePrinterSettings"));

    // 17 to 19. Offsets: any non-zero value, in the user's locale.
    m_offsetsVisible = same(text(QStringLiteral("Make")), "Datamax") || same(text(QStringLiteral("Language")), "D");
    m_offTop.clear();
    m_offLeft.clear();
    const QString offsets = text(QStringLiteral("printOff"));
    if (!offsets.isEmpty()) {
        // The record holds "top,left" in hundredths of a millimetre: "250,-100" fills the fields
        // with 2.5 and -1, written in the locale. A missing second part reads as 0, and 0 leaves
        // its field empty.
        const QStringList parts = offsets.split(QLatin1Char(','));
        const int top = toWhole(leadingNumber(parts.value(0)));
        const int left = toWhole(leadingNumber(parts.value(1)));
        if (top != 0)
            m_offTop = localeDecimal(top / 100.0, locale);
        if (left != 0)
            m_offLeft = localeDecimal(left / 100.0, locale);
    }
    m_offsetsEdited = false;
}

// ---- Handlers ----------------------------------------------------------------------

void AdvancedSettingsModel::setPrintMethod(int index)
{
    // The description goes back to the label gap whatever edge is selected, so a call that should
    // show the black mark's wording has to be followed by setEdge().
    m_printMethod = clampIndex(index, 2);
    m_gapDescription = QStringLiteral("Label Gap:");
    refillGap();
}

void AdvancedSettingsModel::setEdge(int index)
{
    m_edge = clampIndex(index, 4);
    m_keptEdge.active = false;
    // Position 3 is "Black Mark Or Slotted Labels" in edgeItems().
    m_gapDescription = m_edge == 3 ? QStringLiteral("Black Mark Length:") : QStringLiteral("Label Gap:");
    refillGap();
}

void AdvancedSettingsModel::setDarkness(int value)
{
    // A call counts as a change even at the present position: a caption of "12.5" becomes "12",
    // and with the mark cleared save() writes that. The other slider handlers follow the same
    // pattern.
    m_darkness.value = std::clamp(value, m_darkness.minimum, m_darkness.maximum);
    m_darknessCaption = QString::number(m_darkness.value);
    m_keptDarkness.active = false;
}

void AdvancedSettingsModel::setSpeed(int value)
{
    m_speed.value = std::clamp(value, m_speed.minimum, m_speed.maximum);
    m_speedCaption = QString::number(m_speed.value) + QStringLiteral("\"/s");
    m_keptSpeed.active = false;
}

void AdvancedSettingsModel::setGap(int value)
{
    m_gap.value = std::clamp(value, m_gap.minimum, m_gap.maximum);
    m_gapCaption = QString::number(m_gap.value) + QStringLiteral(" mm");
    m_keptGap.active = false;
}

void AdvancedSettingsModel::setBarOffset(int value)
{
    m_barOff.value = std::clamp(value, m_barOff.minimum, m_barOff.maximum);
    m_barOffCaption = QString::number(m_barOff.value) + QStringLiteral(" mm");
    m_keptBarOff.active = false;
}

void AdvancedSettingsModel::setDarkThreshold(int value)
{
    // This range is fixed here and in fill(), not read from the record like the other sliders'
    // ranges.
    m_darkThresh.value = std::clamp(value, 0, 255);
    m_keptDarkThresh.active = false;
}

void AdvancedSettingsModel::setCutterChecked(bool checked)
{
    m_cutterChecked = checked;
    // Unchecking returns the choice to "Off", so a typed count is dropped; checking leaves the
    // choice as it is.
    if (!checked)
        selectCutterRow(0);
    m_keptCutter.active = false;
}

void AdvancedSettingsModel::setCutterText(const QString& text)
{
    // A typed item name chooses that item, so Save reads it as the item.
    const QStringList items = cutterItems();
    for (int i = 0; i < items.size(); ++i) {
        if (text.compare(items.at(i), Qt::CaseInsensitive) == 0) {
            m_cutterIndex = i;
            m_cutterText = text;
            m_isCustCut = false;
            m_keptCutter.active = false;
            return;
        }
    }
    // No item is selected. The text stays as typed and is read as a number when stepped or saved,
    // so "abc" is saved as "0".
    m_cutterIndex = -1;
    m_cutterText = text;
    m_isCustCut = true;
    m_keptCutter.active = false;
}

void AdvancedSettingsModel::selectCutterRow(int index)
{
    const QStringList items = cutterItems();
    m_cutterIndex = clampIndex(index, int(items.size()));
    m_cutterText = items.at(m_cutterIndex);
    m_isCustCut = false;
    m_keptCutter.active = false;
}

void AdvancedSettingsModel::cutterUp()
{
    // Item names have no leading number and count as 0, so stepping up from "Off" or "End Of Job"
    // gives "1"; from "3" it gives "4".
    setCutterText(decimalText(leadingNumber(m_cutterText) + 1));
}

void AdvancedSettingsModel::cutterDown()
{
    // From "3" it steps to "2". At 1 or less, and so from "End Of Job" too, it ends at "Off"
    // rather than at a count of 0.
    const double n = leadingNumber(m_cutterText);
    if (n > 1)
        setCutterText(decimalText(n - 1));
    else
        selectCutterRow(0);
}

// Works with the segment's code because positions shift when segments come and go. A position
// outside the list means Tear.
int AdvancedSettingsModel::selectedPeelAction() const
{
    if (m_selectedSegment >= 0 && m_selectedSegment < m_segments.size())
        return m_segments.at(m_selectedSegment).code;
    return Tear;
}

void AdvancedSettingsModel::selectSegmentByCode(int code)
{
    // Tear, at position 0, is the fallback when the code is not in the list.
    m_selectedSegment = 0;
    for (int i = 0; i < m_segments.size(); ++i)
        if (m_segments.at(i).code == code)
            m_selectedSegment = i;
    m_peelRewSel = m_selectedSegment;
}

void AdvancedSettingsModel::setPeelerChecked(bool checked)
{
    // Remembered as a code before the list changes and selected again at the end. If its segment
    // has been removed, the selection falls back to Tear.
    const int action = selectedPeelAction();
    m_peelChecked = checked;
    if (checked && !m_peel) {
        // The peeler belongs before the rewinder: from Tear, Rewinder the rewinder is taken off,
        // then both are appended to give Tear, Peeler, Rewinder.
        if (m_rew) {
            m_segments.removeAt(1);
            m_segments.append({ QStringLiteral("Peeler"), 50, Peeler });
            m_segments.append({ QStringLiteral("Rewinder"), 70, Rewinder });
        } else {
            m_segments.append({ QStringLiteral("Peeler"), 50, Peeler });
        }
        m_segments[0].width = 50;
        m_peel = true;
    } else if (!checked && m_peel) {
        // The peeler sits right after Tear, with or without a rewinder behind it.
        m_segments.removeAt(1);
        m_peel = false;
    }
    selectSegmentByCode(action);
}

void AdvancedSettingsModel::setRewinderChecked(bool checked)
{
    const int action = selectedPeelAction();
    m_rewChecked = checked;
    if (checked && !m_rew) {
        m_segments.append({ QStringLiteral("Rewinder"), 70, Rewinder });
        m_segments[0].width = 50;
        m_rew = true;
    } else if (!checked && m_rew) {
        // The rewinder is last: at position 2 with the peeler in the list, at 1 without it.
        m_segments.removeAt(m_peel ? 2 : 1);
        m_rew = false;
    }
    selectSegmentByCode(action);
}

void AdvancedSettingsModel::clickSegment(int index)
{
    // A position outside the list is ignored, not moved to the nearest segment.
    if (index < 0 || index >= m_segments.size())
        return;
    m_selectedSegment = index;
    m_peelRewSel = index;
}

void AdvancedSettingsModel::setReverse(int index)
{
    m_reverse = clampIndex(index, int(m_reverseItems.size()));
    m_keptReverse.active = false;
}

void AdvancedSettingsModel::setOrientation(int index)
{
    m_orient = clampIndex(index, 2);
    // Set even when the item was already selected, so this choice also replaces a stored rotation.
    m_orientChanged = true;
}

void AdvancedSettingsModel::setDither(int index)
{
    m_dither = clampIndex(index, 2);
    m_keptDither.active = false;
}

void AdvancedSettingsModel::setOffsetTop(const QString& text)
{
    // Kept as typed; save() does the reading in the locale it is given.
    m_offTop = text;
    m_offsetsEdited = true;
}

void AdvancedSettingsModel::setOffsetLeft(const QString& text)
{
    m_offLeft = text;
    m_offsetsEdited = true;
}

// ---- Layout ------------------------------------------------------------------------

bool AdvancedSettingsModel::rowVisible(Row row) const
{
    switch (row) {
    case PrintMethodRow:
        return m_printMethodVisible;
    case OrientationRow:
        return m_orientVisible;
    case UsePrinterSettingsRow:
        return m_printerSetVisible;
    case OffsetsRow:
        return m_offsetsVisible;
    default:
        return row >= 0 && row < RowCount;
    }
}

// Lists a top for each row in order, with -1 for a hidden row, which takes up no space: if the
// second of three rows is hidden, the third moves up to one pitch below the first. The height adds
// one more pitch below the last visible row.
AdvancedSettingsModel::Stacking AdvancedSettingsModel::stack() const
{
    Stacking s;
    int top = kFirstRowTop;
    for (int r = 0; r < RowCount; ++r) {
        if (rowVisible(Row(r))) {
            s.tops << top;
            top += kRowPitch;
        } else {
            s.tops << -1;
        }
    }
    s.height = top + kRowPitch;
    return s;
}

// ---- Save --------------------------------------------------------------------------

QString AdvancedSettingsModel::reverseText(int index) const
{
    // The reverse of the mapping in fill(): position 7 gives "50", 12 gives "100", 13 gives
    // "1000", and 0 to 2 stand for themselves.
    if (isZpl()) {
        if (index == 13)
            return QStringLiteral("1000");
        if (index < 3)
            return QString::number(index);
        return QString::number((index - 2) * 10);
    }
    return QString::number(index);
}

QString AdvancedSettingsModel::cutterSaveText() const
{
    // A typed count is tidied on the way, so "3.50" is stored as "3.5".
    if (m_isCustCut)
        return decimalText(leadingNumber(m_cutterText));
    return m_cutterIndex == 0 ? QStringLiteral("0") : QStringLiteral("999");
}

// Can be const although it writes, because the record is held by reference and the form's own
// state stays unchanged. The marks remain as well, so saving twice writes the same values.
void AdvancedSettingsModel::save(const QLocale& locale) const
{
    PrinterVars& r = m_record;
    auto write = [&r](const char* key, const Kept& kept, const QString& value) {
        if (!kept.active)
            r.setText(QLatin1String(key), value);
    };
    // Gap and bar offset are taken from their captions, not their sliders, so that a fraction
    // survives: "12.5 mm" is stored as "12.5".
    auto captionValue = [](QString caption) {
        caption.remove(QStringLiteral("mm"), Qt::CaseInsensitive);
        return caption.trimmed();
    };

    write("defSpeed", m_keptSpeed, QString::number(m_speed.value));
    write("defHeat", m_keptDarkness, m_darknessCaption);
    write("defGap", m_keptGap, captionValue(m_gapCaption));
    write("defBarOff", m_keptBarOff, captionValue(m_barOffCaption));
    // Stored as "1" and "0", the exact texts that fill() compares with.
    r.setText(QStringLiteral("cutter"), m_cutterChecked ? QStringLiteral("1") : QStringLiteral("0"));
    r.setText(QStringLiteral("peeler"), m_peelChecked ? QStringLiteral("1") : QStringLiteral("0"));
    r.setText(QStringLiteral("rewinder"), m_rewChecked ? QStringLiteral("1") : QStringLiteral("0"));
    r.setText(QStringLiteral("defPeelRew"), QString::number(selectedPeelAction()));
    write("defCutter", m_keptCutter, cutterSaveText());
    write("defEdge", m_keptEdge, QString::number(m_edge));
    // `orient` is the model's own head rotation (the PPD reads it): Save keeps
    // it; the chosen orientation is the extraction rotation.
    if (m_orientVisible && m_orientChanged && (m_orient == 0 || m_orient == 1))
        r.setText(QStringLiteral("extracRot"), m_orient == 0 ? QStringLiteral("0") : QStringLiteral("180"));
    write("defReverse", m_keptReverse, reverseText(m_reverse));
    write("dithermode", m_keptDither, QString::number(m_dither));
    write("darkThreshold", m_keptDarkThresh, QString::number(m_darkThresh.value));
    r.setFlag(QStringLiteral("usePrinterSettings"), m_usePrinterSettings);
    r.setFlag(QStringLiteral("Ribbon"), m_printMethod != 0);
    r.setFlag(QStringLiteral("checkOutOfPaper"), m_outOfPaper);

    // Offsets that were not edited are left alone, so a stored text the fields cannot show in full
    // is not rewritten. A record without the key gets one.
    if (m_offsetsEdited || !r.hasKey(QStringLiteral("printOff"))) {
        // Rounded, not cut: 2.3 * 100 is slightly below 230 as a double and would otherwise be
        // stored as 229. An empty field gives 0.
        const qint64 top = qRound64(typedMillimetres(m_offTop, locale) * 100);
        const qint64 left = qRound64(typedMillimetres(m_offLeft, locale) * 100);
        r.setText(QStringLiteral("printOff"), QString::number(top) + QLatin1Char(',') + QString::number(left));
    }
}

} // namespace cv
