/*
 * Switches the main window's tab pages, checks the characters of a web address and sets a file's
 * mode to 755. The three functions share no state; setperm compares mode texts from modeText
 * before and after its change.
 */
#include "app/WindowUtils.h"

#include "app/MainWindowHost.h"
#include "platform/ModifierSource.h"

#include <QFile>

#include <sys/stat.h>

namespace cv::WindowUtils {

namespace {

// The value of the hexadecimal digits at the start of `text` (0 when none).
int leadingHexValue(const QString& text)
{
    int value = 0;
    for (const QChar c : text) {
        // isDigit also accepts digits of other scripts, so the limit of 128 keeps the result
        // within 0 to 9.
        const int d = QChar(c).isDigit() && c.unicode() < 128 ? c.unicode() - '0'
                      : (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ? c.unicode() - 'a' + 10
                      : (c >= QLatin1Char('A') && c <= QLatin1Char('F')) ? c.unicode() - 'A' + 10
                                                                        : -1;
        if (d < 0)
            break;
        value = value * 16 + d;
    }
    return value;
}

QString modeText(const QString& item)
{
    struct stat st {};
    if (::stat(QFile::encodeName(item).constData(), &st) != 0)
        return {};
    // The mask drops the file type: 0100755 gives "755", while a set-user-ID file gives "4755".
    return QString::number(st.st_mode & 07777, 8);
}

} // namespace

void dotabs(MainWindowHost& window, int index, const ModifierSource& modifiers)
{
    window.showTabPanelPage(index);
    if (index == 0) {
        window.showWizardPage(0);
        window.animateHeight(320);
    } else if (index == 2) {
        const bool option = modifiers.optionDown();
        window.setDebugControlsVisible(option);
        window.animateHeight(option ? 490 : 460);
    }
}

bool isValidURL(const QString& input)
{
    QString text = input;
    if (text.startsWith(QLatin1String("HTTP://"), Qt::CaseInsensitive))
        text.remove(0, 7);
    else if (text.startsWith(QLatin1String("HTTPS://"), Qt::CaseInsensitive))
        text.remove(0, 8);
    // Separators become dots so that paths pass the loop below; only this local copy changes.
    text.replace(QLatin1Char('\\'), QLatin1Char('.'));
    text.replace(QLatin1Char('/'), QLatin1Char('.'));
    if (text.isEmpty())
        return false;
    for (int i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'
                           || c == '-' || c == '.' || c == '~';
        if (plain)
            continue;
        if (c == '%') {
            // "%41" gives 65 and passes; its digits are then checked as plain characters. Zero
            // also means no digits, hence the separate test for "00".
            const QString next = text.mid(i + 1, 2);
            if (leadingHexValue(next) != 0 || next == QLatin1String("00"))
                continue;
        }
        return false;
    }
    return true;
}

int setperm(const QString& item)
{
    if (modeText(item) == QLatin1String("755"))
        return 0;
    ::chmod(QFile::encodeName(item).constData(), 0755);
    // chmod's own result is not used: the mode read back decides, and an item that stat cannot
    // reach gives 1.
    return modeText(item) == QLatin1String("755") ? 0 : 1;
}

} // namespace cv::WindowUtils
