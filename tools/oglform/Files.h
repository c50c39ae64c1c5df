// Reading an input file and replacing an output file, for every command.
#pragma once

#include <string>

// The whole file, at most `limit` bytes: a larger one, also a pipe or a device
// that does not end, is an EReadError at the offset of the limit. A directory
// or an unreadable file is an Exception saying so.
std::string ReadFile(const std::string& path, std::size_t limit);

// Replaces `path` with `data` only once all of it is written: a temporary file
// beside it is renamed over it, so a failure leaves the old file as it was.
void ReplaceFile(const std::string& path, const std::string& data);
