#pragma once

// SIGTERM, SIGINT and SIGHUP end the application's event loop instead of
// the process, so that everything after the loop (markers, teardown) still
// runs; SIGPIPE ends nothing.
namespace Signals {
// Call once after the application object exists. False when the handlers
// could not be set up.
bool installQuitOnTerminate();
// Whether one of those signals has arrived: a dialog whose modal run ends
// because the event loop is quitting must not take that for an answer.
bool terminationRequested();
// A write into a pipe or socket whose reader has gone fails with EPIPE
// instead of ending the program (a pager closed on its output, a peer that
// left). Children start with every signal at its default (SpawnedProcess).
// Call first thing in main.
void ignoreBrokenPipes();
}
