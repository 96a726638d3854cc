// The program Quorvex.

#include "program/ProgramStartup.h"

int main(int argc, char** argv) {
    return runProgram(argc, argv);
}
