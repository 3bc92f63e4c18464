#include "ppd/QueueName.h"

namespace cv {

namespace {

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
    const QString trimmed = displayName.trimmed();
    QString out;
    out.reserve(trimmed.size());
    for (QChar c : trimmed) {
        if (!droppedFromQueueName(c))
            out.append(c);
    }
    return out;
}

bool isValidQueueName(const QString& name)
{
    if (name.isEmpty() || name.size() > 127 || queueNameFor(name) != name)
        return false;
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QLatin1Char('#') || c == QLatin1Char('"'))
            return false;
    }
    return true;
}

QString ppdFileNameFor(const QString& displayName)
{
    return queueNameFor(displayName) + QStringLiteral(".PPD");
}

} // namespace cv
