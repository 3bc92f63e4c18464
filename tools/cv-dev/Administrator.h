#pragma once

namespace cv::dev {

// Sets the administrator credentials of the commands that change queues: the
// login name, and unless administrator commands run directly (as root without
// a sudo program set), the password read from the first line of standard input.
void readAdministratorCredentials();

} // namespace cv::dev
