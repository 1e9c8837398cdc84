#pragma once

#include "HexImage.h"
#include "RunContext.h"

#include <QByteArray>

// Loads the command's image as the queued fault allows; on a failure says
// why, each message led by `lead`, and returns false.
bool loadRunImage(const RunContext &run, FlashImage *image, const QByteArray &lead);
