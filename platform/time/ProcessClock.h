#pragma once
// Time since the process started, as the system records the start: what "the first frame
// drawn N ms after start" and start-up measurements count from.

namespace platform {

/// Seconds from the process's start to now. On Linux the start is the kernel's record of it
/// (`starttime` in /proc/self/stat, in clock ticks, usually 1/100 s, so a reading is late by
/// up to one tick), compared with the boot clock it is counted on; elsewhere, or when that
/// cannot be read, the time this library was first initialised in the process.
double SecondsSinceProcessStart();

}  // namespace platform
