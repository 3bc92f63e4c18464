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

// True when `name` can be a CUPS queue name that queueNameFor gives: not
// empty, at most 127 characters, no character queueNameFor drops, no control
// character, no '#' and no '"'.
bool isValidQueueName(const QString& name);

// File name of a queue's PPD copy in the driver's PPD folder: the queue name
// followed by ".PPD". A name of no characters gives ".PPD".
QString ppdFileNameFor(const QString& displayName);

} // namespace cv
