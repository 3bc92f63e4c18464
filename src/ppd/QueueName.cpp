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

QString ppdFileNameFor(const QString& displayName)
{
    return queueNameFor(displayName) + QStringLiteral(".PPD");
}

} // namespace cv
