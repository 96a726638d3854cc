#pragma once
// The commands that quorvex-sim reads from its standard input, one per line, for driving the simulator by
// hand: the same few controls that tests reach through Simulator.

#include <QString>

namespace quorvex::sim {

class Simulator;

// The list of commands with a line of explanation each.
QString commandHelp();

// Runs one command line and returns what to print (ending in a line feed, or empty). Sets *quit for "quit".
QString runCommand(Simulator& sim, const QString& line, bool* quit);

} // namespace quorvex::sim
