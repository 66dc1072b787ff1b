#pragma once

// What kqt-attach hands the library it loads into the program.
#define KQT_ATTACH_MODE_VARIABLE "KQT_ATTACH_MODE" // "play" or "record"
#define KQT_ATTACH_SCRIPT_VARIABLE "KQT_ATTACH_SCRIPT" // absolute path
#define KQT_ATTACH_READY_FD_VARIABLE "KQT_ATTACH_READY_FD" // one byte once attached
