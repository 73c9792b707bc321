#pragma once

#include <QString>

// The files that hold a secret for a child (the options file with a
// password, ffmpeg's list of an input with its login) are made in a folder
// only the user can enter, of the program's own, where no kill leaves one
// for good: under $XDG_RUNTIME_DIR, which the system empties at logout, and
// where there is none the user alone may write to, in a user-only folder of
// the temporary folder. Each process works in a folder of its own there,
// locked (flock) while the process lives; the kernel drops the lock however
// the process ends, so a start removes the folders whose process has gone
// and never one a running process holds, whichever instance that is. Safe
// on any thread.
namespace PrivateRunFolder {

// The folder the processes' own lie in: "$XDG_RUNTIME_DIR/Tarnwick" where
// the runtime folder is the user's and no one else may write to it, else
// "<temporary folder>/tarnwick-<uid>". Made mode 0700 where it is missing,
// and taken only when it is a folder of the user's (not a link) that no
// one else may enter. Empty when neither can be had.
QString base();

// This process's own folder in base(), made (mode 0700) and locked on the
// first call, and again should it have gone; empty when there is no base.
QString path();

// Removes the folders of base() whose process has ended, with the files in
// them; a folder a running process holds stays.
void removeLeftovers();

}
