// Whether two paths of the command line name one file, so that one option
// would read or overwrite what another one means.
#pragma once

#include <string>

namespace chipplan {

// By device and inode where both exist (links and other spellings
// included); otherwise by where their links lead, dangling ones included,
// with the existing directories resolved, so "out/../job.csv", "job.csv"
// and a link to it are one file before it is made.
bool namesSameFile(const std::string& a, const std::string& b);

// Whether the path leads to the file that standard input reads, known by
// device and inode: a regular file or a FIFO, never a terminal or a device,
// which reading and writing share without harm.
bool namesStandardInput(const std::string& path);

}  // namespace chipplan
