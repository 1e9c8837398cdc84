// A reply from the bootloader: the input's first byte is the command sent,
// the rest the bytes on the line, taken as the receiver takes them, up to a
// complete frame or a full buffer, then decoded.
#include "BootFrame.h"
#include "FuzzSupport.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const unsigned char sentCommand = data[0];
    BootFrameBuffer reply;
    reply.fill(0xFF);
    std::size_t received = 0;
    for (std::size_t next = 1; next < size && received < reply.size()
                               && !bootFrameComplete(reply.data(), received);
         ++next)
        reply[received++] = data[next];
    int count = -1;
    const BootReplyResult result = bootDecodeFrame(sentCommand, reply, received, &count);
    if (result == BOOT_REPLY_VALID && (count < 0 || std::size_t(count) > reply.size()))
        FuzzSupport::finding("a valid reply with an impossible byte count");
    return 0;
}
