// The flasher's standard output during a firmware run, cut into chunks as a
// pipe might deliver it: the first byte of the input chooses the cuts. The
// events must not depend on the cutting.
#include "FlasherOutputFollower.h"
#include "FuzzSupport.h"

using FirmwareTool::FlasherOutputFollower;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int chunkSize = 1 + data[0] % 64;
    const QByteArray output = FuzzSupport::bytesOf(data + 1, size - 1);

    FlasherOutputFollower whole;
    const QList<FirmwareTool::FlasherEvent> atOnce = whole.follow(output);

    FlasherOutputFollower chunked;
    chunked.restart();
    QList<FirmwareTool::FlasherEvent> inChunks;
    for (int start = 0; start < output.size(); start += chunkSize)
        inChunks += chunked.follow(output.mid(start, chunkSize));

    if (atOnce != inChunks || whole.stage() != chunked.stage())
        FuzzSupport::finding("the events depend on how the output was cut");
    FirmwareTool::parseProgressPercent(output);
    return 0;
}
