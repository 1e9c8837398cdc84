#pragma once

// The bootloader client's serial ports: a table of open ports indexed by a
// port number from 0 to COM_PORT_HIGHEST. Failures are printed to standard output.

constexpr int COM_PORT_HIGHEST = 256;

// Opens the port at `path` (the Windows form "\\.\COM4" is resolved to what
// opens on this system) with the baud rate, 8 data bits, no parity, one stop
// bit. 0 when open; 1 on failure, also for a baud rate outside the usual set.
int comOpen(int port, int baud, const char *path);

// What has arrived, at most `length` bytes (and 4096 per call); 0 when nothing has.
int comRead(int port, unsigned char *buffer, int length);

// Like comRead, but first waits up to waitMs for a byte without busying the processor.
int comReadWaiting(int port, unsigned char *buffer, int length, int waitMs);

// Bytes written; -1 on failure.
int comWrite(int port, const unsigned char *buffer, int count);

// 0.
int comWriteByte(int port, unsigned char byte);

// Writes the zero-terminated text byte by byte; 0.
int comWriteString(int port, const char *text);

void comClose(int port);

// 1 when the CTS line is on, else 0.
int comCtsState(int port);
