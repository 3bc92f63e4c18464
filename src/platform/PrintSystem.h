#pragma once

#include <QString>

// The one time bound of every call to the print system: a request to the
// scheduler over IPP, or one of its command-line tools (lpadmin, lpr, lprm,
// lpoptions, cupsaccept and the others), run as the user or with
// administrator rights. Past it the call is ended (a tool with its whole
// process group), the user is told that the print system did not answer,
// and nothing is changed.
namespace cv::PrintSystem {

// The bound in milliseconds: the build setting CV_SCHEDULER_TIME_LIMIT_MS, or
// the environment variable CORVANTIS_SCHEDULER_TIME_LIMIT_MS when it holds a
// positive number.
int timeLimitMs();

// What the user is told when a call ran past the bound, or found no
// scheduler at all: "The print system did not answer."
QString silenceText();

} // namespace cv::PrintSystem
