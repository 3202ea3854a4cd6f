#pragma once

#include <QString>
#include <QStringList>

namespace orvane::test {

// Runs xdotool on the test's X display (a real pointer and keyboard, through the server) and returns what it
// printed. The program goes on answering its windows meanwhile: a window manager may wait on what a press starts.
QString xdotool(const QStringList& arguments);

// A real pointer or keyboard through xdotool, then a moment for the program to take in what it did.
void act(const QStringList& xdotoolArguments);

} // namespace orvane::test
