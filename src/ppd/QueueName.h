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

// The scheduler's rule for telling queue names apart: ASCII letters match
// without regard to case (A-Z is a-z), every other character only itself.
// "CaseQ" and "CASEQ" are one queue; "ſQ" and "SQ", the Kelvin sign and "K",
// "Ä" and "ä", "Σ", "σ" and "ς", "ß" and "SS" are different queues. Every
// match of queue names that ignores letter case, and of PPD copy names that
// stand for them, goes through these two.
QString queueNameKey(const QString& name);
bool sameQueueName(const QString& a, const QString& b);

// File name of a queue's PPD copy in the driver's PPD folder: the queue name
// followed by ".PPD". A name of no characters gives ".PPD".
QString ppdFileNameFor(const QString& displayName);

} // namespace cv
