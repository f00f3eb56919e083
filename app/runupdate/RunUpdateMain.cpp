// zavina-runupdate INSTALLER MARKER: started by the program just before it
// ends; opens the downloaded installer once the program has gone.
#include "platform/UpdateRunner.h"

#include <chrono>

int main(int argc, char **argv)
{
    if (argc != 3)
        return zav::ruUsage;
    return zav::RunUpdate(argv[1], argv[2], std::chrono::seconds(60));
}
