// The program Quorvex.

#include "shell/main/ProgramStartup.h"

int main(int argc, char** argv) {
    return runProgram(argc, argv);
}
