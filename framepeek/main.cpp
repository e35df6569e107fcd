/*
 * Passes the command line to framepeek::run and exits with its result.
 */
#include "driver.h"

int main(int argc, char** argv)
{
    return framepeek::run(argc, argv);
}
