/*
 * Checks a printer record and its label sizes before a PPD is made from them, answering with an
 * empty string or a message fit to show. recordProblem covers a whole record: settings lines
 * first, then resolutions, choice keywords, each size alone and finally the sizes against each
 * other, stopping at the first message. The smaller checks can also be called alone, and none of
 * them changes what it is given.
 */
#include "ppd/PpdRules.h"

#include "ppd/QuasiSet.h"
#include "settings/HelperMod.h"
#include "settings/SettingKeys.h"

#include <QHash>
#include <QRegularExpression>

namespace cv::ppd {

namespace {

QString quoted(const QString& s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QString textOf(const PrinterVars& vars, const char* key)
{
    const QString k = QLatin1String(key);
    return vars.hasKey(k) ? vars.text(k) : QString();
}

// The settings that become choice keywords of the PPD's options.
const char* const kChoiceKeys[] = { "defEdge", "minHeat", "defHeat", "maxHeat", "minSpeed", "defSpeed", "maxSpeed",
    "minGap", "defGap", "maxGap", "defBarOff", "minBarOff", "maxBarOff", "defBlackMark", "minBlackMark", "maxBlackMark",
    "defCutter", "defPeelRew", "defReverse", "dithermode", "darkThreshold", "cvPrinterSpec" };

QString resolutionProblem(const QString& key, const QString& value)
{
    // Blank items are passed over, so "203,,300x600," is accepted, while "203,abc" fails on its
    // second item and the message quotes the whole list.
    for (const QString& item : value.split(QLatin1Char(','))) {
        if (!item.trimmed().isEmpty() && !parseResolution(item))
            return QStringLiteral("The setting %1 holds %2, which is not a list of resolutions such as "
                                  "\"203\", \"300x300\" or \"300 600\".")
                .arg(quoted(key), quoted(value));
    }
    return {};
}

} // namespace

std::optional<Resolution> parseResolution(const QString& item)
{
    // Simplifying first turns each run of white space into one blank, so the pattern needs only
    // single optional blanks: "300  x 600" matches, "300x" does not. Four digits at most keep
    // toInt far from overflow.
    static const QRegularExpression re(QStringLiteral("^([0-9]{1,4})(?:(?: ?x ?| )([0-9]{1,4}))?$"));
    const QRegularExpressionMatch m = re.match(item.simplified());
    if (!m.hasMatch())
        return std::nullopt;
    Resolution r;
    r.x = m.captured(1).toInt();
    // A single number counts for both ways: "203" gives 203 by 203. "300x0" does have a second
    // number, so `y` becomes 0 and the item is refused next.
    r.y = m.captured(2).isEmpty() ? r.x : m.captured(2).toInt();
    if (r.x <= 0 || r.y <= 0)
        return std::nullopt;
    return r;
}

QString modelNameText(const QString& name)
{
    QString out = name;
    bool replaced = false;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        const bool alnum = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
        if (!alnum && !QStringView(u" ./-+").contains(c)) {
            c = QLatin1Char(' ');
            replaced = true;
        }
    }
    // Simplified only after a replacement: "AB_(2)" becomes "AB 2", but a name of allowed
    // characters keeps even its double blanks.
    return replaced ? out.simplified() : out;
}

QString choiceProblem(const QString& key, const QString& value)
{
    // An empty value passes; recordProblem relies on that, since textOf gives empty text for a
    // setting the record lacks.
    bool bad = value.size() > kMaxChoiceKeyword;
    for (QChar c : value)
        bad = bad || c.unicode() <= 0x20 || c.unicode() >= 0x7f || c == QLatin1Char('/') || c == QLatin1Char(':');
    if (bad)
        return QStringLiteral("The setting %1 holds %2, which cannot be a choice of a PPD option "
                              "(at most %3 letters, digits or signs, no blanks, \"/\" or \":\").")
            .arg(quoted(key), quoted(value))
            .arg(kMaxChoiceKeyword);
    return {};
}

QString sizeProblem(const LabelSize& size, bool dymoInset)
{
    QString problem = sizeNameProblem(size.Name(), true);
    if (!problem.isEmpty())
        return problem;
    const QString named = quoted(size.Name());
    if (!size.withinLimits())
        return QStringLiteral("The label size %1 is not between 0 and %2 mm wide and high.")
            .arg(named)
            .arg(LabelSize::kMaxLengthMM);
    // As the writer makes the size smaller and writes it.
    const LabelSize written
        = dymoInset ? LabelSize(size.Name(), size.WidthMM() - 6.0, size.HeightMM() - 6.0, true) : size;
    // Tested after the inset, since that is the size that gets written: with `dymoInset` a label 6
    // mm wide leaves 0 mm and is refused, though it is within the limits above.
    if (HelperMod::InchesToPx(written.WidthInches()) < 1 || HelperMod::InchesToPx(written.HeightInches()) < 1)
        return QStringLiteral("The label size %1 is too small: a PPD stores sizes in whole points (1/72 inch)%2, "
                              "and it would have no width or height.")
            .arg(named, dymoInset ? QStringLiteral(" less 6 mm each way") : QString());
    return {};
}

QString sameSizesProblem(const QList<LabelSize>& sizes)
{
    // An entry is never overwritten, so a later duplicate is matched with the earliest size of its
    // keyword. With keywords K, L, K, L the message names sizes 0 and 2, and the last one only
    // raises `more` to 1.
    QHash<QString, int> firstOf; // keyword -> first size with it
    int first = -1;
    int second = -1;
    int more = 0; // sizes a PPD would have to leave out
    for (int i = 0; i < sizes.size(); ++i) {
        const QString keyword = sizes.at(i).InternalName();
        const auto it = firstOf.constFind(keyword);
        if (it == firstOf.cend()) {
            firstOf.insert(keyword, i);
            continue;
        }
        if (second < 0) {
            first = *it;
            second = i;
        } else {
            ++more;
        }
    }
    if (second < 0)
        return {};
    QString text = QStringLiteral("The label sizes %1 and %2 have the same width and height in whole points "
                                  "(1/72 inch), and a PPD holds each size once.")
                       .arg(quoted(sizes.at(first).Name()), quoted(sizes.at(second).Name()));
    if (more > 0)
        text += QStringLiteral(" %1 more label sizes have the same points as an earlier one.").arg(more);
    return text + QStringLiteral(" Keep one size of each width and height.");
}

QString recordProblem(const PrinterVars& vars, const QList<LabelSize>& sizes, const QString& driverType)
{
    // Each step below runs only while `problem` is empty, so the first message survives; a new
    // check needs the same guard or it would overwrite an earlier one.
    QString problem = quasiSetProblem(vars);
    // The import takes no longer text, so a copy holding one could not be
    // exported and imported again.
    for (int i = 0; problem.isEmpty() && i < vars.size(); ++i) {
        const settings::SettingKey* known = settings::findSettingKey(vars.keyAt(i));
        if (known && known->kind == settings::ValueKind::Text && vars.text(vars.keyAt(i)).size() > settings::kMaxText)
            problem = QStringLiteral("The setting %1 is longer than %2 characters.")
                          .arg(quoted(vars.keyAt(i)))
                          .arg(settings::kMaxText);
    }
    for (const char* key : { "DPI", "DPIOpts" }) {
        if (problem.isEmpty())
            problem = resolutionProblem(QLatin1String(key), textOf(vars, key));
    }
    // Items that are not blank have parsed by now, so this looks for a record with none: a blank
    // `DPI` with `DPIOpts` of " , ," joins to blanks alone and is refused.
    if (problem.isEmpty() && textOf(vars, "DPI").trimmed().isEmpty()
        && textOf(vars, "DPIOpts").split(QLatin1Char(','), Qt::SkipEmptyParts).join(QString()).trimmed().isEmpty())
        problem = QStringLiteral("The setting \"DPI\" names no resolution.");
    for (const char* key : kChoiceKeys) {
        if (problem.isEmpty())
            problem = choiceProblem(QLatin1String(key), textOf(vars, key));
    }
    const bool dymo = driverType.compare(QLatin1String("Dymo"), Qt::CaseInsensitive) == 0;
    for (int i = 0; problem.isEmpty() && i < sizes.size(); ++i)
        problem = sizeProblem(sizes.at(i), dymo);
    if (problem.isEmpty())
        problem = sameSizesProblem(sizes);
    return problem;
}

} // namespace cv::ppd
