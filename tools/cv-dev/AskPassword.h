#pragma once

#include <QString>

namespace cv::dev {

// Asks for the administrator password of the account running cv-dev on
// standard error and reads one line from standard input, without echo when
// it is a terminal. The password is held only when one was typed: an empty
// line or no input leaves the credentials missing, so no privileged command
// runs and sudo is never tried with a password nobody gave. True when held.
bool askPassword();
// The credentials for privileged commands: none needed when they run
// directly (as root), else the password asked for and proven. Empty when
// they are held; otherwise why not (no password typed, the refusal text, or
// the text of an account that may not use sudo), and nothing is held.
QString holdCredentials();

} // namespace cv::dev
