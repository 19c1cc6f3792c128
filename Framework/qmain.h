#pragma once

// The program's start-up: one running copy, language, style, font, the "UI" logger, the
// application module and the main window; returns the event loop's exit code.
int qMain(int argc, char** argv);
