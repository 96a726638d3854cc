#pragma once
// The events that travel between the shell's windows, beside the trade client's own (client/events):
// the network-issue dialog asks the main window to close with ExitAppEvent, and the main window resets a
// visible network-issue dialog with ResetNetIssueDialogEvent. Each is posted with
// QCoreApplication::postEvent; the event queue owns it from then on.

#include "client/events/Events.h"

// 1018: the network-issue dialog's Exit: the main window closes itself when it handles it, after the
// dialog's modal run has ended. Carries nothing.
class ExitAppEvent : public AppEvent<ExitAppEvent, 18> {};

// 1024: the main window's reset of a visible network-issue dialog after a failed recovery: every step
// unmarked, the disconnected picture.
class ResetNetIssueDialogEvent : public AppEvent<ResetNetIssueDialogEvent, 24> {};
