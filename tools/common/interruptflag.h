// Ctrl-C and SIGTERM for the command-line tools. After Catch(), the first
// signal only sets the flag, which the tool's loop checks between its steps
// to stop cleanly; the handler goes with that signal (SA_RESETHAND), so a
// second one ends the program at once. No SA_RESTART: a blocking wait returns.
#pragma once

class CInterruptFlag {
public:
    static void Catch();
    static bool IsSet();
};
