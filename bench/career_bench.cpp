// A whole career without a window, as a new player would play it: new game, the second body,
// the class C races, class B and class A as their grades open, the eight races of the Grand Prix
// and, after an overall win, the ending run with the credits. The line pilot drives every race;
// between races the player buys the best engine, automatic transmission, tires, steering, brakes
// and fuel tank the Gold pays for (of a rank the next class still accepts) and equips them, all
// through the game's own menus (career_run.h).
// A race that misses its goal (a podium in classes C and B, a win in class A, which the Grand
// Prix asks for) is raced again, up to --attempts times per race of the class; after each miss
// the player first earns money again in the best-paid race of the class already won.
//
//   build/bench/career_bench [--latency 0] [--jitter 0] [--attempts 4] [--seed 1] [--series 2]
//                            [--grind 0] [--spare 800] [--value plain|lap]
//
// --latency L, --jitter J: the pilot's keys reach the game L to L + J frames late (2 and 2 are
// about what the X server adds to the windowed pilot's keys). --grind N: before classes B and A
// the player wins the best-paid race of the class done up to N times more, until the Gold pays for
// the cheapest engine of the next rank and --spare more. --value lap: the shopper values a part by
// the computer driver's lap in the car with it instead of by its catalog figures.
//
// Prints one line per race (class, race, course, place, the pilot's best lap against the field's
// best and slowest, Gold before and after), the purchases, and where the career stopped.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>
#include <unistd.h>

#include "data/codes.h"
#include "engine/core/engine_core.h"
#include "cli_args.h"
#include "support/career_run.h"

namespace {

const char* const CLASS_NAMES[4] = {"C", "B", "A", "GP"};

// The best lap of the computer driver in the player's car as it stands, on the race just run: what
// the car can do, against what the pilot did with it. The progress is put back afterwards, since
// the race's teardown books its result.
double computerBestLap(int cls, int course) {
    const PlayerProgress saved = game.progress;
    const int mode = game.raceMode;
    RunnerOptions opt;
    opt.mode = cls;
    opt.course = course;
    opt.laps = 2;
    const RunnerResult r = runRace(opt);
    game.progress = saved;
    game.raceMode = mode;
    return r.ok ? r.car[game.playerCar].bestLap : 0;
}

// The race the shopper buys for: class (3 the Grand Prix) and course.
int targetClass = 0, targetCourse = 1;
// --value lap: parts valued by lapWorth; plain: by their catalog figures (career::itemWorth).
bool valueByLap = false;

// A part's worth to the shopper: how fast the computer driver laps the coming race's course in the
// player's car with that part on (a player who knows the cars, or tried them in time attack).
float lapWorth(int category, int item) {
    static std::map<std::tuple<int, int, int, int, std::string>, float> known;
    const PlayerProgress& p = game.progress;
    // The rest of the car counts too: the value is kept per car as it stands.
    const std::string car = std::to_string(p.currentCar) + "/" + std::to_string(p.equippedEngine) + "/" +
                            std::to_string(p.equippedTire) + "/" + std::to_string(p.equippedTransmission) + "/" +
                            std::to_string(p.equippedSteering) + "/" + std::to_string(p.equippedBrake) + "/" +
                            std::to_string(p.equippedTank);
    const auto key = std::make_tuple(targetClass, targetCourse, category, item, car);
    const auto found = known.find(key);
    if (found != known.end()) return found->second;
    const PlayerProgress saved = game.progress;
    *garage_ui::categoryEquipped(category) = item;
    const double lap = computerBestLap(targetClass, targetCourse);
    game.progress = saved;
    const float worth = lap > 0 ? float(-lap) : -1e9f;
    known[key] = worth;
    return worth;
}

int prizeOf(int cls, int index) {
    const PrizeTables& t = game.prizes;
    return cls == 0 ? t.classCPrizes[index][0] : cls == 1 ? t.classBPrizes[index][0] : t.classAPrizes[index][0];
}

void printRace(int cls, int position, const career::RaceOutcome& o) {
    std::printf("%-2s race %d course %2d: place %2d%s, best lap %6.2f s (computer in this car %6.2f), field %6.2f .. "
                "%6.2f s, gold %5d -> %5d\n",
                CLASS_NAMES[cls], position, o.course, o.place, o.finished ? "" : " (not finished)", o.bestLap,
                computerBestLap(cls, o.course), o.fieldBest, o.fieldWorst, o.goldBefore, o.goldAfter);
    std::fflush(stdout);
}

// The computer field of a race against the player's car: per car body, engine, tires,
// transmission, brake, steering, tank, turbo, tuning option, assist (catalog indices), and the
// computer driver's type, mistake and pace.
void printField(int cls, int course) {
    const PlayerProgress& p = game.progress;
    std::printf("   field of class %s on course %d (body eng tire trans brake steer tank turbo opt assist / type "
                "mistake pace):\n",
                CLASS_NAMES[cls], course);
    const int shown[] = {EF_BODY,  EF_ENGINE, EF_TIRE,  EF_TRANSMISSION, EF_BRAKE,   EF_STEERING, EF_TANK,
                         EF_TURBO, EF_OPTION, EF_ASSIST, EF_AI_TYPE,     EF_AI_MISTAKE, EF_AI_PACE};
    for (int car = 0; car < COMPUTER_ENTRANTS; ++car) {
        const EntrantRow r = entrantRow(cls, course, p.gpWins, p.gpRound, car);
        std::printf("     car %2d:", car);
        for (int f : shown) std::printf(" %4d", r.v[f]);
        std::printf("\n");
    }
    std::printf("     player: %4d %4d %4d %4d %4d %4d %4d %4d %4d %4d\n", p.currentCar, p.equippedEngine, p.equippedTire,
                p.equippedTransmission, p.equippedBrake, p.equippedSteering, p.equippedTank, p.equippedTurbo,
                p.equippedTuning, p.equippedAssist);
}

void shop(int maxRank, bool* fault) {
    std::string why;
    const std::vector<career::Purchase> bought =
        career::shopAndEquip(maxRank, &why, valueByLap ? lapWorth : career::itemWorth);
    for (const career::Purchase& p : bought) {
        const PartEntry* e = garage_ui::categoryEntry(p.category, p.item);
        std::printf("   bought and equipped %s (%s %d, rank %s) for %d\n", e ? e3d::cp932ToUtf8(e->name).c_str() : "?",
                    p.category == garage_ui::CATEGORY_ENGINES           ? "engine"
                    : p.category == garage_ui::CATEGORY_TIRES          ? "tires"
                    : p.category == garage_ui::CATEGORY_TRANSMISSIONS  ? "transmission"
                    : p.category == garage_ui::CATEGORY_STEERING       ? "steering"
                    : p.category == garage_ui::CATEGORY_BRAKES         ? "brakes"
                                                                       : "tank",
                    p.item, e ? garage_ui::rankLetter(e->rank) : "?", p.price);
    }
    if (!bought.empty()) std::printf("   gold left %d\n", game.progress.gold);
    if (!why.empty()) {
        std::printf("FAULT: %s\n", why.c_str());
        *fault = true;
    }
}

// The course of a class race by its position in the class's list.
int courseOf(int cls, int position) {
    return cls == 0 ? CLASS_C_COURSES[position - 1] : cls == 1 ? CLASS_B_COURSES[position - 1] : CLASS_A_COURSES[position - 1];
}

}  // namespace

