/*
 * Turns argv into values in variables the caller owns, driven by a table of options. parseCli
 * walks the arguments once, finds a dashed one in the table and hands its value to store, which
 * converts and writes it; other arguments are kept as operands. The first problem ends the parse
 * with a message on stderr and CLI_BAD, so variables set by earlier arguments keep their new
 * values.
 */
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli_args.h"

namespace {

bool wholeNumber(const char* s, long* out) {
    if (s == nullptr || *s == '\0') return false;
    char* end = nullptr;
    // strtol reports a value out of range through errno but does not reset it on success, so an
    // old error must be cleared first.
    errno = 0;
    const long v = std::strtol(s, &end, 10);
    // The whole string must be used up, so "12x" is refused rather than read as 12.
    if (errno != 0 || end == nullptr || *end != '\0') return false;
    *out = v;
    return true;
}

bool realNumber(const char* s, double* out) {
    if (s == nullptr || *s == '\0') return false;
    char* end = nullptr;
    const double v = std::strtod(s, &end);
    if (end == nullptr || *end != '\0') return false;
    *out = v;
    return true;
}

const CliOption* find(const Cli& cli, const char* name) {
    for (int i = 0; i < cli.optionCount; ++i)
        if (std::strcmp(cli.options[i].name, name) == 0) return &cli.options[i];
    return nullptr;
}

int refuse(const Cli& cli, const char* what, const char* arg) {
    std::fprintf(stderr, "%s: %s %s\n", cli.program, what, arg);
    printUsage(cli, stderr);
    return CLI_BAD;
}

// Stores one value; false when it is not the kind the option wants.
bool store(const CliOption& o, const char* value) {
    long whole = 0;
    double real = 0;
    if (o.number) {
        if (o.meta == nullptr) {
            *o.number = 1;
        } else {
            // Where long is wider than int, this keeps the cast from changing the value;
            // -2147483648 is refused as well.
            if (!wholeNumber(value, &whole) || whole < -2147483647L || whole > 2147483647L) return false;
            *o.number = int(whole);
        }
    }
    if (o.longNumber) {
        if (!wholeNumber(value, &whole)) return false;
        *o.longNumber = whole;
    }
    if (o.real) {
        if (!realNumber(value, &real)) return false;
        *o.real = real;
    }
    // The pointer itself is kept, not a copy, so it is good for as long as the argv string.
    if (o.text) *o.text = value;
    return o.onValue == nullptr || o.onValue(value);
}

}  // namespace

void printUsage(const Cli& cli, FILE* to) {
    std::fprintf(to, "usage: %s", cli.program);
    for (int i = 0; i < cli.optionCount; ++i) {
        const CliOption& o = cli.options[i];
        if (o.meta)
            std::fprintf(to, " [%s %s]", o.name, o.meta);
        else
            std::fprintf(to, " [%s]", o.name);
    }
    if (cli.operands && *cli.operands) std::fprintf(to, " %s", cli.operands);
    std::fprintf(to, "\n");
}

int cliRefuse(const Cli& cli, const char* message) {
    std::fprintf(stderr, "%s: %s\n", cli.program, message);
    printUsage(cli, stderr);
    return CLI_BAD;
}

int parseCli(Cli& cli, int argc, char** argv) {
    cli.operandCount = 0;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // Answered before the operand count is checked, so --help works without the required
        // operands.
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
            printUsage(cli, stdout);
            if (cli.about && *cli.about) std::printf("\n%s\n", cli.about);
            if (cli.optionCount > 0) std::printf("\noptions:\n");
            for (int k = 0; k < cli.optionCount; ++k) {
                const CliOption& o = cli.options[k];
                char head[64];
                std::snprintf(head, sizeof head, "%s%s%s", o.name, o.meta ? " " : "", o.meta ? o.meta : "");
                std::printf("  %-22s %s\n", head, o.help ? o.help : "");
            }
            return CLI_HELP;
        }
        // A lone "-" is an operand. A number such as -5 is looked up as an option here, yet works
        // after an option that takes a value, since that value is taken whatever it starts with.
        if (a[0] == '-' && a[1] != '\0') {
            const CliOption* o = find(cli, a);
            if (o == nullptr) return refuse(cli, "unknown option", a);
            const char* value = nullptr;
            if (o->meta) {
                if (i + 1 >= argc) return refuse(cli, "no value after", a);
                value = argv[++i];
            }
            if (!store(*o, value)) {
                std::fprintf(stderr, "%s: bad value for %s: %s\n", cli.program, a, value ? value : "");
                printUsage(cli, stderr);
                return CLI_BAD;
            }
            continue;
        }
        // The second limit is the size of the operand array, whatever maxOperands says.
        if (cli.operandCount >= cli.maxOperands || cli.operandCount >= CLI_MAX_OPERANDS)
            return refuse(cli, "unexpected argument", a);
        cli.operand[cli.operandCount++] = a;
    }
    if (cli.operandCount < cli.minOperands) {
        std::fprintf(stderr, "%s: missing %s\n", cli.program, cli.operands);
        printUsage(cli, stderr);
        return CLI_BAD;
    }
    return CLI_OK;
}
