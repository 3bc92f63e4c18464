#pragma once

#include <QString>

namespace cv {

// The CUPS queue name of a printer: its display name, trimmed, with every
// blank and each of - & . ( ) ' ? * [ ] / \ = + < > : ; , | ! removed (22
// characters), and "@", which lpr and lpoptions would read as the start of a
// server name. Everything else stays ("_", digits, letters of either case).
// Queue installation, the maintenance list and the PPD copies all name a queue
// through this one function.
QString queueNameFor(const QString& displayName);

// The longest queue name CUPS takes, in bytes of UTF-8.
inline constexpr int kMaxQueueNameBytes = 127;

// Empty when `name` can be a CUPS queue name that queueNameFor gives: not
// empty, at most kMaxQueueNameBytes bytes of UTF-8, no character queueNameFor
// drops, no control or format character, no '#' and no '"'. Otherwise the
// message that says why not.
QString queueNameProblem(const QString& name);
bool isValidQueueName(const QString& name);

// File name of a queue's PPD copy in the driver's PPD folder: the queue name
// followed by ".PPD". A name of no characters gives ".PPD".
QString ppdFileNameFor(const QString& displayName);

} // namespace cv
