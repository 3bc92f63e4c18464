/*
 * Keeps the rows of a label-size list box in step with three objects owned elsewhere: the listed
 * sizes, the standard sizes still available and the default index. Filling comes first, since a
 * new model starts with no rows. Adding then moves a standard size out of the available list or
 * builds one from typed text, and removing may hand a size back. The menu is not stored but worked
 * out on each call from the keywords listed at that moment, so menu row numbers can go stale when
 * either list changes.
 */
#include "sizes/LabelSizeList.h"

#include "ppd/QuasiSet.h"
#include "settings/HelperMod.h"
#include "settings/UtilityMod.h"

#include <QSet>

#include <cmath>

namespace cv {

namespace {

// Folds A to Z only, so the result does not depend on the locale: "Label" equals "LABEL", while
// "É" and "é" differ.
bool sameNameIgnoringAsciiCase(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a.at(i).unicode();
        char16_t y = b.at(i).unicode();
        if (x >= 'A' && x <= 'Z')
            x = char16_t(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = char16_t(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

// A typed length: a number by the locale (no thousands separators), above
// zero and at most the maximum once in millimetres.
std::optional<double> readLength(const QString& text, bool mm, const QLocale& locale)
{
    QLocale reader = locale;
    // Without this option an English locale would read "1,000" as 1000; with it the text is
    // refused.
    reader.setNumberOptions(reader.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = reader.toDouble(text.trimmed(), &ok);
    // The finite test is needed for NaN, which compares false with every number and would pass
    // both the zero test and the maximum test below.
    if (!ok || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    // The limit is held in millimetres whatever the unit typed: at 25.4 mm to the inch, 118 in is
    // 2997.2 mm and passes, 119 in is 3022.6 mm and is refused. The value returned stays in the
    // typed unit.
    const double inMM = mm ? value : HelperMod::InchesToMM(value);
    if (inMM > LabelSizeList::kMaxLengthMM)
        return std::nullopt;
    return value;
}

} // namespace

// Stores addresses, not copies, so the three objects must outlive the model. The rows start empty
// even when sizes is not.
LabelSizeList::LabelSizeList(QList<LabelSize>& sizes, QList<LabelSize>& defaultSizes, int& defaultIndex)
    : m_sizes(&sizes)
    , m_defaults(&defaultSizes)
    , m_defaultIndex(&defaultIndex)
{
}

LabelSizeList LabelSizeList::overModuleLists()
{
    return LabelSizeList(UtilityMod::sizes, UtilityMod::defaultSizes, UtilityMod::defaultSizeIndex);
}

// ---- Texts ------------------------------------------------------------------------

QString LabelSizeList::addOtherText()
{
    // The window code compares the chosen menu text with this string to tell its two modes apart,
    // so the menu row must carry exactly this text.
    return QStringLiteral("Add Other Label Size");
}
QString LabelSizeList::defaultMarker()
{
    return QStringLiteral("Default");
}

QString LabelSizeList::standardDescription()
{
    return QStringLiteral("Select a label size from the popup menu below and click the Add button to add it to the "
                          "list of label sizes for this printer or choose Add Other Label Size in the menu to add an "
                          "other size.");
}

QString LabelSizeList::otherDescription()
{
    return QStringLiteral("Enter a name for your other size, select the size units enter the size and click Add.");
}

QString LabelSizeList::nameMissingMessage()
{
    return QStringLiteral("Please enter a name for this label size");
}
QString LabelSizeList::widthMissingMessage()
{
    return QStringLiteral("Please enter a width for this label size");
}
QString LabelSizeList::heightMissingMessage()
{
    return QStringLiteral("Please enter a height for this label size");
}

QString LabelSizeList::widthInvalidMessage()
{
    // The limits are written into the text here and in heightInvalidMessage() and do not follow
    // kMaxLengthMM by themselves.
    return QStringLiteral("Please enter a width greater than 0 and no more than 3000 mm (118 in) for this label size");
}

QString LabelSizeList::heightInvalidMessage()
{
    return QStringLiteral("Please enter a height greater than 0 and no more than 3000 mm (118 in) for this label size");
}

QString LabelSizeList::duplicateMessage()
{
    return QStringLiteral("A label size with this width and height is already in the list");
}

QString LabelSizeList::removeNoSelectionMessage()
{
    return QStringLiteral("Please select a size in the list to remove.");
}

QString LabelSizeList::defaultNoSelectionMessage()
{
    return QStringLiteral("Please select a size in the list to make default.");
}

QString LabelSizeList::emptyListMessage()
{
    return QStringLiteral("You must add at least one size. Click the Add button to do this.");
}

// ---- State ------------------------------------------------------------------------

QList<int> LabelSizeList::offeredIndexes() const
{
    QSet<QString> listed;
    for (const LabelSize& s : *m_sizes)
        listed.insert(s.InternalName());
    // Positions are collected, not sizes: with A, B and C available and B's keyword listed, the
    // result is 0, 2, so menu row 1 stands for position 2.
    QList<int> offered;
    for (qsizetype k = 0; k < m_defaults->size(); ++k) {
        if (!listed.contains(m_defaults->at(k).InternalName()))
            offered << int(k);
    }
    return offered;
}

QStringList LabelSizeList::menuRows() const
{
    QStringList rows;
    for (int k : offeredIndexes())
        rows << m_defaults->at(k).Name();
    rows << addOtherText();
    return rows;
}

bool LabelSizeList::consistent() const
{
    if (m_rows.size() != m_sizes->size())
        return false;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).cells[0] != m_sizes->at(i).Name())
            return false;
    }
    return *m_defaultIndex == -1 || (*m_defaultIndex >= 0 && *m_defaultIndex < m_sizes->size());
}

// ---- Filling ----------------------------------------------------------------------

void LabelSizeList::clear()
{
    m_sizes->clear();
    m_rows.clear();
    *m_defaultIndex = -1;
    m_postageAdded = false;
}

void LabelSizeList::setStandardSizes(const QList<LabelSize>& standard)
{
    *m_defaults = standard;
}

void LabelSizeList::fillFromSizes()
{
    // Done before the rows are built, because the marker below is written at
    // m_rows[*m_defaultIndex].
    if (*m_defaultIndex < -1 || *m_defaultIndex >= m_sizes->size())
        *m_defaultIndex = -1;
    m_rows.clear();
    for (const LabelSize& s : *m_sizes) {
        SizeRow row;
        row.cells[0] = s.Name();
        m_rows << row;
    }
    if (*m_defaultIndex >= 0)
        m_rows[*m_defaultIndex].cells[3] = defaultMarker();

    // Matches by name here, while the menu hides by keyword: a size with a listed keyword but
    // another name stays in m_defaults, held back. k moves on only when nothing was removed, since
    // removeAt() brings the next size to position k.
    for (qsizetype k = 0; k < m_defaults->size();) {
        const QString standardName = m_defaults->at(k).Name();
        bool listed = false;
        for (qsizetype i = 0; i < m_rows.size(); ++i) {
            if (sameNameIgnoringAsciiCase(m_rows.at(i).cells[0], standardName)) {
                m_rows[i].tag = 1;
                listed = true;
            }
        }
        if (listed)
            m_defaults->removeAt(k);
        else
            ++k;
    }
}

void LabelSizeList::setRowsWithoutTags(const QList<SizeRow>& rows)
{
    m_rows.clear();
    for (SizeRow row : rows) {
        // The loop variable is a copy, so the caller's rows keep their tags. Without a tag
        // isOtherSize() is false, so a later removeAt() hands the size to m_defaults.
        row.tag.reset();
        m_rows << row;
    }
    // Checked against the sizes, not the rows, so the caller must have filled the sizes first.
    if (*m_defaultIndex < -1 || *m_defaultIndex >= m_sizes->size())
        *m_defaultIndex = -1;
}

// ---- Operations -------------------------------------------------------------------

void LabelSizeList::appendRow(
    const LabelSize& size, std::optional<int> tag, const QString& width, const QString& height)
{
    SizeRow row;
    row.cells[0] = size.Name();
    row.cells[1] = width;
    row.cells[2] = height;
    row.tag = tag;
    m_rows << row;
    m_sizes->append(size);
}

int LabelSizeList::standardIndex(int menuRow) const
{
    const QList<int> offered = offeredIndexes();
    return menuRow >= 0 && menuRow < offered.size() ? offered.at(menuRow) : -1;
}

QString LabelSizeList::standardProblem(int k) const
{
    // An empty answer also comes back for a row that offers no size, so addStandard() tests the
    // index separately.
    const int index = standardIndex(k);
    if (index < 0)
        return {};
    const QString keyword = m_defaults->at(index).InternalName();
    for (const LabelSize& s : *m_sizes) {
        if (s.InternalName() == keyword)
            return duplicateMessage();
    }
    return {};
}

bool LabelSizeList::addStandard(int k)
{
    const int index = standardIndex(k);
    if (index < 0 || !standardProblem(k).isEmpty())
        return false;
    const LabelSize s = m_defaults->at(index);
    appendRow(s, k);
    if (m_rows.size() == 1)
        m_rows[0].cells[3] = defaultMarker();
    // Uses the position found before the append. With A and B offered and row 0 added, A is now
    // listed and hidden, so standardIndex(0) would name B.
    m_defaults->removeAt(index);
    return true;
}

QString LabelSizeList::addOther(
    const QString& name, const QString& widthText, const QString& heightText, bool mm, const QLocale& locale)
{
    // Blank fields are reported first, then a bad name, then bad numbers; the lists are untouched
    // until all checks pass.
    if (name.trimmed().isEmpty())
        return nameMissingMessage();
    if (widthText.trimmed().isEmpty())
        return widthMissingMessage();
    if (heightText.trimmed().isEmpty())
        return heightMissingMessage();
    const QString nameProblem = ppd::sizeNameProblem(name, true);
    if (!nameProblem.isEmpty())
        return nameProblem;
    const std::optional<double> width = readLength(widthText, mm, locale);
    if (!width)
        return widthInvalidMessage();
    const std::optional<double> height = readLength(heightText, mm, locale);
    if (!height)
        return heightInvalidMessage();

    const LabelSize size(name, *width, *height, mm);
    // The keyword decides, not the name, so a listed size typed again under a new name is still
    // refused.
    const QString keyword = size.InternalName();
    for (const LabelSize& s : *m_sizes) {
        if (s.InternalName() == keyword)
            return duplicateMessage();
    }
    // The tag -1 makes removeAt() drop the size instead of handing it to the standard sizes.
    appendRow(size, -1);
    return {};
}

bool LabelSizeList::removeAt(int i)
{
    if (i < 0 || i >= m_rows.size())
        return false;
    // Must run before the size is removed below. The size goes to the end, not to its old place.
    if (!m_rows.at(i).isOtherSize())
        m_defaults->append(m_sizes->at(i));
    m_sizes->removeAt(i);
    m_rows.removeAt(i);
    // With the default at 3, removing row 1 gives 2, removing row 3 gives -1 and removing row 5
    // leaves 3.
    if (*m_defaultIndex == i)
        *m_defaultIndex = -1;
    else if (*m_defaultIndex > i)
        --*m_defaultIndex;
    return true;
}

bool LabelSizeList::makeDefault(int i)
{
    if (i < 0 || i >= m_rows.size())
        return false;
    for (SizeRow& row : m_rows)
        row.cells[3].clear();
    m_rows[i].cells[3] = defaultMarker();
    *m_defaultIndex = i;
    return true;
}

// ---- Postage-service edition ----------------------------------------------------------

const QList<FixedSize>& LabelSizeList::postageSizes()
{
    // Built on the first call and shared afterwards. The texts fill columns 1 and 2 while the
    // numbers build the LabelSize, so both must be changed together.
    static const QList<FixedSize> sizes = {
        { "Label 4 x 6 inches 101.6 x 152 mm", "4", "6", 4, 6 },
        { "Label 4.5 x 6.5", "4.5", "6.5", 4.5, 6.5 },
        { "Label 1 x 1.125", "1", "1.125", 1, 1.125 },
        { "Label 1.125 x 3.5", "1.125", "3.5", 1.125, 3.5 },
        { "Label 2 x 1.5", "2", "1.5", 2, 1.5 },
        { "Label 2.125 x 1.5", "2.125", "1.5", 2.125, 1.5 },
        { "Label 2.125 x 7.5", "2.125", "7.5", 2.125, 7.5 },
        { "Label 2.125 x 4", "2.125", "4", 2.125, 4 },
        { "Label 2.3125 x 7.5", "2.3125", "7.5", 2.3125, 7.5 },
        { "Label 2.3125 x 10.6", "2.3125", "10.6", 2.3125, 10.6 },
        { "Label 2.3125 x 7", "2.3125", "7", 2.3125, 7 },
        { "Label 2.3125 x 4", "2.3125", "4", 2.3125, 4 },
    };
    return sizes;
}

bool LabelSizeList::addPostageSizes()
{
    // Both conditions count: rows removed one by one leave the flag set, yet an emptied list is
    // filled again.
    if (m_postageAdded && !m_rows.isEmpty())
        return false;
    for (const FixedSize& f : postageSizes()) {
        appendRow(LabelSize(QString::fromUtf8(f.name), f.width, f.height, false), std::nullopt,
            QString::fromLatin1(f.widthText), QString::fromLatin1(f.heightText));
        if (m_rows.size() == 1)
            m_rows[0].cells[3] = defaultMarker();
    }
    m_postageAdded = true;
    return true;
}

} // namespace cv
