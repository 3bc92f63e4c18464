/*
 * Derives a queue name from a printer's display name, judges whether a name can serve as one, and
 * compares two of them. queueNameFor only removes characters and may return an empty or too long
 * name, so its result needs queueNameProblem before use. Both share one list of dropped
 * characters, so a name that still holds one of them is refused.
 */
#include "ppd/QueueName.h"

namespace cv {

namespace {

// U+0020 is the only blank in the list: a tab inside a name stays in and is refused by
// queueNameProblem.
bool droppedFromQueueName(QChar c)
{
    switch (c.unicode()) {
    case ' ':
    case '-':
    case '&':
    case '.':
    case '(':
    case ')':
    case '\'':
    case '?':
    case '*':
    case '[':
    case ']':
    case '/':
    case '\\':
    case '=':
    case '+':
    case '<':
    case '>':
    case ':':
    case ';':
    case ',':
    case '|':
    case '!':
    case '@': // lpr and lpoptions read what follows it as a server
        return true;
    default:
        return false;
    }
}

} // namespace

QString queueNameFor(const QString& displayName)
{
    // " Label-Printer (2nd) " gives "LabelPrinter2nd".
    const QString trimmed = displayName.trimmed();
    QString out;
    out.reserve(trimmed.size());
    for (QChar c : trimmed) {
        if (!droppedFromQueueName(c))
            out.append(c);
    }
    return out;
}

QString queueNameProblem(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("The printer name must contain letters or digits.");
    for (QChar c : name) {
        // What the scheduler and lpadmin refuse in a queue name (blanks, "/",
        // "\\", "?", "'" are dropped by queueNameFor), and any other control
        // character.
        if (c.unicode() <= 0x20 || c.unicode() == 0x7F || c == QLatin1Char('#') || c == QLatin1Char('"')
            || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format || droppedFromQueueName(c))
            return QStringLiteral("The printer name gives the queue name \"%1\", which holds a character a queue "
                                  "name cannot hold (character %2).")
                .arg(name)
                .arg(QStringLiteral("U+")
                    + QString::number(c.unicode(), 16).rightJustified(4, QLatin1Char('0')).toUpper());
    }
    // The limit counts bytes: 63 letters of two bytes (126) pass, 64 (128) do not.
    const qsizetype bytes = name.toUtf8().size();
    if (bytes > kMaxQueueNameBytes)
        return QStringLiteral("The printer name gives a queue name of %1 bytes; a queue name holds at most %2. "
                              "Choose a shorter printer name.")
            .arg(bytes)
            .arg(kMaxQueueNameBytes);
    return {};
}

bool isValidQueueName(const QString& name)
{
    return queueNameProblem(name).isEmpty();
}

QString queueNameKey(const QString& name)
{
    QString key = name;
    for (QChar& c : key) {
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return key;
}

bool sameQueueName(const QString& a, const QString& b)
{
    // Folding A-Z never changes the length, so names of different lengths cannot match and the
    // keys need not be built.
    return a.size() == b.size() && queueNameKey(a) == queueNameKey(b);
}

QString ppdFileNameFor(const QString& displayName)
{
    // No validity check happens here: "My-Printer" gives "MyPrinter.PPD", and a name made only of
    // dropped characters gives ".PPD".
    return queueNameFor(displayName) + QStringLiteral(".PPD");
}

} // namespace cv
