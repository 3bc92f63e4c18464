#pragma once

#include <QString>

namespace cv {

class MainWindowHost;
class ModifierSource;

// Small methods of the main window that nothing calls yet.
namespace WindowUtils {

// Window1.dotabs: shows page `index` of TabPanel1; for 0 the wizard's start
// page and a height of 320, for 2 the debug controls (with Option held) and a
// height of 490, otherwise 460; any other index changes nothing more.
void dotabs(MainWindowHost& window, int index, const ModifierSource& modifiers);
// Window1.isValidURL: after an optional "http://" or "https://" (any letter
// case), only ASCII letters, digits, "_", "-", ".", "~", "/", "\" and percent
// escapes.
bool isValidURL(const QString& text);
// Window1.setperm: gives the item mode 755 (with the user's own rights, on
// the item alone). 0 when it ends with mode 755, 1 otherwise.
int setperm(const QString& item);

} // namespace WindowUtils
} // namespace cv
