#pragma once

#include "settings/LabelSize.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace cv {

// One row of a label-size list box: four columns (0 the name, 1 and 2 the
// width and height in inches as text, filled only for the postage-service
// edition's fixed sizes, 3 the "Default" marker) and an optional tag. A tag
// of -1 marks a size the user typed in; any other tag, or none, marks a
// standard size that goes back to the standard-size menu when removed.
struct SizeRow {
    std::array<QString, 4> cells;
    std::optional<int> tag;

    bool isOtherSize() const { return tag && *tag == -1; }
    bool operator==(const SizeRow&) const = default;
};

// One of the postage-service edition's fixed sizes (inches).
struct FixedSize {
    const char* name;
    const char* widthText;
    const char* heightText;
    double width;
    double height;
};

// The operations of the label-size list, without widgets: the printer's
// sizes, the standard sizes still on offer and the default index, kept in
// step with the rows of the list box. The three lists are held by reference,
// so the wizard works on UtilityMod's lists and the editor on its own copies.
//
// Invariants kept by every operation: rows().size() == sizes.size() and row
// i shows sizes[i]; defaultIndex is -1 or a valid position; the menu is the
// names of the standard sizes on offer followed by "Add Other Label Size".
//
// A page-size keyword names one size of a PPD, so the list never holds two
// sizes with one keyword. Standard sizes of the same points (twins) therefore
// share the menu: the menu offers a size of defaultSizes only while no listed
// size has its keyword; the others stay in defaultSizes, held back, and come
// back to the menu, in their place, once nothing listed shares their keyword.
class LabelSizeList {
public:
    LabelSizeList(QList<LabelSize>& sizes, QList<LabelSize>& defaultSizes, int& defaultIndex);

    // A model over UtilityMod::sizes, UtilityMod::defaultSizes and
    // UtilityMod::defaultSizeIndex.
    static LabelSizeList overModuleLists();

    // ---- Texts ---------------------------------------------------------------
    static QString addOtherText(); // "Add Other Label Size"
    static QString defaultMarker(); // "Default"
    static QString standardDescription();
    static QString otherDescription();
    static QString nameMissingMessage();
    static QString widthMissingMessage();
    static QString heightMissingMessage();
    static QString widthInvalidMessage();
    static QString heightInvalidMessage();
    static QString duplicateMessage();
    static QString removeNoSelectionMessage();
    static QString defaultNoSelectionMessage();
    static QString emptyListMessage();

    // Largest width or height an other size may have, in millimetres.
    static constexpr double kMaxLengthMM = LabelSize::kMaxLengthMM;

    // ---- State ---------------------------------------------------------------
    QList<LabelSize>& sizes() { return *m_sizes; }
    const QList<LabelSize>& sizes() const { return *m_sizes; }
    QList<LabelSize>& defaultSizes() { return *m_defaults; }
    const QList<LabelSize>& defaultSizes() const { return *m_defaults; }
    int defaultIndex() const { return *m_defaultIndex; }
    const QList<SizeRow>& rows() const { return m_rows; }
    int rowCount() const { return int(m_rows.size()); }
    // Positions in defaultSizes of the sizes on offer, in menu order: those
    // whose page-size keyword no listed size has.
    QList<int> offeredIndexes() const;
    // The standard-size menu: the names of the sizes on offer, then "Add Other Label Size".
    QStringList menuRows() const;
    // True when every invariant above holds.
    bool consistent() const;

    // ---- Filling -------------------------------------------------------------
    // Wizard start: no sizes, no rows, default index -1; the standard sizes
    // are left as they are (rebuild them with UtilityMod::SetDefaultLabelSizes
    // or setStandardSizes).
    void clear();
    // Replaces the standard sizes on offer.
    void setStandardSizes(const QList<LabelSize>& standard);
    // Editor set-up: one untagged row per size (name only), "Default" on the
    // row at the default index when it names one (an index outside the list
    // becomes -1); every standard size whose name equals a listed size's name
    // (ASCII case ignored) leaves the menu and the rows of that name get tag 1.
    void fillFromSizes();
    // Replaces the rows by copies without tags (the editor's Done fills the
    // wizard's list this way); the caller has put the matching sizes in place.
    void setRowsWithoutTags(const QList<SizeRow>& rows);

    // ---- Operations ------------------------------------------------------------
    // Why the size of menu row k cannot be added: empty when it can, the
    // duplicate message when a size with its page-size keyword is listed
    // already (the queue would offer only one of them).
    QString standardProblem(int k) const;
    // Adds the size of menu row k, taking it out of defaultSizes. False when
    // k names no standard size or standardProblem(k) refuses it. The first
    // row of an empty list gets the marker.
    bool addStandard(int k);
    // Adds a size the user typed in. Returns the message to show, empty on
    // success. Width and height are read by `locale`; they must be numbers
    // above 0 and at most kMaxLengthMM; a size whose page-size keyword is
    // already in the list is refused.
    QString addOther(const QString& name, const QString& widthText, const QString& heightText, bool mm,
        const QLocale& locale = QLocale());
    // Removes row i (false when i names no row). A row whose tag is not -1
    // sends its size back to the end of defaultSizes (offered once no listed
    // size shares its keyword); the default index follows its size (-1 when
    // the default itself goes).
    bool removeAt(int i);
    // Marks row i as the only default row and makes it the default (false
    // when i names no row).
    bool makeDefault(int i);

    // ---- Postage-service edition -----------------------------------------------
    static const QList<FixedSize>& postageSizes();
    // Appends the twelve fixed sizes (untagged, with width and height texts,
    // "Default" on the first row of an empty list). Done once until the next
    // clear(), or again when the list has been emptied; false when skipped.
    bool addPostageSizes();
    bool postageSizesAdded() const { return m_postageAdded; }

private:
    int standardIndex(int menuRow) const; // -1 when the row offers no size
    void appendRow(
        const LabelSize& size, std::optional<int> tag, const QString& width = {}, const QString& height = {});

    QList<LabelSize>* m_sizes;
    QList<LabelSize>* m_defaults;
    int* m_defaultIndex;
    QList<SizeRow> m_rows;
    bool m_postageAdded = false;
};

} // namespace cv
