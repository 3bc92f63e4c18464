/*
 * Turns a settings record into PPD text and refuses what that text cannot carry. quasiSetLines
 * writes the pairs without checking them; quasiSetProblem and sizeNameProblem do the checking and
 * return a message, which is empty when nothing stands in the way. settingsFileText runs both
 * checks before it writes, so its caller gets either a whole file or an error. MakeQuasiSets goes
 * straight to the writer, so a record that must read back unchanged has to pass quasiSetProblem
 * beforehand.
 */
#include "ppd/QuasiSet.h"

#include "settings/UtilityMod.h"

#include <QLocale>

namespace cv::ppd {

namespace {

// Characters that end a pair, a chunk or a line of the QuasiSet text.
bool breaksQuasiSet(QChar c)
{
    // "=" is left out because only a key must not hold it: quasiSetProblem tests keys for it
    // separately, and a value such as "a=b" passes. The blank (0x20) is allowed.
    return c == QLatin1Char('"') || c == QLatin1Char(';') || c.unicode() < 0x20 || c.unicode() == 0x7f;
}

QString quoted(const QString& s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QString inchText(double inches)
{
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written as "0.3".
    // QString::number writes a decimal point in every locale, so the text does not depend on the
    // user's language.
    return QString::number(inches, 'g', 15);
}

} // namespace

bool holdsQuasiSetMarker(const QString& text)
{
    return text.contains(QLatin1String("*QuasiSet"), Qt::CaseInsensitive);
}

QString quasiSetMarkerProblem(const QString& key)
{
    return QStringLiteral("The setting %1 holds \"*QuasiSet\", which a PPD cannot store in a value: "
                          "it marks the lines that carry the settings.")
        .arg(quoted(key));
}

QString quasiSetLines(const PrinterVars& vars, const QString& eol, const QString& spe)
{
    QStringList chunks { QString() };
    qsizetype chunkBytes = 0; // of chunks.last() in UTF-8
    for (int i = 0; i < vars.size(); ++i) {
        const QString key = vars.keyAt(i);
        if (key.isEmpty())
            continue;
        const QString pair = key + QLatin1Char('=') + vars.value(key).toText() + QLatin1Char(';');
        // The PPD is UTF-8: its line limit counts bytes.
        const qsizetype pairBytes = pair.toUtf8().size();
        // 16 bytes are set aside for the line head: "*QuasiSet" takes 9, ": " takes 2 and two
        // one-byte quotes take 2, which leaves 3 for the digits of the chunk number. With 200
        // bytes in the chunk, a pair of 39 still fits (255) and a pair of 40 opens the next chunk.
        if (chunkBytes + pairBytes + 16 > 255) {
            chunks.append(QString());
            chunkBytes = 0;
        }
        chunks.last() += pair;
        chunkBytes += pairBytes;
    }
    QString out;
    for (int n = 0; n < chunks.size(); ++n)
        out += QStringLiteral("*QuasiSet") + QString::number(n) + QStringLiteral(": ") + spe + chunks.at(n) + spe + eol;
    return out;
}

QString quasiSetProblem(const PrinterVars& vars)
{
    for (int i = 0; i < vars.size(); ++i) {
        const QString key = vars.keyAt(i);
        if (key.isEmpty())
            continue;
        for (QChar c : key) {
            if (breaksQuasiSet(c) || c == QLatin1Char('='))
                return QStringLiteral("The setting name %1 holds a character that a PPD cannot store.")
                    .arg(quoted(key));
        }
        if (holdsQuasiSetMarker(key))
            return QStringLiteral("The setting name %1 holds \"*QuasiSet\", which a PPD cannot store.")
                .arg(quoted(key));
        const QString value = vars.value(key).toText();
        for (QChar c : value) {
            if (breaksQuasiSet(c))
                return QStringLiteral("The setting %1 holds a character that a PPD cannot store "
                                      "(a double quote, a semicolon, a line break or another control character).")
                    .arg(quoted(key));
        }
        if (holdsQuasiSetMarker(value))
            return quasiSetMarkerProblem(key);
        // The 2 counts "=" and ";". A key of 9 bytes with a value of 228 gives 239 and passes; one
        // byte more is refused, because quasiSetLines never splits a pair over two lines.
        if (key.toUtf8().size() + value.toUtf8().size() + 2 > kMaxQuasiSetPair)
            return QStringLiteral("The setting %1 is too long to be stored in a PPD.").arg(quoted(key));
    }
    return {};
}

QString sizeNameProblem(const QString& name, bool forNewSize)
{
    for (QChar c : name) {
        // A semicolon is allowed here, unlike in a setting, because a size name is not written
        // inside a "key=value;" pair.
        if (c == QLatin1Char('"') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QStringLiteral("The label size %1 holds a character that a PPD cannot store "
                                  "(a double quote, a line break or another control character).")
                .arg(quoted(name));
    }
    // A colon ends the choice's display text: CUPS would read the rest as the
    // value and give the size no dimensions.
    if (name.contains(QLatin1Char(':')))
        return QStringLiteral("The label size %1 holds a colon (\":\"), which a PPD cannot store in a size name.")
            .arg(quoted(name));
    // Bytes count, not letters: 40 letters of two bytes each fit, 41 make 82 bytes and are
    // refused.
    if (name.toUtf8().size() > kMaxSizeNameBytes)
        return QStringLiteral("The label size %1 is too long: a PPD stores at most %2 characters of a size name "
                              "(accented letters and symbols count as two or three).")
            .arg(quoted(name))
            .arg(kMaxSizeNameBytes);
    if (holdsQuasiSetMarker(name))
        return QStringLiteral("The label size %1 holds \"*QuasiSet\", which a PPD cannot store in a size name: "
                              "it marks the lines that carry the settings.")
            .arg(quoted(name));
    if (forNewSize && name.contains(QLatin1String("!-!")))
        return QStringLiteral("The label size %1 holds \"!-!\", which a settings file cannot store.").arg(quoted(name));
    if (forNewSize && name.trimmed().isEmpty())
        return QStringLiteral("A label size has no name.");
    return {};
}

QString settingsFileText(
    const PrinterVars& vars, const QList<LabelSize>& sizes, const QString& eol, const QString& spe, QString* error)
{
    QString problem = quasiSetProblem(vars);
    // Stops at the first problem, so a bad setting is reported ahead of a bad size name.
    for (int i = 0; problem.isEmpty() && i < sizes.size(); ++i)
        problem = sizeNameProblem(sizes.at(i).Name(), true);
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return {};
    }
    QString out = quasiSetLines(vars, eol, spe) + eol + eol;
    const QString sep = QStringLiteral("!-!");
    // A size "Tag" of 4 by 2.5 inches becomes "Tag!-!4!-!2.5". The name cannot hold the separator,
    // since it was checked as a new size above.
    for (const LabelSize& s : sizes)
        out += s.Name() + sep + inchText(s.WidthInches()) + sep + inchText(s.HeightInches()) + eol;
    if (error)
        error->clear();
    return out;
}

} // namespace cv::ppd

namespace cv::UtilityMod {

QString MakeQuasiSets()
{
    return ppd::quasiSetLines(printerVars, eol, spe);
}

} // namespace cv::UtilityMod
