// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// What kqt-attach hands the library it loads into the program.
#define KQT_ATTACH_MODE_VARIABLE "KQT_ATTACH_MODE" // "play" or "record"
#define KQT_ATTACH_SCRIPT_VARIABLE "KQT_ATTACH_SCRIPT" // absolute path
// Set for a readable recording: "readable", or "keep-raw" to keep the raw one.
#define KQT_ATTACH_READABLE_VARIABLE "KQT_ATTACH_READABLE"
// The name of an abstract Unix datagram socket the launcher listens on: the
// library sends it one byte once it runs inside the program's QApplication.
// A socket, not an inherited descriptor, since a program may close or reuse
// the descriptors it inherits; the launcher takes the byte only from the
// program's own process.
#define KQT_ATTACH_READY_SOCKET_VARIABLE "KQT_ATTACH_READY_SOCKET"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>

// The abstract address (no file) of that socket, and its length.
inline socklen_t attachReadyAddress(const std::string &name, sockaddr_un *address)
{
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    const std::size_t length = std::min(name.size(), sizeof address->sun_path - 1);
    std::memcpy(address->sun_path + 1, name.data(), length); // sun_path[0] stays 0: abstract
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + length);
}
