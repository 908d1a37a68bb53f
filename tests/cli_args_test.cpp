// The benches' and tools' shared argument parsing: values land in their variables, and anything it
// does not know or cannot read is refused (exit 2) instead of silently running the default.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_args.h"

namespace {

// Runs parseCli on short command lines and checks its result code together with the variables it
// fills. parse builds a fresh option table over a new Parsed, passes the arguments through and
// returns values, operands and result in one object. The initialisers here act as the defaults, so
// an option left out shows up as an unchanged value.
struct Parsed {
    int result;
    int races = 84, quiet = 0;
    long frames = 0;
    double slack = 16;
    std::string dir = "none";
    std::vector<std::string> operands;
};

Parsed parse(std::vector<std::string> args, int minOperands = 0, int maxOperands = 1) {
    Parsed p{};
    const char* dir = nullptr;
    // Each entry fills one target slot, chosen by position: int, string, long, then double. The
    // flag has no value name and shares the int slot, where it reads back as 1.
    CliOption options[] = {
        {"--races", "N", "races", &p.races},
        {"--frames", "N", "frames", nullptr, nullptr, &p.frames},
        {"--slack", "MB", "slack", nullptr, nullptr, nullptr, &p.slack},
        {"--dir", "DIR", "a folder", nullptr, &dir},
        {"--quiet", nullptr, "a flag", &p.quiet},
    };
    Cli cli{"prog", "about", "[FILE]", options, 5, minOperands, maxOperands};
    // argv points into the strings of args, which is taken by value so that they are writable and
    // outlive the parsing.
    std::vector<char*> argv{const_cast<char*>("prog")};
    for (std::string& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    p.result = parseCli(cli, int(argv.size()), argv.data());
    testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    // Every refused command line in these tests must also print the usage text to stderr.
    if (p.result == CLI_BAD) {
        EXPECT_NE(err.find("usage: prog [--races N]"), std::string::npos) << err;
    }
    // dir stays null unless --dir is given, and a std::string must not be built from null.
    if (dir) p.dir = dir;
    for (int i = 0; i < cli.operandCount; ++i) p.operands.push_back(cli.operand[i]);
    return p;
}

TEST(CliArgs, ValuesLandInTheirVariables) {
    // 9000000000 is beyond a 32-bit int, so it checks the long slot, and file.txt stands between
    // options to show that operands need not come last.
    const Parsed p = parse({"--races", "7", "--quiet", "file.txt", "--frames", "9000000000", "--slack", "2.5",
                            "--dir", "/tmp/x"});
    ASSERT_EQ(p.result, CLI_OK);
    EXPECT_EQ(p.races, 7);
    EXPECT_EQ(p.quiet, 1);
    EXPECT_EQ(p.frames, 9000000000L);
    EXPECT_DOUBLE_EQ(p.slack, 2.5);
    EXPECT_EQ(p.dir, "/tmp/x");
    EXPECT_EQ(p.operands, std::vector<std::string>{"file.txt"});
    const Parsed none = parse({});
    EXPECT_EQ(none.result, CLI_OK);
    EXPECT_EQ(none.races, 84) << "an option not given keeps its default";
}

TEST(CliArgs, HelpAndBadArguments) {
    struct Case {
        std::vector<std::string> args;
        int want;
    };
    const Case cases[] = {
        {{"--help"}, CLI_HELP},
        {{"--races", "3", "-h"}, CLI_HELP},
        {{"--bogus"}, CLI_BAD},                // unknown option
        {{"--races"}, CLI_BAD},                // no value
        {{"--races", "x"}, CLI_BAD},           // not a number
        {{"--races", "3x"}, CLI_BAD},          // trailing garbage
        {{"--races", "99999999999"}, CLI_BAD},  // beyond an int
        {{"--slack", ""}, CLI_BAD},
        {{"a", "b"}, CLI_BAD},                 // one operand at most
        {{"-"}, CLI_OK},                       // a lone dash is an operand (standard input)
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        EXPECT_EQ(parse(c.args).result, c.want) << shown;
    }
    EXPECT_EQ(parse({}, 1, 1).result, CLI_BAD) << "a missing operand";
    EXPECT_EQ(parse({"f"}, 1, 1).result, CLI_OK);
}

}  // namespace
