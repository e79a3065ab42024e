// What the tests put in a file's place to show that the programs open only regular files: each of these must
// be refused at once, never waited on (the pipe), read without end (the device) or followed (the links).
#pragma once

#include <string>

enum class OddFile { NamedPipe, LinkToDevice, Folder, LinkToNothing, Socket };

// "a named pipe", "a link to a device", ...
const char* oddFileName(OddFile kind);

// Makes one at `path`; a link to nothing points at `nowhere`, which must not exist; a socket is a bound Unix
// socket's file, left without the socket. Empty when made, else why it could not be.
std::string makeOddFile(OddFile kind, const std::string& path, const std::string& nowhere = "");