int main(int argc, char** argv) {
    int latency = 0, jitter = 0, attempts = 4, series = 2, grind = 0, spare = 800, seedArg = 1;
    const char* value = "plain";
    CliOption options[] = {
        {"--latency", "L", "the pilot's keys reach the game L frames late (0)", &latency},
        {"--jitter", "J", "and up to J frames later still (0)", &jitter},
        {"--attempts", "N", "tries per race of a class (4)", &attempts},
        {"--seed", "S", "seed of the first race (1)", &seedArg},
        {"--series", "N", "Grand Prix series to race (2)", &series},
        {"--grind", "N", "extra paid races between classes (0)", &grind},
        {"--spare", "G", "Gold kept back when shopping (800)", &spare},
        {"--value", "plain|lap", "how the shopper values parts (plain)", nullptr, &value},
    };
    Cli cli{"career_bench", "A whole career without a window, the line pilot driving, through the menus of the game.", "", options, int(sizeof options / sizeof options[0])};
    if (const int r = parseCli(cli, argc, argv); r != CLI_OK) return r == CLI_HELP ? 0 : 2;
    if (std::strcmp(value, "plain") != 0 && std::strcmp(value, "lap") != 0) return cliRefuse(cli, "--value is plain or lap");
    valueByLap = std::strcmp(value, "lap") == 0;
    unsigned seed = unsigned(seedArg);
    // A working folder of its own: the start-up reads a save file from it when there is one.
    char scratch[] = "/tmp/zk_career_XXXXXX";
    if (!mkdtemp(scratch) || chdir(scratch) != 0) return 1;
    // The game's save and settings folders in it too, never in the account's own home.
    setenv("XDG_DATA_HOME", scratch, 1);
    setenv("XDG_CONFIG_HOME", scratch, 1);
    const std::string failed = career::startGame(ZK_BUILD_DIR);
    if (!failed.empty()) {
        std::fprintf(stderr, "career_bench: start-up failed at %s (build first)\n", failed.c_str());
        return 1;
    }
    if (!career::newGame(1)) {
        std::printf("FAULT: the new game did not reach the main menu with a body\n");
        return 1;
    }
    std::printf("new game: body %d, gold %d\n", game.progress.currentCar, game.progress.gold);
    bool fault = false;
    int races = 0;

    // Classes C, B, A: the first race short of its goal, again and again, shopping before each.
    const int raceCounts[3] = {CLASS_C_RACES, CLASS_B_RACES, CLASS_A_RACES};
    const int maxRanks[3] = {0, 1, 4};
    int reached = -1;
    for (int cls = 0; cls < 3 && !fault; ++cls) {
        int* places[3] = {game.progress.classCPlaces, game.progress.classBPlaces, game.progress.classAPlaces};
        const int goal = cls == 2 ? 1 : 3;
        int tries = 0;
        bool stuck = false, missed = false;
        // One race of the class, booked and printed; false (and a fault) when it could not be run.
        auto raceAndPrint = [&](int position, career::RaceOutcome* o) {
            *o = career::classRace(cls, position, seed++, latency, jitter);
            ++races;
            if (!o->ok) {
                std::printf("FAULT: %s\n", o->fault.c_str());
                fault = true;
                return false;
            }
            printRace(cls, position, *o);
            return true;
        };
        for (;;) {
            int position = 0;
            for (int r = 0; r < raceCounts[cls] && position == 0; ++r)
                if (places[cls][r] > goal) position = r + 1;
            if (position == 0) break;
            if (tries >= 2 * attempts * raceCounts[cls]) {
                std::printf("STUCK: class %s race %d not placed %d or better after %d races of the class\n",
                            CLASS_NAMES[cls], position, goal, tries);
                printField(cls, courseOf(cls, position));
                stuck = true;
                break;
            }
            int earner = 0;  // the best-paid race of the class won already
            for (int r = 0; r < raceCounts[cls]; ++r)
                if (places[cls][r] == 1) earner = r + 1;
            if (missed && earner > 0) position = earner;
            targetClass = cls;
            targetCourse = courseOf(cls, position);
            shop(maxRanks[cls], &fault);
            if (fault) break;
            career::RaceOutcome o;
            ++tries;
            if (!raceAndPrint(position, &o)) break;
            missed = position != earner && o.place > goal;
        }
        if (stuck || fault) break;
        // Saving up: before the next class the player wins the best-paid race of this class again
        // until the Gold pays for the cheapest engine of the next class's rank and --spare more.
        if (cls < 2) {
            int price = 0;
            for (const EngineSpec& e : catalog.engines)
                if (e.rank == cls + 1 && (price == 0 || e.price < price)) price = e.price;
            int best = 0;
            for (int r = 0; r < raceCounts[cls]; ++r)
                if (places[cls][r] == 1 && (best == 0 || prizeOf(cls, r) > prizeOf(cls, best - 1))) best = r + 1;
            for (int k = 0; k < grind && best > 0 && game.progress.gold < price + spare && !fault; ++k) {
                career::RaceOutcome o;
                if (!raceAndPrint(best, &o)) break;
            }
            std::printf("saved up %d gold for the next class (its cheapest engine %d)\n", game.progress.gold, price);
        }
        reached = cls;
        std::printf("class %s done after %d races: grades C %d B %d A %d, gold %d\n", CLASS_NAMES[cls], tries,
                    game.progress.classCGrade, game.progress.classBGrade, game.progress.classAGrade, game.progress.gold);
    }

    // The Grand Prix, up to --series series, then the ending run after an overall win.
    bool won = false;
    for (int s = 0; s < series && reached == 2 && !fault && !won; ++s) {
        for (int round = 0; round < GP_RACES && !fault; ++round) {
            targetClass = 3;
            targetCourse = GP_COURSES[round];
            shop(4, &fault);
            if (fault) break;
            int overall = 0;
            const career::RaceOutcome o = career::gpRace(seed++, latency, jitter, &overall);
            ++races;
            if (!o.ok) {
                std::printf("FAULT: %s\n", o.fault.c_str());
                fault = true;
                break;
            }
            printRace(3, round + 1, o);
            std::printf("   points %d (leader %d)\n", game.progress.gpPoints[game.playerCar],
                        game.progress.gpPoints[game.gpOrder[0]]);
            if (round == GP_RACES - 1) {
                std::printf("Grand Prix series %d: championship prize %d, gold %d, gpWins %d\n", s + 1, overall,
                            game.progress.gold, game.progress.gpWins);
                won = game.progress.gpWins == 1 && game.sceneCode == SCENE_LOADING;
            }
        }
    }
    if (won) {
        bool thanks = false;
        const std::string why = career::endingRun(&thanks);
        if (!why.empty()) {
            std::printf("FAULT: %s\n", why.c_str());
            fault = true;
        } else {
            std::printf("ending run: credits %s, back at the main menu, gpRound %d, gold %d\n",
                        thanks ? "shown to their end" : "NOT shown", game.progress.gpRound, game.progress.gold);
        }
    }
    std::printf("career: %d races, %s\n", races,
                fault ? "stopped by a fault" : won ? "the whole game played through" : "not played through");
    E3DBye();
    rmdir(scratch);
    return 0;
}
