#pragma once
// Names of the programs and files outside the terminal that it starts or hands over. The names stay those
// of the platform the program was first written for, so that an installation carries the same files on
// every system.

#include <QString>

// File name of the outside update program, beside the terminal's executable.
QString updaterProgramName();

// File name of the module description that the update program reads, passed as its first argument.
QString moduleDescriptionFileName();
