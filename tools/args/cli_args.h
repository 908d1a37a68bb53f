// Command-line parsing for the benches, tools and test helper programs: each names its options in
// a table, and every program answers --help the same way and refuses what it does not know.
//
//   int races = 84;
//   CliOption options[] = {{"--races", "N", "races to run (84)", &races}};
//   Cli cli{"soak_bench", "Runs headless races and menu visits ...", "", options, 1};
//   if (int r = parseCli(cli, argc, argv); r != CLI_OK) return r == CLI_HELP ? 0 : 2;
#pragma once

#include <cstdio>

// One option. meta names its value ("N", "DIR"); nullptr makes it a flag, which sets *number to 1.
// A value goes into *number (a whole number, checked) or *text (as given); repeat tells whether
// the option may come more than once (each call of onValue sees one).
struct CliOption {
    const char* name;
    const char* meta;
    const char* help;
    int* number = nullptr;
    const char** text = nullptr;
    long* longNumber = nullptr;
    double* real = nullptr;
    // Called for each value when set (after it is stored); returns false for a value it refuses.
    bool (*onValue)(const char* value) = nullptr;
};

constexpr int CLI_OK = 0, CLI_HELP = 1, CLI_BAD = 2;
constexpr int CLI_MAX_OPERANDS = 32;

struct Cli {
    const char* program;
    const char* about;     // what the program does, for --help
    const char* operands;  // the operands' names for the usage line ("WINDOW_ID FILE"), "" for none
    CliOption* options;
    int optionCount;
    int minOperands = 0, maxOperands = 0;
    const char* operand[CLI_MAX_OPERANDS] = {};
    int operandCount = 0;
};

// Parses argv into the options' variables and the operands. CLI_OK; CLI_HELP after printing the
// help on stdout (exit 0); CLI_BAD after printing what is wrong and the usage line on stderr
// (exit 2): an unknown option, an option without its value, a value that is no number where one is
// wanted, or too few or too many operands.
int parseCli(Cli& cli, int argc, char** argv);
// Prints "PROGRAM: MESSAGE" and the usage line on stderr; returns CLI_BAD, for checks a program
// makes itself on the values.
int cliRefuse(const Cli& cli, const char* message);
// The usage line: "usage: PROGRAM [--name META] ... OPERANDS".
void printUsage(const Cli& cli, FILE* to);
