// The game's entry point. The game takes no command line.
#include "app/app.h"

int main() { return runGame(); }
