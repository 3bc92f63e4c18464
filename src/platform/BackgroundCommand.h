#pragma once

#include "platform/Command.h"

namespace cv {

// Starts a command without waiting for it (the command layer's asynchronous
// side, beside CommandRunner). Commands started this way run one after
// another in the order given; their outcome is ignored. The event loop must
// run for the next one to start.
void runInBackground(const QString& program, const QStringList& arguments, const RunOptions& options = {});
// Commands given to runInBackground that have not finished yet.
int backgroundPending();

} // namespace cv
